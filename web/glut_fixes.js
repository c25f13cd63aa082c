// Linked with --js-library: mends Emscripten 3.1.6's GLUT where the program would not run in the
// page as under a desktop's GLUT, with no change inside Emscripten.
//  - The key callback is handed a character worked out from the key's code and Shift alone
//    (Caps Lock lost, Shift+1 given as 1): it now gets the character the key types.
//  - The key callbacks run without the handling of exit() that GLUT's other callbacks have, and
//    its loop keeps the program alive after exit(): exit() now ends the program.
// (legacy_gl_fixes.js mends the desktop-GL emulation.)
mergeInto(LibraryManager.library, {
  $GlutFixes__deps: ['$GLUT'],
  $GlutFixes__postset: 'GlutFixes.install();',
  $GlutFixes: {
    install: function() {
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
      // As Emscripten's other callers of user code do, end quietly on exit(), which throws.
      ['onKeydown', 'onKeyup'].forEach(function(name) {
        var handler = GLUT[name];
        GLUT[name] = function(event) {
          try { handler(event); } catch (e) { if (!(e instanceof ExitStatus)) throw e; }
        };
      });
    },
  },

  // The program's exit ends it, even while GLUT's loop would keep it going.
  exit__deps: ['$GlutFixes', 'emscripten_force_exit'],
  exit: function(status) { _emscripten_force_exit(status); },
});
