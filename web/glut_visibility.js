// glutVisibilityFunc, which Emscripten's GLUT lacks: the page's window can be seen while its tab
// is shown, and not while it is hidden (another tab in front, the browser minimised). The
// browser stops the page's frames in a hidden tab anyway; this tells the program as a desktop
// toolkit would.
mergeInto(LibraryManager.library, {
  glutVisibilityFunc__deps: ['$GLUT'],
  glutVisibilityFunc: function (callback) {
    const GlutNaoVisivel = 0, GlutVisivel = 1;  // GLUT_NOT_VISIBLE, GLUT_VISIBLE
    if (GLUT.visibilityListener) {
      document.removeEventListener('visibilitychange', GLUT.visibilityListener);
      GLUT.visibilityListener = null;
    }
    if (!callback) return;
    GLUT.visibilityListener = function () {
      {{{ makeDynCall('vi', 'callback') }}}(document.hidden ? GlutNaoVisivel : GlutVisivel);
    };
    document.addEventListener('visibilitychange', GLUT.visibilityListener);
  },
});
