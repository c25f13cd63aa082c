// Linked with --js-library: mends Emscripten 3.1.6's GLUT where the program would not run in the
// page as under a desktop's GLUT, with no change inside Emscripten.
//  - The key callback is handed a character worked out from the key's code and Shift alone
//    (Caps Lock lost, Shift+1 given as 1): it now gets the character the key types.
//  - The key callbacks run without the handling of exit() that GLUT's other callbacks have, and
//    its loop keeps the program alive after exit(): exit() now ends the program.
//  - Without a WebGL context, glutCreateWindow returns and the program goes on to fail at its
//    first GL call; a context that the browser takes away goes on being drawn to. Both now end
//    the program, with status 1, as freeglut ends a program that it cannot give a context.
//  - The idle callback runs from a 4 ms timer, drawing several frames for each one that the
//    browser shows. GLUT's loop now takes one step in each of the browser's animation frames:
//    the idle callback, and a posted redisplay unless a frame was drawn already. The browser
//    shows the frame after the step, and the next step comes once it has: the browser's
//    refresh is the page's swap.
//  - The canvas's drawing buffer is as many pixels as its CSS size, stretched on screens with
//    more device pixels than that. The buffer now has the device's pixels, the CSS size stays
//    the window's, and the reshape callback is given the buffer's size, in the window, in full
//    screen and whenever the ratio changes (a zoom, another screen), as the next step finds.
//  - The canvas keeps the size that the program asks for, however little room the page has for
//    it. Where the page has less (Module['roomForWindow'], a phone's narrow screen), the window
//    is now shrunk into it, keeping its proportions, as a window manager fits a window to a
//    small screen; the page's resize (a turn of the device) resizes it again, in the next step,
//    and the reshape callback is told each new size.
//  - GLUT takes every key that it hands over from the browser, Tab and Enter too, wherever the
//    focus is: the page could be used only through the canvas. Tab now also moves the focus,
//    and Enter and Space also press the focused button, while still reaching the program.
// (legacy_gl_fixes.js mends the desktop-GL emulation.)
var stockGLUT = LibraryManager.library;

// GLUT's own versions of the calls mended below, kept under names of their own.
['CreateWindow', 'FullScreen'].forEach(function(name) {
  LibraryManager.library['$stockGlut' + name] = stockGLUT['glut' + name];
  LibraryManager.library['$stockGlut' + name + '__deps'] = stockGLUT['glut' + name + '__deps'];
});

mergeInto(LibraryManager.library, {
  $GlutFixes__deps: ['$GLUT', '$Browser', '$callUserCallback', 'emscripten_force_exit',
                     'glutPostRedisplay'],
  $GlutFixes__postset: 'GlutFixes.install();',
  $GlutFixes: {
    stepAsked: false,  // an animation frame is asked for, for the loop's next step
    redisplay: false,  // glutPostRedisplay since the last step
    swaps: 0,  // glutSwapBuffers calls: one for each frame drawn
    ratio: 0,  // the device pixel ratio that the drawing buffer was sized for
    asked: [0, 0],  // the window's size as the program last asked for it, in CSS pixels
    refit: false,  // the page has been resized since the window was last fitted into it

    running: function() { return !ABORT && !runtimeExited; },

    // Ends the program from outside its callbacks, as exit() would from inside them.
    end: function(status) {
      if (!GlutFixes.running()) return;
      try { _emscripten_force_exit(status); } catch (e) { if (!(e instanceof ExitStatus)) throw e; }
    },

    // The loop's next step, in the browser's next animation frame; once, however often asked.
    askStep: function() {
      if (GlutFixes.stepAsked || !GlutFixes.running()) return;
      GlutFixes.stepAsked = true;
      requestAnimationFrame(GlutFixes.step);
    },

    // One step of the loop: the idle callback, then the display callback if a redisplay was
    // posted and the idle callback drew no frame. At a new device pixel ratio (a zoom, or the
    // window on another screen) the drawing buffer and the reshape callback follow first.
    step: function() {
      GlutFixes.stepAsked = false;
      callUserCallback(function() {
        var canvas = Module['canvas'];
        if (GlutFixes.refit) {
          GlutFixes.refit = false;
          var size = GlutFixes.fullscreen() ? [screen.width, screen.height] : GlutFixes.fitted();
          if (size[0] != canvas.widthNative || size[1] != canvas.heightNative) GlutFixes.resize(size[0], size[1]);
        }
        if ((window.devicePixelRatio || 1) != GlutFixes.ratio) {
          GlutFixes.resize(canvas.widthNative, canvas.heightNative);
        }
        var redisplay = GlutFixes.redisplay, swaps = GlutFixes.swaps;
        GlutFixes.redisplay = false;
        if (GLUT.idleFunc) {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
        if (redisplay && GlutFixes.swaps == swaps && GLUT.displayFunc) {
          {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
        }
      });
      if (GLUT.idleFunc || GlutFixes.redisplay) GlutFixes.askStep();
    },

    // The canvas at a size in CSS pixels: its drawing buffer in device pixels, and the reshape
    // callback told the buffer's size.
    resize: function(width, height) {
      Browser.setCanvasSize(width, height);
      _glutPostRedisplay();
    },

    fullscreen: function() { return !!(document.fullscreenElement || document.webkitFullscreenElement); },

    // The size the program asked for, shrunk into the page's room for the window if it has less,
    // in proportion: the width that fits, the height that goes with it.
    fitted: function() {
      var width = GlutFixes.asked[0], height = GlutFixes.asked[1];
      var room = Module['roomForWindow'] ? Module['roomForWindow'](width, height) : null;
      if (!room || (room[0] >= width && room[1] >= height)) return [width, height];
      var w = Math.max(1, Math.floor(Math.min(room[0], room[1] * width / height)));
      return [w, Math.max(1, Math.min(Math.floor(room[1]), Math.round(w * height / width)))];
    },

    // The window at the size the program asks for, as far as the page has room for it.
    window: function(width, height) {
      GlutFixes.asked = [width, height];
      var size = GlutFixes.fitted();
      GlutFixes.resize(size[0], size[1]);
    },

    install: function() {
      // The canvas's size in CSS pixels is what GLUT calls the window's (widthNative); its
      // drawing buffer has the device pixels that the browser shows it with.
      Browser.updateCanvasDimensions = function(canvas, width, height) {
        if (width && height) {
          canvas.widthNative = width;
          canvas.heightNative = height;
        } else if (!canvas.widthNative) {
          return;  // GLUT has given it no size yet
        }
        var ratio = GlutFixes.ratio = window.devicePixelRatio || 1;
        var w = Math.round(canvas.widthNative * ratio), h = Math.round(canvas.heightNative * ratio);
        if (canvas.width != w) canvas.width = w;
        if (canvas.height != h) canvas.height = h;
        canvas.style.setProperty('width', canvas.widthNative + 'px');
        canvas.style.setProperty('height', canvas.heightNative + 'px');
      };
      // In full screen the screen's size, out of it the window's again; as GLUT's own handler,
      // with the reshape callback told the drawing buffer's size.
      GLUT.onFullscreenEventChange = function() {
        if (GlutFixes.fullscreen()) {
          GlutFixes.resize(screen.width, screen.height);
          return;
        }
        ['fullscreenchange', 'mozfullscreenchange', 'webkitfullscreenchange'].forEach(function(name) {
          document.removeEventListener(name, GLUT.onFullscreenEventChange, true);
        });
        // Fitted in the next step, once the page is as it was (the canvas back in its place).
        GlutFixes.asked = [GLUT.windowWidth, GLUT.windowHeight];
        GlutFixes.refit = true;
        GlutFixes.askStep();
      };
      // A resize of the page (the browser's window, a turn of the device): the window is fitted
      // again in the next step.
      window.addEventListener('resize', function() {
        GlutFixes.refit = true;
        GlutFixes.askStep();
      });
      Browser.moduleContextCreatedCallbacks.push(function() {
        Module['canvas'].addEventListener('webglcontextlost', function() { GlutFixes.end(1); });
      });

      // The character the key types, as the desktop's toolkit hands it over: Shift and Caps Lock
      // count, and Alt leaves it as it is. Ctrl and Meta (Cmd) stay the browser's shortcuts, as
      // Emscripten leaves them. Special keys (arrows, F-keys, Backspace) never come here.
      GLUT.getASCIIKey = function(event) {
        if ((event.ctrlKey && !event.getModifierState('AltGraph')) || event.metaKey) return null;
        var key = event.key;
        if (key.length == 1) return key.charCodeAt(0) < 256 ? key.charCodeAt(0) : null;
        // Keys named rather than typed, with Emscripten's codes for them.
        switch (key) {
          case 'Escape': return 27;
          case 'Enter': return 13;
          case 'Tab': return 9;
        }
        return null;
      };
      // The keys that the page acts on as well: Tab moves the focus, Enter and Space press the
      // focused button. GLUT hands them over as it does every key, but leaves them to the browser.
      var pageKey = function(event) {
        return event.key == 'Tab' ||
               ((event.key == 'Enter' || event.key == ' ') && event.target instanceof HTMLButtonElement);
      };
      var leftToTheBrowser = function(event) {
        return new Proxy(event, {
          get: function(target, name) {
            if (name == 'preventDefault') return function() {};
            var value = target[name];
            return typeof value == 'function' ? value.bind(target) : value;
          },
        });
      };
      // As Emscripten's other callers of user code do, end quietly on exit(), which throws.
      ['onKeydown', 'onKeyup'].forEach(function(name) {
        var handler = GLUT[name];
        GLUT[name] = function(event) {
          try { handler(pageKey(event) ? leftToTheBrowser(event) : event); } catch (e) { if (!(e instanceof ExitStatus)) throw e; }
        };
      });
    },
  },

  // The program's exit ends it, even while GLUT's loop would keep it going.
  exit__deps: ['$GlutFixes', 'emscripten_force_exit'],
  exit: function(status) { _emscripten_force_exit(status); },

  glutCreateWindow__deps: ['$GlutFixes', '$stockGlutCreateWindow', 'emscripten_force_exit'],
  glutCreateWindow: function(name) {
    var id = stockGlutCreateWindow(name);
    if (!id) {
      err('glutCreateWindow: the browser gives the program no WebGL context');
      _emscripten_force_exit(1);  // out of main, which Emscripten takes quietly
    }
    return id;
  },

  // Where the window goes back to on leaving full screen: the size the program asked for, in CSS
  // pixels, fitted into the page again then.
  glutFullScreen__deps: ['$GlutFixes', '$stockGlutFullScreen'],
  glutFullScreen: function() {
    stockGlutFullScreen();
    GLUT.windowWidth = GlutFixes.asked[0];
    GLUT.windowHeight = GlutFixes.asked[1];
  },

  // The size for windows made later, as a desktop's GLUT takes it: the open one keeps its own
  // (Emscripten's would resize the canvas).
  glutInitWindowSize__deps: ['$GlutFixes'],
  glutInitWindowSize: function(width, height) {
    GLUT.initWindowWidth = width;
    GLUT.initWindowHeight = height;
    if (!Module.ctx) {
      GlutFixes.asked = [width, height];
      var size = GlutFixes.fitted();
      Browser.setCanvasSize(size[0], size[1]);
    }
  },

  glutReshapeWindow__deps: ['$GlutFixes'],
  glutReshapeWindow: function(width, height) {
    if (Browser.exitFullscreen()) {
      GLUT.windowWidth = width;  // the size to go back to, once out of full screen
      GLUT.windowHeight = height;
    } else {
      GlutFixes.window(width, height);
    }
  },

  glutIdleFunc__deps: ['$GlutFixes'],
  glutIdleFunc: function(func) {
    GLUT.idleFunc = func;
    if (func) GlutFixes.askStep();
  },

  glutPostRedisplay__deps: ['$GlutFixes'],
  glutPostRedisplay: function() {
    GlutFixes.redisplay = true;
    GlutFixes.askStep();
  },

  glutSwapBuffers__deps: ['$GlutFixes'],
  glutSwapBuffers: function() { GlutFixes.swaps += 1; },

  // The loop holds the program alive, as GLUT's loop never returns; exit() ends both.
  glutMainLoop__deps: ['$GlutFixes', '$runtimeKeepalivePush', 'glutReshapeWindow'],
  glutMainLoop: function() {
    var canvas = Module['canvas'];
    {{{ runtimeKeepalivePush() }}}
    _glutReshapeWindow(GlutFixes.asked[0] || canvas.width, GlutFixes.asked[1] || canvas.height);
    throw 'unwind';
  },
});
