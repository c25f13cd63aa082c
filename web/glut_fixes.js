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
//    the window's (to the device pixel, at a fractional ratio), and the reshape callback is
//    given the buffer's size, in the window, in full screen and whenever the ratio changes (a
//    zoom, another screen), as the next step finds.
//  - The canvas keeps the size that the program asks for, however little room the page has for
//    it. Where the page has less (Module['espacoParaAJanela'], a phone's narrow screen), the window
//    is now shrunk into it, keeping its proportions, as a window manager fits a window to a
//    small screen; the page's resize (a turn of the device) resizes it again, in the next step,
//    and the reshape callback is told each new size.
//  - A resize of the page while index.wasm loads (a turn of the device) took a step of the loop
//    before the program had started, which ended it. The loop's steps now wait for the loop.
//  - The page can pause the loop (AlternaAPausa, src/platform/web.cpp): no idle callback then.
//    A key that the program's keyboard callback takes meanwhile draws one frame, showing what
//    the key changed: the program's key callbacks post no redisplay, leaving that to the spin.
//  - GLUT takes every key that it hands over from the browser, Tab and Enter too, wherever the
//    focus is: the page could be used only through the canvas. Tab now also moves the focus,
//    and Enter and Space also press the focused button, while still reaching the program.
// (legacy_gl_fixes.js mends the desktop-GL emulation.)
var biblioteca = LibraryManager.library;

// GLUT's own versions of the calls mended below, kept under names of their own.
['glutCreateWindow', 'glutFullScreen'].forEach(function(nome) {
  biblioteca['$' + nome + 'Original'] = biblioteca[nome];
  biblioteca['$' + nome + 'Original__deps'] = biblioteca[nome + '__deps'];
});

mergeInto(LibraryManager.library, {
  $ConsertosDoGlut__deps: ['$GLUT', '$Browser', '$callUserCallback', 'emscripten_force_exit',
                     'glutPostRedisplay'],
  $ConsertosDoGlut__postset: 'ConsertosDoGlut.instala();',
  $ConsertosDoGlut: {
    noLaco: false,  // glutMainLoop has run: the program is ready for its loop's steps
    parado: false,  // the page's pause (AlternaAPausa, src/platform/web.cpp): no idle callback
    passoPedido: false,  // an animation frame is asked for, for the loop's next step
    redesenhoPedido: false,  // glutPostRedisplay since the last step
    quadrosDesenhados: 0,  // glutSwapBuffers calls: one for each frame drawn
    razaoDosPixels: 0,  // the device pixel ratio that the drawing buffer was sized for
    tamanhoPedido: [0, 0],  // the window's size as the program last asked for it, in CSS pixels
    reajusteAFazer: false,  // the page has been resized since the window was last fitted into it

    rodando: function() { return !ABORT && !runtimeExited; },

    // Ends the program from outside its callbacks, as exit() would from inside them.
    termina: function(codigo) {
      if (!ConsertosDoGlut.rodando()) return;
      try { _emscripten_force_exit(codigo); } catch (erro) { if (!(erro instanceof ExitStatus)) throw erro; }
    },

    // The loop's next step, in the browser's next animation frame; once, however often asked.
    // None before the loop has started: while index.wasm loads, a step (asked for by a resize
    // of the page) would find nothing keeping the program alive and end it, and the program
    // has no window yet to fit. What was asked for meanwhile waits for the loop's first step.
    pedePasso: function() {
      if (!ConsertosDoGlut.noLaco || ConsertosDoGlut.passoPedido || !ConsertosDoGlut.rodando()) return;
      ConsertosDoGlut.passoPedido = true;
      requestAnimationFrame(ConsertosDoGlut.passo);
    },

    // One step of the loop: the idle callback, then the display callback if a redisplay was
    // posted and the idle callback drew no frame. At a new device pixel ratio (a zoom, or the
    // window on another screen) the drawing buffer and the reshape callback follow first.
    passo: function() {
      ConsertosDoGlut.passoPedido = false;
      callUserCallback(function() {
        var canvas = Module['canvas'];
        if (ConsertosDoGlut.reajusteAFazer) {
          ConsertosDoGlut.reajusteAFazer = false;
          var tamanho = ConsertosDoGlut.emTelaCheia() ? [screen.width, screen.height] : ConsertosDoGlut.tamanhoQueCabe();
          if (tamanho[0] != canvas.widthNative || tamanho[1] != canvas.heightNative) ConsertosDoGlut.redimensiona(tamanho[0], tamanho[1]);
        }
        if ((window.devicePixelRatio || 1) != ConsertosDoGlut.razaoDosPixels) {
          ConsertosDoGlut.redimensiona(canvas.widthNative, canvas.heightNative);
        }
        var redesenho = ConsertosDoGlut.redesenhoPedido, quadros = ConsertosDoGlut.quadrosDesenhados;
        ConsertosDoGlut.redesenhoPedido = false;
        if (GLUT.idleFunc && !ConsertosDoGlut.parado) {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
        if (redesenho && ConsertosDoGlut.quadrosDesenhados == quadros && GLUT.displayFunc) {
          {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
        }
      });
      if ((GLUT.idleFunc && !ConsertosDoGlut.parado) || ConsertosDoGlut.redesenhoPedido) ConsertosDoGlut.pedePasso();
    },

    // The canvas at a size in CSS pixels: its drawing buffer in device pixels, and the reshape
    // callback told the buffer's size.
    redimensiona: function(largura, altura) {
      Browser.setCanvasSize(largura, altura);
      _glutPostRedisplay();
    },

    emTelaCheia: function() { return !!(document.fullscreenElement || document.webkitFullscreenElement); },

    // The size the program asked for, shrunk into the page's room for the window if it has less,
    // in proportion: the width that fits, the height that goes with it.
    tamanhoQueCabe: function() {
      var largura = ConsertosDoGlut.tamanhoPedido[0], altura = ConsertosDoGlut.tamanhoPedido[1];
      var espaco = Module['espacoParaAJanela'] ? Module['espacoParaAJanela'](largura, altura) : null;
      if (!espaco || (espaco[0] >= largura && espaco[1] >= altura)) return [largura, altura];
      var l = Math.max(1, Math.floor(Math.min(espaco[0], espaco[1] * largura / altura)));
      return [l, Math.max(1, Math.min(Math.floor(espaco[1]), Math.round(l * altura / largura)))];
    },

    // The window at the size the program asks for, as far as the page has room for it.
    janela: function(largura, altura) {
      ConsertosDoGlut.tamanhoPedido = [largura, altura];
      var tamanho = ConsertosDoGlut.tamanhoQueCabe();
      ConsertosDoGlut.redimensiona(tamanho[0], tamanho[1]);
    },

    instala: function() {
      // The canvas's size in CSS pixels is what GLUT calls the window's (widthNative); its
      // drawing buffer has the device pixels that the browser shows it with.
      Browser.updateCanvasDimensions = function(canvas, largura, altura) {
        if (largura && altura) {
          canvas.widthNative = largura;
          canvas.heightNative = altura;
        } else if (!canvas.widthNative) {
          return;  // GLUT has given it no size yet
        }
        // At a fractional ratio (2.625: 1081.5 device pixels for 412 CSS pixels) the buffer has
        // the whole device pixels that fit, and the CSS size is the buffer's over the ratio, so
        // that each of its pixels is one of the screen's, not resampled.
        var razao = ConsertosDoGlut.razaoDosPixels = window.devicePixelRatio || 1;
        var emPixels = function(n) { return Math.max(1, Math.floor(n * razao + 1e-6)); };
        var l = emPixels(canvas.widthNative), a = emPixels(canvas.heightNative);
        if (canvas.width != l) canvas.width = l;
        if (canvas.height != a) canvas.height = a;
        canvas.style.setProperty('width', l / razao + 'px');
        canvas.style.setProperty('height', a / razao + 'px');
      };
      // In full screen the screen's size, out of it the window's again; as GLUT's own handler,
      // with the reshape callback told the drawing buffer's size.
      GLUT.onFullscreenEventChange = function() {
        if (ConsertosDoGlut.emTelaCheia()) {
          ConsertosDoGlut.redimensiona(screen.width, screen.height);
          return;
        }
        ['fullscreenchange', 'mozfullscreenchange', 'webkitfullscreenchange'].forEach(function(nome) {
          document.removeEventListener(nome, GLUT.onFullscreenEventChange, true);
        });
        // Fitted in the next step, once the page is as it was (the canvas back in its place).
        ConsertosDoGlut.tamanhoPedido = [GLUT.windowWidth, GLUT.windowHeight];
        ConsertosDoGlut.reajusteAFazer = true;
        ConsertosDoGlut.pedePasso();
      };
      // A resize of the page (the browser's window, a turn of the device): the window is fitted
      // again in the next step.
      window.addEventListener('resize', function() {
        ConsertosDoGlut.reajusteAFazer = true;
        ConsertosDoGlut.pedePasso();
      });
      Browser.moduleContextCreatedCallbacks.push(function() {
        Module['canvas'].addEventListener('webglcontextlost', function() { ConsertosDoGlut.termina(1); });
      });

      // The character the key types, as the desktop's toolkit hands it over: Shift and Caps Lock
      // count, and Alt leaves it as it is. Ctrl and Meta (Cmd) stay the browser's shortcuts, as
      // Emscripten leaves them. Special keys (arrows, F-keys, Backspace) never come here.
      GLUT.getASCIIKey = function(evento) {
        if ((evento.ctrlKey && !evento.getModifierState('AltGraph')) || evento.metaKey) return null;
        var tecla = evento.key;
        if (tecla.length == 1) return tecla.charCodeAt(0) < 256 ? tecla.charCodeAt(0) : null;
        // Keys named rather than typed, with Emscripten's codes for them.
        switch (tecla) {
          case 'Escape': return 27;
          case 'Enter': return 13;
          case 'Tab': return 9;
        }
        return null;
      };
      // The keys that the page acts on as well: Tab moves the focus, Enter and Space press the
      // focused button. GLUT hands them over as it does every key, but leaves them to the browser.
      var teclaDaPagina = function(evento) {
        return evento.key == 'Tab' ||
               ((evento.key == 'Enter' || evento.key == ' ') && evento.target instanceof HTMLButtonElement);
      };
      var deixadoAoNavegador = function(evento) {
        return new Proxy(evento, {
          get: function(alvo, nome) {
            if (nome == 'preventDefault') return function() {};
            var valor = alvo[nome];
            return typeof valor == 'function' ? valor.bind(alvo) : valor;
          },
        });
      };
      // What the keys change in the program: its mode and its white ambient flag (their
      // addresses exported). (The arrows act on the window, whose resize draws a frame.)
      var estadoDoPrograma = function() {
        return HEAP32[Module['_ModoDeIluminacao'] >> 2] + ',' + HEAP32[Module['_LuzAmbEhMax'] >> 2];
      };
      // As Emscripten's other callers of user code do, end quietly on exit(), which throws.
      ['onKeydown', 'onKeyup'].forEach(function(nome) {
        var tratador = GLUT[nome];
        GLUT[nome] = function(evento) {
          var antes = ConsertosDoGlut.parado ? estadoDoPrograma() : null;
          try { tratador(teclaDaPagina(evento) ? deixadoAoNavegador(evento) : evento); } catch (erro) { if (!(erro instanceof ExitStatus)) throw erro; }
          // While paused, the one frame that shows what the key changed (a new mode, say), as the
          // spin's next frame would; none for a key that changed nothing (Tab from control to
          // control would otherwise turn the cubes), nor once the key has ended the program.
          if (antes !== null && ConsertosDoGlut.rodando() && estadoDoPrograma() !== antes) _glutPostRedisplay();
        };
      });
    },
  },

  // The program's exit ends it, even while GLUT's loop would keep it going.
  exit__deps: ['$ConsertosDoGlut', 'emscripten_force_exit'],
  exit: function(codigo) { _emscripten_force_exit(codigo); },

  glutCreateWindow__deps: ['$ConsertosDoGlut', '$glutCreateWindowOriginal', 'emscripten_force_exit'],
  glutCreateWindow: function(titulo) {
    var janelaCriada = glutCreateWindowOriginal(titulo);
    if (!janelaCriada) {
      err('glutCreateWindow: the browser gives the program no WebGL context');
      _emscripten_force_exit(1);  // out of main, which Emscripten takes quietly
    }
    return janelaCriada;
  },

  // Where the window goes back to on leaving full screen: the size the program asked for, in CSS
  // pixels, fitted into the page again then.
  glutFullScreen__deps: ['$ConsertosDoGlut', '$glutFullScreenOriginal'],
  glutFullScreen: function() {
    glutFullScreenOriginal();
    GLUT.windowWidth = ConsertosDoGlut.tamanhoPedido[0];
    GLUT.windowHeight = ConsertosDoGlut.tamanhoPedido[1];
  },

  // The size for windows made later, as a desktop's GLUT takes it: the open one keeps its own
  // (Emscripten's would resize the canvas).
  glutInitWindowSize__deps: ['$ConsertosDoGlut'],
  glutInitWindowSize: function(largura, altura) {
    GLUT.initWindowWidth = largura;
    GLUT.initWindowHeight = altura;
    if (!Module.ctx) {
      ConsertosDoGlut.tamanhoPedido = [largura, altura];
      var tamanho = ConsertosDoGlut.tamanhoQueCabe();
      Browser.setCanvasSize(tamanho[0], tamanho[1]);
    }
  },

  glutReshapeWindow__deps: ['$ConsertosDoGlut'],
  glutReshapeWindow: function(largura, altura) {
    if (Browser.exitFullscreen()) {
      GLUT.windowWidth = largura;  // the size to go back to, once out of full screen
      GLUT.windowHeight = altura;
    } else {
      ConsertosDoGlut.janela(largura, altura);
    }
  },

  glutIdleFunc__deps: ['$ConsertosDoGlut'],
  glutIdleFunc: function(funcao) {
    GLUT.idleFunc = funcao;
    if (funcao) ConsertosDoGlut.pedePasso();
  },

  glutPostRedisplay__deps: ['$ConsertosDoGlut'],
  glutPostRedisplay: function() {
    ConsertosDoGlut.redesenhoPedido = true;
    ConsertosDoGlut.pedePasso();
  },

  // The page's pause, from src/platform/web.cpp: while it holds, the loop takes no step for the
  // idle callback, so no frame is drawn, as in a hidden tab; a posted redisplay (the window
  // resized, whose canvas is then cleared, or a key taken) still draws one. Then the loop goes on.
  ParaOLacoDoGlut__deps: ['$ConsertosDoGlut'],
  ParaOLacoDoGlut: function(parado) {
    ConsertosDoGlut.parado = !!parado;
    if (!parado) ConsertosDoGlut.pedePasso();
  },

  glutSwapBuffers__deps: ['$ConsertosDoGlut'],
  glutSwapBuffers: function() { ConsertosDoGlut.quadrosDesenhados += 1; },

  // The loop holds the program alive, as GLUT's loop never returns; exit() ends both.
  glutMainLoop__deps: ['$ConsertosDoGlut', '$runtimeKeepalivePush', 'glutReshapeWindow'],
  glutMainLoop: function() {
    var canvas = Module['canvas'];
    {{{ runtimeKeepalivePush() }}}
    ConsertosDoGlut.noLaco = true;
    ConsertosDoGlut.pedePasso();  // for the idle callback, which main gave before the loop
    _glutReshapeWindow(ConsertosDoGlut.tamanhoPedido[0] || canvas.width, ConsertosDoGlut.tamanhoPedido[1] || canvas.height);
    throw 'unwind';
  },
});
