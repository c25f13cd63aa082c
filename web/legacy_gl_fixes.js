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
var biblioteca = LibraryManager.library;

// The emulation's own versions of the calls mended below, kept under names of their own.
['glNormal3f', 'glColor4f', 'glVertex2f', 'glVertex3f', 'glVertex4f'].forEach(function(nome) {
  biblioteca['$' + nome + 'Original'] = biblioteca[nome];
  biblioteca['$' + nome + 'Original__deps'] = biblioteca[nome + '__deps'];
});

mergeInto(LibraryManager.library, {
  $ConsertosDoGL__deps: ['$GLEmulation', '$GLImmediate', '$Browser'],
  $ConsertosDoGL__postset: 'ConsertosDoGL.instala();',
  $ConsertosDoGL: {
    normal: [0, 0, 1],  // OpenGL's current normal, until the program gives one
    acompanhando: false,  // GL_COLOR_MATERIAL
    acompanhadas: 0x1602,  // glColorMaterial's mode: GL_AMBIENT_AND_DIFFUSE at first

    falha: function(motivo) {
      abort('the web build cannot draw this faithfully: ' + motivo);
    },

    // The current colour into the material colours that follow it, as OpenGL does.
    acompanha: function() {
      if (!ConsertosDoGL.acompanhando) return;
      if (GLImmediate.mode >= 0) ConsertosDoGL.falha('glColor between glBegin and glEnd with GL_COLOR_MATERIAL');
      var cor = GLImmediate.clientColor;
      var destinos = {0x1200: ['materialAmbient'], 0x1201: ['materialDiffuse'], 0x1202: ['materialSpecular'],
                  0x1600: ['materialEmission'], 0x1602: ['materialAmbient', 'materialDiffuse']}[ConsertosDoGL.acompanhadas];
      destinos.forEach(function(nome) { GLEmulation[nome].set(cor); });
    },

    // Each enabled light's direction, from the vertex to the light: for a directional light
    // (w = 0) it is the position itself, as before.
    apontaAsLuzes: function(texto) {
      var olho = 'vec4 ecPosition = u_modelView * a_position;';
      if (texto.indexOf(olho) < 0) ConsertosDoGL.falha('the emulation\'s vertex shader has no "' + olho + '"');
      GLEmulation.lightEnabled.forEach(function(ligada, i) {
        if (!ligada) return;
        var original = 'vec3 lightDirection = normalize(u_lightPosition' + i + ').xyz;';
        if (texto.split(original).length != 2) {
          ConsertosDoGL.falha('the emulation\'s vertex shader has not once "' + original + '"');
        }
        var p = 'u_lightPosition' + i;
        texto = texto.replace(original, 'vec3 lightDirection = normalize(' + p + '.xyz * ecPosition.w - ecPosition.xyz * ' + p + '.w);');
      });
      return texto;
    },

    instala: function() {
      Browser.moduleContextCreatedCallbacks.push(function() {
        var gl = GLctx, shaderSourceOriginal = gl.shaderSource;
        gl.shaderSource = function(shader, texto) {
          if (GLEmulation.lightingEnabled && gl.getShaderParameter(shader, gl.SHADER_TYPE) == gl.VERTEX_SHADER) {
            texto = ConsertosDoGL.apontaAsLuzes(texto);
          }
          shaderSourceOriginal.call(gl, shader, texto);
        };
      });
      // The emulation replaces glEnable and glDisable as it starts (before or after this runs):
      // wrap its versions, which drop GL_COLOR_MATERIAL.
      function envolveEnable() {
        var enableOriginal = _glEnable, disableOriginal = _glDisable;
        _glEnable = function(capacidade) { if (capacidade != 0xB57) return enableOriginal(capacidade); ConsertosDoGL.acompanhando = true; ConsertosDoGL.acompanha(); };
        _glDisable = function(capacidade) { if (capacidade != 0xB57) return disableOriginal(capacidade); ConsertosDoGL.acompanhando = false; };
      }
      var initOriginal = GLEmulation.init;
      if (GLEmulation.hasRunInit) envolveEnable();
      else GLEmulation.init = function() { initOriginal(); envolveEnable(); };
    },
  },

  glColorMaterial__deps: ['$ConsertosDoGL'],
  glColorMaterial: function(face, mode) {
    if (face != 0x0404 && face != 0x0408) ConsertosDoGL.falha('glColorMaterial for back faces');
    ConsertosDoGL.acompanhadas = mode;
    ConsertosDoGL.acompanha();
  },

  // Smooth shading is the only kind the emulation draws, and the one the program asks for.
  glShadeModel__deps: ['$ConsertosDoGL'],
  glShadeModel: function(mode) { if (mode != 0x1D01) ConsertosDoGL.falha('glShadeModel(' + mode + ')'); },

  glMateriali__deps: ['$ConsertosDoGL', '$GLEmulation'],
  glMateriali: function(face, pname, param) {
    if (pname != 0x1601 || (face != 0x0404 && face != 0x0408)) ConsertosDoGL.falha('glMateriali(' + face + ', ' + pname + ')');
    GLEmulation.materialShininess[0] = param;
  },
});

// The emulation's own calls (glVertex3fv, glColor3f...) go to the emscripten_-prefixed copies.
var glConsertado = {
  glNormal3f: function(x, y, z) { ConsertosDoGL.normal = [x, y, z]; },
  glColor4f: function(r, g, b, a) { glColor4fOriginal(r, g, b, a); ConsertosDoGL.acompanha(); },
  glVertex2f: function(x, y) { glNormal3fOriginal.apply(null, ConsertosDoGL.normal); glVertex2fOriginal(x, y); },
  glVertex3f: function(x, y, z) { glNormal3fOriginal.apply(null, ConsertosDoGL.normal); glVertex3fOriginal(x, y, z); },
  glVertex4f: function(x, y, z, w) { glNormal3fOriginal.apply(null, ConsertosDoGL.normal); glVertex4fOriginal(x, y, z, w); },
};
Object.keys(glConsertado).forEach(function(nome) {
  var dependencias = ['$ConsertosDoGL', '$glNormal3fOriginal', '$glColor4fOriginal', '$glVertex2fOriginal', '$glVertex3fOriginal', '$glVertex4fOriginal'];
  [nome, 'emscripten_' + nome].forEach(function(nomeDaChamada) {
    LibraryManager.library[nomeDaChamada] = glConsertado[nome];
    LibraryManager.library[nomeDaChamada + '__deps'] = dependencias;
  });
});
