// glutVisibilityFunc, which Emscripten's GLUT lacks: the page's window can be seen while its tab
// is shown, and not while it is hidden (another tab in front, the browser minimised). The
// browser stops the page's frames in a hidden tab anyway; this tells the program as a desktop
// toolkit would.
mergeInto(LibraryManager.library, {
  glutVisibilityFunc__deps: ['$GLUT'],
  glutVisibilityFunc: function (funcao) {
    const GLUT_NOT_VISIBLE = 0, GLUT_VISIBLE = 1;  // as glut.h has them
    if (GLUT.ouvinteDaVisibilidade) {
      document.removeEventListener('visibilitychange', GLUT.ouvinteDaVisibilidade);
      GLUT.ouvinteDaVisibilidade = null;
    }
    if (!funcao) return;
    GLUT.ouvinteDaVisibilidade = function () {
      {{{ makeDynCall('vi', 'funcao') }}}(document.hidden ? GLUT_NOT_VISIBLE : GLUT_VISIBLE);
    };
    document.addEventListener('visibilitychange', GLUT.ouvinteDaVisibilidade);
  },
});
