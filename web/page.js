// The page around the game: the picture as large as the window allows, the hint and the buttons
// beside it (and the bar's commands below it on a phone held upright), what the loading does, the
// sound's mute, full screen, the kept files' updates, and the game's words for screen readers.
'use strict';

var corvanePage = (function() {
  var byId = function(id) { return document.getElementById(id); };
  var canvas = byId('screen'), stage = byId('stage'), panel = byId('panel'), pad = byId('pad');
  var status = byId('status'), message = byId('message'), again = byId('again'), save = byId('save');
  var spoken = byId('spoken'), keys = byId('keys'), mute = byId('mute'), full = byId('full');
  var update = byId('update');
  var started = false, ended = false, played = false;
  // How long a notice over the picture's foot stays in view.
  var RECORDING_NOTICE_MS = 20000;
  var touch = window.matchMedia('(pointer: coarse)').matches;

  // The panel takes the black beside the picture when it holds the hint, or above it; else only
  // its buttons stay, in the corner. On a touch screen the bar's commands come as large buttons:
  // below a picture as wide as the screen held upright, or beside it held sideways.
  var SIDE_WIDTH = 150;
  var TOP_HEIGHT = 90;
  // Below the picture the commands take the room it leaves, from three rows of 56 px (with the
  // gaps and padding) up to rows a thumb hits easily.
  var PAD_LEAST_HEIGHT = 200, PAD_MOST_HEIGHT = 320;

  // The game's screen, in its own pixels.
  var SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;

  // Device pixels per screen pixel: a whole number where one fits losing little of the room, so
  // that every screen pixel is a square of whole device pixels; else as many as fit, the picture
  // then drawn at the next whole multiple, pixel for pixel, and only that shrunk smoothly to its
  // size: edges stay crisp, and no stroke is wider than another.
  function scaleFor(width, height, ratio) {
    var fits = Math.min(width * ratio / SCREEN_WIDTH, height * ratio / SCREEN_HEIGHT);
    var whole = Math.floor(fits);
    return whole >= 1 && whole >= 0.9 * fits ? whole : fits;
  }

  // The height left to the picture and the panel once the bar's commands have taken theirs.
  function placePad(width, height) {
    var pictureHeight = width * SCREEN_HEIGHT / SCREEN_WIDTH;
    var beside = (width - height * SCREEN_WIDTH / SCREEN_HEIGHT) / 2;
    var upright = touch && height > width && height - pictureHeight >= PAD_LEAST_HEIGHT;
    var sideways = touch && !upright && beside >= SIDE_WIDTH;
    pad.hidden = !upright && !sideways;
    pad.classList.toggle('side', sideways);
    pad.style.width = sideways ? beside + 'px' : '';
    pad.style.height = upright ? Math.min(height - pictureHeight, PAD_MOST_HEIGHT) + 'px' : '';
    var room = upright ? height - pad.offsetHeight : height;
    stage.style.bottom = (height - room) + 'px';
    return room;
  }

  // On a touch screen, which cannot hover to find them, the buttons never lie over the picture:
  // where they would, the picture leaves them a strip along the top, as tall as a finger's
  // button and the panel's padding.
  var STRIP_HEIGHT = 52;
  function fit() {
    layOut(0);
    if (touch && panel.classList.contains('over')) layOut(STRIP_HEIGHT);
    keys.setAttribute('aria-expanded', 'false');
    document.body.classList.remove('fitting');
  }

  function layOut(strip) {
    var width = window.innerWidth, height = placePad(window.innerWidth, window.innerHeight) - strip;
    var ratio = window.devicePixelRatio || 1;
    var scale = scaleFor(width, height, ratio);
    var shownWidth = SCREEN_WIDTH * scale / ratio, shownHeight = SCREEN_HEIGHT * scale / ratio;
    canvas.style.width = shownWidth + 'px';
    canvas.style.height = shownHeight + 'px';
    canvas.classList.toggle('sharp', scale === Math.floor(scale));
    canvas.dataset.multiple = String(Math.ceil(scale));
    window.dispatchEvent(new CustomEvent('corvane-fit'));
    stage.style.top = strip + 'px';
    var side = (width - shownWidth) / 2, top = strip + (height - shownHeight) / 2;
    panel.classList.remove('folded', 'open', 'over', 'titled');
    panel.classList.toggle('strip', strip > 0);
    panel.classList.toggle('side', side >= SIDE_WIDTH);
    panel.style.width = (side >= SIDE_WIDTH ? side : width) + 'px';
    panel.style.height = (side >= SIDE_WIDTH ? height : Math.max(top, 0)) + 'px';
    var fitsHint = (side >= SIDE_WIDTH || top >= TOP_HEIGHT) && panel.scrollHeight <= panel.clientHeight;
    if (!fitsHint) {
      panel.classList.add('folded');
      panel.classList.remove('side');
      panel.style.width = panel.style.height = '';
      // The page's heading stays in sight where it fits beside or above the picture with the
      // buttons.
      panel.classList.add('titled');
      if (side >= SIDE_WIDTH) panel.style.width = side + 'px';
      if (!clearOfPicture(side, top)) {
        panel.classList.remove('titled');
        panel.style.width = '';
      }
    }
    panel.classList.toggle('over', !clearOfPicture(side, top));
  }

  // Whether the panel lies wholly beside or above the picture.
  function clearOfPicture(side, top) {
    var box = panel.getBoundingClientRect();
    return box.width <= side + 0.5 || box.height <= top + 0.5;
  }

  // The line below the picture, shown while it has something to say.
  function say(text) {
    message.textContent = text;
    status.hidden = !text;
  }

  // Loading went wrong, or the game stopped on a fault: what failed, and what the player can do.
  function failed(what) {
    if (ended) return;
    if (started) {
      ended = true;
      status.classList.add('failed');
      say('The game has stopped on a fault (' + what + ') and no longer answers. Play again starts ' +
          'a new game.');
      again.hidden = false;
      again.focus();
      return;
    }
    var remedy = location.protocol === 'file:' ?
        'A page opened as a file cannot load its program: serve the folder (scripts/play-web) and ' +
            'open the address it prints.' :
        'Reload the page; if that fails too, check that corvane.js and corvane.wasm are served ' +
            'beside it.';
    status.classList.add('failed');
    say('The game could not start: ' + what + '. ' + remedy);
  }

  // What the game tells a screen reader (the game decides what and when): each telling replaces
  // the region's words, one paragraph a line, so that the same words told again are read again.
  function told(lines) {
    spoken.textContent = '';
    lines.forEach(function(line) {
      var p = document.createElement('p');
      p.textContent = line;
      spoken.appendChild(p);
    });
  }

  // Mute, shared by every tab of the game: the choice is kept, and another tab's follows it.
  var muted = localStorage.getItem('corvane-muted') === '1';
  function setMuted(on) {
    muted = on;
    mute.setAttribute('aria-pressed', String(muted));
    mute.textContent = muted ? 'Sound on' : 'Mute';
    window.dispatchEvent(new CustomEvent('corvane-mute', {detail: muted}));
  }
  function toggleMute() {
    localStorage.setItem('corvane-muted', muted ? '0' : '1');
    setMuted(!muted);
  }
  window.addEventListener('storage', function(e) {
    if (e.key === 'corvane-muted') setMuted(e.newValue === '1');
  });
  setMuted(muted);

  // Full screen, with Esc kept for the game where the browser can lock the keyboard (the browser
  // then leaves full screen on a held Esc).
  function toggleFull() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen().then(function() {
      if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(['Escape']);
    }).catch(function() {});
  }
  document.addEventListener('fullscreenchange', function() {
    full.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fit();
  });
  full.hidden = byId('full-key').hidden = !document.fullscreenEnabled;

  // A click on one of the page's buttons gives the keys back to the game; a button pressed by
  // key keeps the focus, as buttons do.
  function button(element, action) {
    element.addEventListener('click', function(e) {
      action(e);
      if (e.detail > 0) canvas.focus({preventScroll: true});
    });
  }
  button(mute, toggleMute);
  button(full, toggleFull);
  button(keys, function() {
    keys.setAttribute('aria-expanded', String(panel.classList.toggle('open')));
  });
  // The bar's commands below the picture give the keys the game's own buttons stand for.
  [].forEach.call(pad.querySelectorAll('button'), function(element) {
    button(element, function() {
      canvas.dispatchEvent(new KeyboardEvent('keydown', {
        key: element.dataset.key, code: element.dataset.code, bubbles: true, cancelable: true}));
    });
  });
  // Held in full screen, Esc is the browser's way out: its repeats never reach the game, nor those
  // that come once full screen is left, until it is let go.
  var escapeHeldInFull = false;
  stage.addEventListener('keydown', function(e) {
    if (e.key !== 'Escape') return;
    if (!e.repeat) escapeHeldInFull = !!document.fullscreenElement;
    if (e.repeat && (escapeHeldInFull || document.fullscreenElement)) e.stopPropagation();
  }, true);
  window.addEventListener('keyup', function(e) {
    if (e.key === 'Escape') escapeHeldInFull = false;
  }, true);
  // The page's own keys, kept from the game while it has the focus.
  stage.addEventListener('keydown', function(e) {
    if (e.ctrlKey || e.altKey || e.metaKey || e.repeat) return;
    var action = {m: toggleMute, f: document.fullscreenEnabled && toggleFull}[e.key.toLowerCase()];
    if (!action) return;
    e.preventDefault();
    e.stopPropagation();
    action();
  }, true);

  // The game has the keys from the start, and again once it is clicked or tapped.
  canvas.addEventListener('pointerdown', function() { canvas.focus({preventScroll: true}); });
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

  // Leaving a game in progress loses its purse: the browser asks first.
  ['keydown', 'pointerdown'].forEach(function(name) {
    stage.addEventListener(name, function() { played = started; }, true);
    pad.addEventListener(name, function() { played = started; }, true);
  });
  window.addEventListener('beforeunload', function(e) {
    if (!played || ended) return;
    e.preventDefault();
    e.returnValue = '';
  });

  if (touch) {
    byId('pointing').textContent = 'or tap the buttons on the screen';
    byId('press').textContent = 'tap';
  }
  window.addEventListener('resize', fit);
  // A window moved to a screen of another pixel ratio is fitted again, though its size is the same.
  function watchRatio() {
    window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function() {
      fit();
      watchRatio();
    }, {once: true});
  }
  watchRatio();
  fit();
  canvas.focus({preventScroll: true});

  window.addEventListener('corvane-told', function(e) { told(e.detail.lines); });
  window.addEventListener('corvane-console', function(e) { say(message.textContent + e.detail); });
  window.addEventListener('corvane-ended', function() {
    ended = true;
    say((message.textContent + ' The game has ended.').trim());
    again.hidden = false;
    again.focus();
  });
  again.addEventListener('click', function() { location.reload(); });
  // Any fault of the page's code once the game runs is told, never a picture frozen in silence.
  window.addEventListener('error', function(e) {
    if (started) failed(e.message || 'an error in the page');
  });
  window.addEventListener('unhandledrejection', function(e) {
    if (started) failed(String(e.reason && e.reason.message || e.reason));
  });

  // The page keeps the recording up to a bound; past it the game plays on unrecorded.
  window.addEventListener('corvane-recording-full', function(e) {
    var notice = 'The recording is full (' + Math.round(e.detail / 1048576) + ' MB) and keeps ' +
        'nothing from here on; the game plays on, and what it kept can be saved when the game ends.';
    say(notice);
    setTimeout(function() { if (message.textContent === notice) say(''); }, RECORDING_NOTICE_MS);
  });

  // The run's recording, to replay with corvane-replay or corvane --play.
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

  // A download that brings nothing for this long has stalled (a network that still moves, however
  // slowly, brings some of the program every few seconds): the page says so and offers to try
  // again, until more comes.
  var STALL_MS = 20000;
  var stallTimer = 0;
  function watchForStall() {
    clearTimeout(stallTimer);
    stallTimer = setTimeout(function() {
      if (started || status.classList.contains('failed')) return;
      say('The game\'s download has stalled: nothing has come for ' + STALL_MS / 1000 +
          ' seconds. Check the connection, then try again.');
      again.textContent = 'Try again';
      again.hidden = false;
    }, STALL_MS);
  }
  watchForStall();

  // How much of the program has come, while it comes.
  var loaded = 0, slow = false;
  function loading(bytes, total) {
    if (started || status.classList.contains('failed')) return;
    watchForStall();
    again.hidden = true;
    loaded = bytes;
    var part = total ? ' ' + Math.min(99, Math.floor(100 * bytes / total)) + ' %' : '';
    say((slow ? 'Still loading the game…' : 'Loading the game…') + part);
  }
  setTimeout(function() {
    slow = true;
    loading(loaded, Number(canvas.dataset.codeBytes));
  }, 8000);
  window.addEventListener('corvane-started', function() {
    started = true;
    clearTimeout(stallTimer);
    again.hidden = true;
    again.textContent = 'Play again';
    say('');
    keepFiles();
  });

  // The files kept for offline play, registered only once the game shows, so that keeping them
  // never delays the first picture. A new version kept while the page plays is offered.
  function keepFiles() {
    if (!('serviceWorker' in navigator)) return;
    var hadOne = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (hadOne) update.hidden = false;
      hadOne = true;
    });
    navigator.serviceWorker.register('service-worker.js').then(function(registration) {
      // A tab left open looks for a new version whenever it is shown again.
      document.addEventListener('visibilitychange', function() {
        if (!document.hidden) registration.update().catch(function() {});
      });
    }, function() {});
  }
  button(update, function() { location.reload(); });

  return {failed: failed, loading: loading, muted: function() { return muted; }};
})();

// The compiled program's settings, read by corvane.js as it starts.
var Module = {
  // The program's code, compiled while it downloads; a failure is told on the page.
  instantiateWasm: function(imports, done) {
    var file = document.getElementById('screen').dataset.code;
    var total = Number(document.getElementById('screen').dataset.codeBytes);
    fetch(file).then(function(response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      return new Response(counted(response.body, total), {headers: {'Content-Type': 'application/wasm'}});
    }).then(function(response) {
      return WebAssembly.instantiateStreaming(response, imports);
    }).then(function(result) { done(result.instance, result.module); }, function(error) {
      corvanePage.failed('its program (corvane.wasm) could not be loaded (' + error.message + ')');
    });
    return {};
  },
  onAbort: function(what) {
    corvanePage.failed('its program stopped (' + what + ')');
  },
};

// The bytes of a download as they come, each chunk told to the page's progress line.
function counted(body, total) {
  var reader = body.getReader(), bytes = 0;
  return new ReadableStream({
    pull: function(controller) {
      return reader.read().then(function(chunk) {
        if (chunk.done) return controller.close();
        bytes += chunk.value.byteLength;
        corvanePage.loading(bytes, total);
        controller.enqueue(chunk.value);
      });
    },
  });
}

// The program's script, loaded once the settings above are in place.
(function() {
  var script = document.createElement('script');
  script.src = document.getElementById('screen').dataset.program;
  script.onerror = function() { corvanePage.failed('its program (corvane.js) could not be loaded'); };
  document.body.appendChild(script);
})();
