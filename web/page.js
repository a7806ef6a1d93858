// The page around the game: the picture as large as the window allows, the hint and the buttons
// beside it, what the loading does, the sound's mute, and the game's words for screen readers.
'use strict';

var corvanePage = (function() {
  var canvas = document.getElementById('screen');
  var panel = document.getElementById('panel');
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var again = document.getElementById('again');
  var spoken = document.getElementById('spoken');
  var keys = document.getElementById('keys');
  var mute = document.getElementById('mute');
  var full = document.getElementById('full');
  var started = false;

  // The panel takes the black beside the picture when it holds the hint, or above it; else only
  // its buttons stay, in the corner.
  var SIDE_WIDTH = 150;
  var TOP_HEIGHT = 90;

  // Device pixels per screen pixel: as many as fit. From two up a scale that is not whole still
  // looks sharp with nearest-neighbour sampling; below that a whole scale is kept where it loses
  // little, and the rest is smoothed.
  function scaleFor(width, height, ratio) {
    var fits = Math.min(width * ratio / canvas.width, height * ratio / canvas.height);
    var whole = Math.floor(fits);
    if (fits >= 2 || whole === 0 || whole < 0.9 * fits) return fits;
    return whole;
  }

  function fit() {
    var width = window.innerWidth, height = window.innerHeight;
    var ratio = window.devicePixelRatio || 1;
    var scale = scaleFor(width, height, ratio);
    var shownWidth = canvas.width * scale / ratio, shownHeight = canvas.height * scale / ratio;
    canvas.style.width = shownWidth + 'px';
    canvas.style.height = shownHeight + 'px';
    canvas.classList.toggle('sharp', scale >= 2 || scale === Math.floor(scale));
    var side = (width - shownWidth) / 2, top = (height - shownHeight) / 2;
    panel.classList.remove('folded', 'open', 'over');
    panel.classList.toggle('side', side >= SIDE_WIDTH);
    panel.style.width = (side >= SIDE_WIDTH ? side : width) + 'px';
    panel.style.height = (side >= SIDE_WIDTH ? height : Math.max(top, 0)) + 'px';
    var fitsHint = (side >= SIDE_WIDTH || top >= TOP_HEIGHT) && panel.scrollHeight <= panel.clientHeight;
    if (!fitsHint) {
      panel.classList.add('folded');
      panel.classList.remove('side');
      panel.style.width = panel.style.height = '';
    }
    var box = panel.getBoundingClientRect();
    panel.classList.toggle('over', box.width > side + 0.5 && box.height > top + 0.5);
    keys.setAttribute('aria-expanded', 'false');
  }

  // The line below the picture, shown while it has something to say.
  function say(text) {
    message.textContent = text;
    status.hidden = !text;
  }

  // Loading went wrong: what failed, and what the player can do.
  function failed(what) {
    if (started) return;
    var remedy = location.protocol === 'file:' ?
        'A page opened as a file cannot load its program: serve the folder (scripts/play-web) and ' +
            'open the address it prints.' :
        'Reload the page; if that fails too, check that corvane.js and corvane.wasm are served ' +
            'beside it.';
    status.classList.add('failed');
    say('The game could not start: ' + what + '. ' + remedy);
  }

  // The game's words as it draws them, by their place on the screen: the message line, a dialog's
  // question, and the purse, whose pieces are redrawn one by one (a text drawn again elsewhere on
  // its row has moved). Each line is told once it has changed and the drawing has paused, so a
  // count of winnings is told at its end.
  var MIRRORED_ROWS = {298: {line: 'message'}, 200: {line: 'question', x: 230},
                       230: {line: 'question', x: 230}, 350: {line: 'purse', pieces: true}};
  var QUIET_MS = 400;
  var shown = {};    // line: [{x, y, text}] as on the screen
  var redrawn = {};  // lines drawn since the last telling
  var told = {};
  var telling = 0;
  function textDrawn(x, y, text) {
    var row = MIRRORED_ROWS[y];
    if (!row || (row.x !== undefined && row.x !== x)) return;
    var pieces = shown[row.line] || [];
    if (!row.pieces && !redrawn[row.line]) pieces = [];
    shown[row.line] = pieces.filter(function(p) {
      return p.y !== y || (p.x !== x && p.text !== text);
    }).concat([{x: x, y: y, text: text}]);
    redrawn[row.line] = true;
    clearTimeout(telling);
    telling = setTimeout(tell, QUIET_MS);
  }
  function tell() {
    ['message', 'question', 'purse'].filter(function(line) { return redrawn[line]; })
        .forEach(function(line) {
          var words = shown[line].sort(function(a, b) { return a.y - b.y || a.x - b.x; })
                          .map(function(p) { return p.text; }).join(' ').replace(/\s+/g, ' ').trim();
          if (words && words !== told[line]) {
            var p = document.createElement('p');
            p.textContent = words;
            spoken.appendChild(p);
            while (spoken.childNodes.length > 6) spoken.removeChild(spoken.firstChild);
          }
          told[line] = words;
        });
    redrawn = {};
  }

  var muted = localStorage.getItem('corvane-muted') === '1';
  function showMute() {
    mute.setAttribute('aria-pressed', String(muted));
    mute.textContent = muted ? 'Sound on' : 'Mute';
  }
  mute.addEventListener('click', function() {
    muted = !muted;
    localStorage.setItem('corvane-muted', muted ? '1' : '0');
    showMute();
    window.dispatchEvent(new CustomEvent('corvane-mute', {detail: muted}));
    mute.blur();
  });
  showMute();

  full.hidden = !document.fullscreenEnabled;
  full.addEventListener('click', function() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  });
  keys.addEventListener('click', function() {
    var open = panel.classList.toggle('open');
    keys.setAttribute('aria-expanded', String(open));
  });
  // The page's buttons keep no focus, or a Space meant as a pull would press them again.
  [keys, mute, full].forEach(function(button) {
    button.addEventListener('mouseup', function() { button.blur(); });
  });

  if (window.matchMedia('(pointer: coarse)').matches) {
    document.getElementById('pointing').textContent = 'or tap the buttons on the screen';
    document.getElementById('press').textContent = 'tap';
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  window.addEventListener('corvane-text', function(e) { textDrawn(e.detail.x, e.detail.y, e.detail.text); });
  window.addEventListener('corvane-console', function(e) { say(message.textContent + e.detail); });
  window.addEventListener('corvane-ended', function() {
    say(message.textContent + 'The game has ended.');
    again.hidden = false;
    again.focus();
  });
  again.addEventListener('click', function() { location.reload(); });

  // The run's recording, to replay with corvane-replay or corvane --play.
  var save = document.getElementById('save');
  window.addEventListener('corvane-recording', function(e) {
    save.hidden = false;
    status.hidden = false;
    save.onclick = function() {
      var link = document.createElement('a');
      link.href = e.detail;
      link.download = 'corvane-recording.txt';
      link.click();
    };
  });

  var slow = setTimeout(function() {
    if (!status.classList.contains('failed')) say('Still loading the game…');
  }, 8000);
  window.addEventListener('corvane-started', function() {
    started = true;
    clearTimeout(slow);
    say('');
    // Only now, so that keeping its files for offline play never delays the first picture.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js');
  });

  return {failed: failed, muted: function() { return muted; }};
})();

// The compiled program's settings, read by corvane.js as it starts.
var Module = {
  // The program's code, compiled while it downloads; a failure is told on the page.
  instantiateWasm: function(imports, done) {
    var file = 'corvane.wasm';
    fetch(file).then(function(response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      if (response.headers.get('Content-Type') === 'application/wasm') {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      return response.arrayBuffer().then(function(code) { return WebAssembly.instantiate(code, imports); });
    }).then(function(result) { done(result.instance, result.module); }, function(error) {
      corvanePage.failed('its program (' + file + ') could not be loaded (' + error.message + ')');
    });
    return {};
  },
  onAbort: function(what) {
    corvanePage.failed('its program stopped (' + what + ')');
  },
};
