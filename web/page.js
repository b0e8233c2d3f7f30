// The page's side of the game, put before the generated script (--pre-js):
// the command line, the home folder kept in the browser's IndexedDB, the
// loading bar, the canvas scaled to the window, downloads and dropped demos.
// The game calls Module.kbStoreHome, kbOfferDownload and kbGameEnded.

var KB_HOME = '/home/klatsboy';
var KB_STORE_EVERY_MS = 5000;  // catches recordings written as a match goes

Module.arguments = ['--basedir', '/baseru', '--homedir', KB_HOME];

function kbElement(id) { return document.getElementById(id); }

function kbNote(text) { kbElement('note').textContent = text; }

// The home folder comes back from IndexedDB before main runs.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdirTree(KB_HOME);
  FS.mount(IDBFS, {}, KB_HOME);
  addRunDependency('kb-home');
  FS.syncfs(true, function (error) {
    if (error) console.warn('klatsboy: the stored files could not be read: ' + error);
    removeRunDependency('kb-home');
  });
});

// One store at a time; a request during one is served once it ends.
var kbStoring = false, kbStoreAgain = false;
Module.kbStoreHome = function () {
  if (kbStoring) { kbStoreAgain = true; return; }
  kbStoring = true;
  FS.syncfs(false, function (error) {
    if (error) console.warn('klatsboy: the files could not be stored: ' + error);
    kbStoring = false;
    if (kbStoreAgain) { kbStoreAgain = false; Module.kbStoreHome(); }
  });
};

Module.kbOfferDownload = function (path) {
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
  link.download = path.split('/').pop();
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
};

Module.kbGameEnded = function () {
  kbNote('Игра закрыта. Обновите страницу, чтобы начать снова.');
};

// The pointer lock that a match asks for may be refused (the page lost
// focus, a browser without it): the pointer is then only hidden, and a
// click on the game asks again.  A refusal is no error of the page's.
(function () {
  var request = HTMLCanvasElement.prototype.requestPointerLock;
  HTMLCanvasElement.prototype.requestPointerLock = function () {
    var asked = request.apply(this, arguments);
    if (asked && asked.catch) {
      asked.catch(function () { kbNote('Щёлкните по игре, чтобы мышь вела игрока 2'); });
    }
    return asked;
  };
})();

// "Downloading data... (12/34)" from the loader: the bar; "" when done.
Module.setStatus = function (text) {
  var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
  if (parts) kbElement('progress').value = parts[1] / parts[2];
  kbElement('loading').style.display = text ? '' : 'none';
};

Module.printErr = function (text) { console.error(text); };

// The largest size of the game's 4:3 that fits above the line of controls.
function kbFitCanvas() {
  var stage = kbElement('stage');
  var scale = Math.min(stage.clientWidth / 640, stage.clientHeight / 480);
  var canvas = kbElement('canvas');
  canvas.style.setProperty('width', Math.floor(640 * scale) + 'px', 'important');
  canvas.style.setProperty('height', Math.floor(480 * scale) + 'px', 'important');
}

function kbDemoFolder() { return KB_HOME + '/demos'; }

function kbListRecordings() {
  var select = kbElement('recordings');
  var chosen = select.value;
  select.innerHTML = '';
  var names = [];
  try {
    names = FS.readdir(kbDemoFolder()).filter(function (n) { return /\.kdm$/i.test(n); }).sort();
  } catch (e) { /* no demos written yet */ }
  names.forEach(function (name) { select.add(new Option(name, name, false, name === chosen)); });
  kbElement('download').disabled = names.length === 0;
}

// A demo dropped on the page goes into the home folder's demos and plays.
function kbPlayDroppedDemo(file) {
  if (!/\.kdm$/i.test(file.name) || /[\/\\]/.test(file.name)) {
    kbNote('Это не демо: нужен файл .kdm');
    return;
  }
  file.arrayBuffer().then(function (bytes) {
    FS.mkdirTree(kbDemoFolder());
    FS.writeFile(kbDemoFolder() + '/' + file.name, new Uint8Array(bytes));
    Module.kbStoreHome();
    kbListRecordings();
    var started = Module.ccall('kb_play_demo', 'number', ['string'], [file.name]);
    kbNote(started ? 'Демо ' + file.name : 'Демо сохранено; выйдите в меню, чтобы посмотреть');
    kbElement('canvas').focus();
  });
}

window.addEventListener('load', function () {
  kbFitCanvas();
  window.addEventListener('resize', kbFitCanvas);
  kbElement('fullscreen').onclick = function () {
    document.documentElement.requestFullscreen().then(kbFitCanvas, function () {});
  };
  kbElement('recordings').onfocus = kbListRecordings;
  kbElement('recordings').onmousedown = kbListRecordings;
  kbElement('download').onclick = function () {
    var name = kbElement('recordings').value;
    if (name) Module.kbOfferDownload(kbDemoFolder() + '/' + name);
  };
  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('dragging');
    if (e.dataTransfer.files.length) kbPlayDroppedDemo(e.dataTransfer.files[0]);
  });
  // The page may be closed at any moment: what changed is written and stored.
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module.ccall('kb_save_now', null, [], []);
  });
});

Module.postRun = (Module.postRun || []).concat(function () {
  kbListRecordings();
  setInterval(Module.kbStoreHome, KB_STORE_EVERY_MS);
});
