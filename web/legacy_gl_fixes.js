// Linked with --js-library: mends Emscripten 3.1.6's desktop-GL emulation (-sLEGACY_GL_EMULATION)
// where it would draw this program wrong, with no change inside Emscripten.
//  - glColorMaterial and glMateriali are missing: added.
//  - glNormal3f writes a normal into the vertex stream where it is called, where OpenGL sets the
//    current normal that every later vertex takes: the normal now goes out with each vertex.
//  - GL_COLOR_MATERIAL is dropped: now the current colour sets the tracked material colours.
//  - The generated vertex shader takes a positional light's direction as normalize(position):
//    its text is rewritten to aim from each vertex to the light. If the text is not the one
//    expected, the program stops with an error on the page, rather than draw a wrong picture.
//  - glShadeModel only warns: GL_SMOOTH, which the emulation draws, is now taken silently.
// (glut_fixes.js mends Emscripten's GLUT.)
var stockGL = LibraryManager.library;

// The emulation's own versions of the calls mended below, kept under names of their own.
['Normal3f', 'Color4f', 'Vertex2f', 'Vertex3f', 'Vertex4f'].forEach(function(name) {
  LibraryManager.library['$stock' + name] = stockGL['gl' + name];
  LibraryManager.library['$stock' + name + '__deps'] = stockGL['gl' + name + '__deps'];
});

mergeInto(LibraryManager.library, {
  $GLFixes__deps: ['$GLEmulation', '$GLImmediate', '$Browser'],
  $GLFixes__postset: 'GLFixes.install();',
  $GLFixes: {
    normal: [0, 0, 1],  // OpenGL's current normal, until the program gives one
    tracking: false,  // GL_COLOR_MATERIAL
    tracked: 0x1602,  // glColorMaterial's mode: GL_AMBIENT_AND_DIFFUSE at first

    fail: function(what) {
      abort('the web build cannot draw this faithfully: ' + what);
    },

    // The current colour into the material colours that follow it, as OpenGL does.
    track: function() {
      if (!GLFixes.tracking) return;
      if (GLImmediate.mode >= 0) GLFixes.fail('glColor between glBegin and glEnd with GL_COLOR_MATERIAL');
      var c = GLImmediate.clientColor;
      var into = {0x1200: ['materialAmbient'], 0x1201: ['materialDiffuse'], 0x1202: ['materialSpecular'],
                  0x1600: ['materialEmission'], 0x1602: ['materialAmbient', 'materialDiffuse']}[GLFixes.tracked];
      into.forEach(function(name) { GLEmulation[name].set(c); });
    },

    // Each enabled light's direction, from the vertex to the light: for a directional light
    // (w = 0) it is the position itself, as before.
    aimLights: function(text) {
      var eye = 'vec4 ecPosition = u_modelView * a_position;';
      if (text.indexOf(eye) < 0) GLFixes.fail('the emulation\'s vertex shader has no "' + eye + '"');
      GLEmulation.lightEnabled.forEach(function(enabled, i) {
        if (!enabled) return;
        var stock = 'vec3 lightDirection = normalize(u_lightPosition' + i + ').xyz;';
        if (text.split(stock).length != 2) {
          GLFixes.fail('the emulation\'s vertex shader has not once "' + stock + '"');
        }
        var p = 'u_lightPosition' + i;
        text = text.replace(stock, 'vec3 lightDirection = normalize(' + p + '.xyz * ecPosition.w - ecPosition.xyz * ' + p + '.w);');
      });
      return text;
    },

    install: function() {
      Browser.moduleContextCreatedCallbacks.push(function() {
        var gl = GLctx, shaderSource = gl.shaderSource;
        gl.shaderSource = function(shader, text) {
          if (GLEmulation.lightingEnabled && gl.getShaderParameter(shader, gl.SHADER_TYPE) == gl.VERTEX_SHADER) {
            text = GLFixes.aimLights(text);
          }
          shaderSource.call(gl, shader, text);
        };
      });
      // The emulation replaces glEnable and glDisable as it starts (before or after this runs):
      // wrap its versions, which drop GL_COLOR_MATERIAL.
      function wrapEnable() {
        var enable = _glEnable, disable = _glDisable;
        _glEnable = function(cap) { if (cap != 0xB57) return enable(cap); GLFixes.tracking = true; GLFixes.track(); };
        _glDisable = function(cap) { if (cap != 0xB57) return disable(cap); GLFixes.tracking = false; };
      }
      var start = GLEmulation.init;
      if (GLEmulation.hasRunInit) wrapEnable();
      else GLEmulation.init = function() { start(); wrapEnable(); };
    },
  },

  glColorMaterial__deps: ['$GLFixes'],
  glColorMaterial: function(face, mode) {
    if (face != 0x0404 && face != 0x0408) GLFixes.fail('glColorMaterial for back faces');
    GLFixes.tracked = mode;
    GLFixes.track();
  },

  // Smooth shading is the only kind the emulation draws, and the one the program asks for.
  glShadeModel__deps: ['$GLFixes'],
  glShadeModel: function(mode) { if (mode != 0x1D01) GLFixes.fail('glShadeModel(' + mode + ')'); },

  glMateriali__deps: ['$GLFixes', '$GLEmulation'],
  glMateriali: function(face, pname, param) {
    if (pname != 0x1601 || (face != 0x0404 && face != 0x0408)) GLFixes.fail('glMateriali(' + face + ', ' + pname + ')');
    GLEmulation.materialShininess[0] = param;
  },
});

// The emulation's own calls (glVertex3fv, glColor3f...) go to the emscripten_-prefixed copies.
var fixedGL = {
  glNormal3f: function(x, y, z) { GLFixes.normal = [x, y, z]; },
  glColor4f: function(r, g, b, a) { stockColor4f(r, g, b, a); GLFixes.track(); },
  glVertex2f: function(x, y) { stockNormal3f.apply(null, GLFixes.normal); stockVertex2f(x, y); },
  glVertex3f: function(x, y, z) { stockNormal3f.apply(null, GLFixes.normal); stockVertex3f(x, y, z); },
  glVertex4f: function(x, y, z, w) { stockNormal3f.apply(null, GLFixes.normal); stockVertex4f(x, y, z, w); },
};
Object.keys(fixedGL).forEach(function(name) {
  var deps = ['$GLFixes', '$stockNormal3f', '$stockColor4f', '$stockVertex2f', '$stockVertex3f', '$stockVertex4f'];
  [name, 'emscripten_' + name].forEach(function(as) {
    LibraryManager.library[as] = fixedGL[name];
    LibraryManager.library[as + '__deps'] = deps;
  });
});
