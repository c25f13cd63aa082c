// The page's own script (index.html loads it): the messages in the reader's language, the
// controls, the room for the program's window, and index.js loaded once the page can run it.
'use strict';
var canvas = document.getElementById('canvas');
var estado = document.getElementById('estado');
var quadro = document.getElementById('programa');  // the window and its controls
var controles = document.getElementById('controles');
var modo = document.getElementById('modo');
var licao = document.getElementById('licao');  // what the picture shows
var terminado = false;

// The page's messages in its two languages; $1 stands for the detail that a message carries.
// The title stays the program's window title in both.
var Mensagens = {
  pt: {
    fim: 'O programa terminou (Esc), com o código de saída 0.',
    saida: 'Erro: o programa terminou com o código de saída $1.',
    erro: 'Erro: $1',
    disco: 'Erro: abra esta página por um servidor web (http://), não direto do disco.',
    semWebGL: 'Erro: este navegador não tem WebGL, de que o programa precisa.',
    webGLNegado: 'Erro: este navegador não deu ao programa o WebGL de que ele precisa$1.',
    webGLPerdido: 'Erro: o navegador tirou do programa o seu WebGL, e o programa parou. ' +
                  'Recarregue a página para recomeçá-lo.',
    semIndexJs: 'Erro: index.js não foi carregado.',
    janela: 'Dois cubos laranja que giram sobre fundo preto, na iluminação escolhida',
    teclas: 'Teclas do programa',
    botoes: { a: 'Ambiente', d: 'Difusa', e: 'Especular', 1: 'Ambiente branca',
              ArrowUp: 'Tela cheia', ArrowDown: 'Janela', Escape: 'Terminar',
              pausa: 'Pausa' },
    modos: ['ambiente', 'difusa', 'especular'],
    modo: 'Iluminação $1.',
    modoBranco: 'Iluminação $1, com a luz ambiente branca.',
  },
  en: {
    fim: 'The program ended (Esc), with exit status 0.',
    saida: 'Error: the program ended with exit status $1.',
    erro: 'Error: $1',
    disco: 'Error: open this page through a web server (http://), not straight from the disk.',
    semWebGL: 'Error: this browser has no WebGL, which the program needs.',
    webGLNegado: 'Error: this browser did not give the program the WebGL that it needs$1.',
    webGLPerdido: 'Error: the browser took the program\'s WebGL away, and the program stopped. ' +
                  'Reload the page to start it again.',
    semIndexJs: 'Error: index.js could not be loaded.',
    janela: 'Two orange cubes spinning on black, in the chosen lighting',
    teclas: 'The program\'s keys',
    botoes: { a: 'Ambient', d: 'Diffuse', e: 'Specular', 1: 'White ambient',
              ArrowUp: 'Full screen', ArrowDown: 'Window', Escape: 'End', pausa: 'Pause' },
    modos: ['ambient', 'diffuse', 'specular'],
    modo: 'Lighting: $1.',
    modoBranco: 'Lighting: $1, with the white ambient light.',
  },
};

// The first of the reader's languages that the page has, English if none.
function linguaDoLeitor() {
  var preferidas = navigator.languages || [navigator.language || ''];
  for (var i = 0; i < preferidas.length; i++) {
    var lingua = String(preferidas[i]).toLowerCase().split('-')[0];
    if (Object.prototype.hasOwnProperty.call(Mensagens, lingua)) return lingua;
  }
  return 'en';
}
var lingua = linguaDoLeitor();
document.documentElement.lang = lingua;

// In place of the canvas, once the program has ended or failed: a message and nothing else.
function mostra(chave, detalhe) {
  if (terminado) return;
  terminado = true;
  if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  canvas.hidden = true;
  controles.hidden = true;
  licao.hidden = true;
  estado.textContent = Mensagens[lingua][chave].replace('$1', function () { return detalhe; });
  estado.className = chave === 'fim' ? '' : 'erro';
  estado.hidden = false;
}

var Module = {
  canvas: canvas,
  // Only Esc ends the program with status 0; any other status is a failure, whose cause the
  // page has said already if it knows it.
  onExit: function (codigo) {
    if (codigo === 0) mostra('fim');
    else mostra('saida', codigo);
  },
  onAbort: function (motivo) {
    mostra('erro', motivo);
  },
  // Going into full screen and out of it moves the canvas into another element and back; the
  // controls go with it, and come back even once the program has ended.
  onFullscreen: function (cheia) {
    if (cheia) canvas.parentNode.appendChild(controles);
    else quadro.appendChild(controles);
    controles.classList.toggle('sobre', cheia);
    mostraLicao();
    if (!terminado) canvas.focus();
  },
  onRuntimeInitialized: function () {
    if (pararAoComecar) Module._AlternaAPausa();
    mostraModo();
    ofereceUsoSemRede();
  },
  espacoParaAJanela: espacoParaAJanela,
};
// ---- The controls, the layout and what a screen reader hears ----

canvas.setAttribute('aria-label', Mensagens[lingua].janela);
controles.setAttribute('aria-label', Mensagens[lingua].teclas);
var botoes = controles.querySelectorAll('button');
botoes.forEach(function (botao) {
  botao.firstChild.nodeValue = Mensagens[lingua].botoes[botao.dataset.tecla || botao.dataset.acao] + ' ';
});
var pausa = controles.querySelector('[data-acao="pausa"]');

// The spin stopped from the start for a reader who asks the system for less motion; the Pausa
// control pressed before the program has started counts too, once it starts.
var pararAoComecar = !!(window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches);
pausa.setAttribute('aria-pressed', String(pararAoComecar));
controles.hidden = false;

// Each control's key, as the browser describes it to GLUT's key handler.
var Teclas = {
  a: { key: 'a', code: 'KeyA', keyCode: 65 },
  d: { key: 'd', code: 'KeyD', keyCode: 68 },
  e: { key: 'e', code: 'KeyE', keyCode: 69 },
  1: { key: '1', code: 'Digit1', keyCode: 49 },
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
};

// After a tap or a click the focus goes to the canvas, as before the control was touched, so
// that Enter and Space typed next reach the program alone and do not press the control again.
// A press from the keyboard (Enter or Space, a click of no pointer: detail 0) leaves the focus
// on the control, and Tab goes on from there. The keys reach the program either way.
function paraOCanvas(evento) {
  if (evento.detail !== 0) canvas.focus();
}

// A control presses its key on the canvas, as the keyboard would with the canvas focused: the
// program's key callbacks decide what it does. The keys then go on to the canvas.
controles.addEventListener('click', function (evento) {
  var botao = evento.target.closest('button');
  if (!botao || terminado) return;
  if (botao === pausa) {
    // The page's own control, with no key: the program stops its spin, or lets it go on.
    if (Module._Parado === undefined || !Module.HEAP32) {
      pararAoComecar = !pararAoComecar;
      pausa.setAttribute('aria-pressed', String(pararAoComecar));
    } else {
      Module._AlternaAPausa();
      mostraModo();
    }
    paraOCanvas(evento);
    return;
  }
  paraOCanvas(evento);
  var tecla = Teclas[botao.dataset.tecla];
  ['keydown', 'keyup'].forEach(function (tipo) {
    canvas.dispatchEvent(new KeyboardEvent(tipo, {
      key: tecla.key, code: tecla.code, keyCode: tecla.keyCode, bubbles: true, cancelable: true,
    }));
  });
});

// The mode and the white ambient as the program has them (its globals ModoDeIluminacao and
// LuzAmbEhMax, read after each key has reached it): the pressed controls, and a word to a
// screen reader when they change. The pause too (Parado), for its control.
var visto = null;
function mostraModo() {
  if (!Module.HEAP32 || Module._ModoDeIluminacao === undefined) return;
  var agora = Module.HEAP32[Module._ModoDeIluminacao >> 2];
  var branca = Module.HEAP32[Module._LuzAmbEhMax >> 2] !== 0;
  pausa.setAttribute('aria-pressed', String(Module.HEAP32[Module._Parado >> 2] !== 0));
  botoes.forEach(function (botao) {
    var i = ['a', 'd', 'e'].indexOf(botao.dataset.tecla);
    if (i >= 0) botao.setAttribute('aria-pressed', String(i === agora));
    else if (botao.dataset.tecla === '1') botao.setAttribute('aria-pressed', String(branca));
  });
  var dito = agora + ',' + branca;
  if (visto !== null && dito !== visto && Mensagens[lingua].modos[agora]) {
    var texto = Mensagens[lingua][branca ? 'modoBranco' : 'modo'];
    modo.textContent = texto.replace('$1', Mensagens[lingua].modos[agora]);
  }
  visto = dito;
  mostraLicao(agora, branca);
}

// The lesson, in the reader's language: the part for the mode, and in a lit mode the one for the
// lights' ambient, as the program has them; out of sight in full screen, where only the picture
// shows, and with the program ended. Called with no mode, it keeps the one it shows.
var licaoVista = null;
function mostraLicao(agora, branca) {
  if (agora !== undefined) licaoVista = { modo: agora, branca: branca };
  if (licaoVista === null) return;
  licao.querySelectorAll('[lang]').forEach(function (parte) { parte.hidden = parte.lang !== lingua; });
  licao.querySelectorAll('[data-modo]').forEach(function (parte) {
    parte.hidden = Number(parte.dataset.modo) !== licaoVista.modo;
  });
  licao.querySelectorAll('[data-branca]').forEach(function (parte) {
    parte.hidden = licaoVista.modo === 0 || (parte.dataset.branca === '1') !== licaoVista.branca;
  });
  licao.hidden = terminado || !!document.fullscreenElement;
}
// After GLUT's own listener, which takes the keys on their way in.
window.addEventListener('keydown', function () { if (!terminado) mostraModo(); });

// The room that the page has for the program's window of a given size, in CSS pixels, with its
// controls below it or, where that leaves the window more, beside it (below if it is the same),
// all in view. Where keeping the controls in view would leave the window much narrower than
// the page (a page zoomed in, a small and wide window), the window takes the page's width, and
// the page scrolls down to the controls: the more a reader zooms in, the larger the picture.
var ParteDaLarguraEmVista = 0.7;  // the least share of that width that in view may leave it
function espacoParaAJanela(largura, altura) {
  // The page's width less the gutter kept for a scrollbar (index.html), which the root
  // element's clientWidth counts in.
  var largo = quadro.parentNode.clientWidth, alto = document.documentElement.clientHeight;
  quadro.className = 'abaixo';
  var abaixo = [largo, alto - controles.offsetHeight];
  quadro.className = 'ao-lado';
  var aoLado = [largo - controles.offsetWidth, alto];
  var rolando = [largo, Infinity];
  var escala = function (espaco) { return Math.min(1, espaco[0] / largura, espaco[1] / altura); };
  var melhor = escala(aoLado) > escala(abaixo) ? aoLado : abaixo;
  if (escala(melhor) < ParteDaLarguraEmVista * escala(rolando)) melhor = rolando;
  quadro.className = melhor === aoLado ? 'ao-lado' : 'abaixo';
  return melhor;
}

// Once the program has drawn its first frames (when the browser is next idle, or within two
// seconds however busy; at once where it cannot tell), so as to take nothing from the first
// download and frame: the web app manifest, for adding the page to a home screen (the
// browser fetches it and its icon then), and service_worker.js, which keeps copies of the
// page's files for a start with no network after this visit. Browsers run workers only for
// https and localhost pages; without one, the page runs as ever.
function ofereceUsoSemRede() {
  var quandoOcioso = window.requestIdleCallback || function (depois) { depois(); };
  quandoOcioso(function () {
    var manifesto = document.createElement('link');
    manifesto.rel = 'manifest';
    manifesto.href = 'manifest.webmanifest';
    document.head.appendChild(manifesto);
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('service_worker.js').catch(function () {});
  }, { timeout: 2000 });
}

// ---- The program's end, and its failures ----

window.addEventListener('error', function (evento) {
  mostra('erro', evento.message);
});
// The keys go to the program from the start, as to a newly opened window.
window.addEventListener('load', function () { canvas.focus(); });

// Both end the program (glut_fixes.js), after these listeners have said why.
canvas.addEventListener('webglcontextcreationerror', function (evento) {
  mostra('webGLNegado', evento.statusMessage ? ' (' + evento.statusMessage + ')' : '');
});
canvas.addEventListener('webglcontextlost', function () {
  mostra('webGLPerdido');
});

// Browsers do not let a page opened from the disk fetch index.wasm.
if (location.protocol === 'file:') {
  mostra('disco');
} else if (typeof WebGLRenderingContext === 'undefined') {
  mostra('semWebGL');
} else {
  var programa = document.createElement('script');
  programa.src = 'index.js';
  programa.onerror = function () { mostra('semIndexJs'); };
  document.body.appendChild(programa);
}
