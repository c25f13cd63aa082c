// ESLint over the page's own code and its tests (scripts/lint runs it from the project's root,
// with this file as its configuration): ESLint's recommended rules, with the globals that each
// kind of file runs among.
import js from '@eslint/js';
import globals from 'globals';

// The two kinds of template in web/: Emscripten's JavaScript libraries take {{{ macro }}}s,
// expanded as it links them, and service_worker.js takes CMake's @NAME@s, written in as the
// site is built. Each is read as a name (a line of its own as nothing), line for line.
const templates = {
  preprocess: (text) => [
    text.replace(/^@[A-Z_]+@$/gm, '').replace(/\{\{\{[^}]*\}\}\}/g, 'emscriptenMacro').replace(/@[A-Z_]+@/g, 'template'),
  ],
  postprocess: (messages) => messages.flat(),
  supportsAutofix: false,
};

// What Emscripten's JavaScript libraries see as they run in index.js: its runtime, its GLUT
// and GL emulation, and the library's own items and functions ($name as name, name as _name),
// which index.js makes global.
const emscripten = {
  emscriptenMacro: 'readonly',
  LibraryManager: 'readonly',
  mergeInto: 'readonly',
  Module: 'readonly',
  ABORT: 'readonly',
  runtimeExited: 'readonly',
  ExitStatus: 'readonly',
  HEAP32: 'readonly',
  abort: 'readonly',
  err: 'readonly',
  GLUT: 'readonly',
  Browser: 'readonly',
  GLctx: 'readonly',
  GLEmulation: 'readonly',
  GLImmediate: 'readonly',
  callUserCallback: 'readonly',
  ConsertosDoGlut: 'readonly',
  ConsertosDoGL: 'readonly',
  glutCreateWindowOriginal: 'readonly',
  glutFullScreenOriginal: 'readonly',
  glNormal3fOriginal: 'readonly',
  glColor4fOriginal: 'readonly',
  glVertex2fOriginal: 'readonly',
  glVertex3fOriginal: 'readonly',
  glVertex4fOriginal: 'readonly',
  _emscripten_force_exit: 'readonly',
  _glutPostRedisplay: 'readonly',
  _glutReshapeWindow: 'readonly',
  _glEnable: 'writable',
  _glDisable: 'writable',
};

export default [
  js.configs.recommended,
  {
    files: ['web/glut_fixes.js', 'web/legacy_gl_fixes.js', 'web/glut_visibility.js'],
    processor: templates,
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...emscripten } },
  },
  {
    files: ['web/page.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  {
    files: ['web/service_worker.js'],
    processor: templates,
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    // The tests run in Node.js, and hand functions to the page, which run there among the
    // page's globals (its canvas, Emscripten's Module).
    files: ['tests/web/**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, canvas: 'readonly', Module: 'readonly' },
    },
  },
];
