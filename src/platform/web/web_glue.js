// The browser's side of the web host: the canvas, the wait for the page's next input event, the
// speaker on Web Audio, the page's console line, the texts for its screen reader mirror, and the
// run's recording. Linked in with --js-library. Closure may
// rename this file's names, so what the page (page.js) shares with it goes by quoted name.

mergeInto(LibraryManager.library, {
  $Corvane: {
    canvas: null,
    context: null,
    image: null,
    wakeUp: null,
    speaker: null,

    canvasElement: function() {
      return document.getElementById('screen');
    },

    // Tells the page (page.js) what happened, when it listens.
    notify: function(name, detail) {
      window.dispatchEvent(new CustomEvent(name, {detail: detail}));
    },
  },

  // The canvas, and an ImageData over the host's RGBA pixels in the module's memory (which never
  // grows, so the view stays valid). Returns 0 when the page has no canvas to draw on.
  corvane_canvas_open__deps: ['$Corvane'],
  corvane_canvas_open: function(pixels, width, height) {
    var canvas = Corvane.canvasElement();
    var context = canvas && canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    canvas.width = width;
    canvas.height = height;
    Corvane.canvas = canvas;
    Corvane.context = context;
    Corvane.image =
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Corvane.notify('corvane-started', null);
    return 1;
  },

  // Copies the given rectangle of the host's pixels onto the canvas.
  corvane_canvas_put__deps: ['$Corvane'],
  corvane_canvas_put: function(x, y, width, height) {
    Corvane.context.putImageData(Corvane.image, 0, 0, x, y, width, height);
  },

  corvane_canvas_close__deps: ['$Corvane'],
  corvane_canvas_close: function() {
    if (!Corvane.context) return;
    Corvane.context.fillStyle = '#000';
    Corvane.context.fillRect(0, 0, Corvane.canvas.width, Corvane.canvas.height);
    Corvane.context = null;
  },

  // A point of the page (client pixels) in screen pixels of the canvas; true when it lies on it.
  corvane_canvas_point__deps: ['$Corvane'],
  corvane_canvas_point: function(clientX, clientY, width, height, x, y) {
    var rect = Corvane.canvas.getBoundingClientRect();
    var px = Math.floor((clientX - rect.left) * width / rect.width);
    var py = Math.floor((clientY - rect.top) * height / rect.height);
    HEAP32[x >> 2] = px;
    HEAP32[y >> 2] = py;
    return px >= 0 && py >= 0 && px < width && py < height;
  },

  // Sleeps until corvane_wake: the game polls and nothing can change before the next input.
  corvane_wait_for_input__deps: ['$Corvane'],
  corvane_wait_for_input: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Corvane.wakeUp = wakeUp;
    });
  },

  // Called from the input callbacks, inside compiled code: the game resumes once they return.
  corvane_wake__deps: ['$Corvane'],
  corvane_wake: function() {
    var wakeUp = Corvane.wakeUp;
    if (!wakeUp) return;
    Corvane.wakeUp = null;
    queueMicrotask(function() {
      wakeUp();
    });
  },

  // The speaker: a square-wave oscillator through a gain that opens and closes. Browsers allow
  // sound only after a key or a click (a tap makes one), so the first of them starts it; tones before then
  // are not heard.
  corvane_speaker_open__deps: ['$Corvane'],
  corvane_speaker_open: function(leadMs, rampMs, restMs, level) {
    var speaker = {
      context: null,
      oscillator: null,
      gain: null,
      lead: leadMs / 1000,  // the least time ahead a change is scheduled
      ramp: rampMs / 1000,
      rest: restMs,
      level: level,
      // The page's mute button: no tone is handed on meanwhile.
      muted: !!(window['corvanePage'] && window['corvanePage']['muted']()),
      // Page time (ms) and audio time (s) of one instant: the map from game times to audio times,
      // and how far ahead of its stamp a change sounds on it.
      anchorPage: 0,
      anchorAudio: 0,
      latency: leadMs / 1000,
      // The latest that the page has handed on a change after its stamp (ms), fading slowly. A
      // page just started (its program still compiling, its first pictures going up) is as late
      // as one lead before it has shown anything, so the first tones sound two leads behind.
      lateness: leadMs,
      longest: 4 * leadMs / 1000,
      // Beyond this the two clocks no longer agree on the map (the audio clock stood still).
      drift: 2 * leadMs / 1000,
      // A hidden page's timers fire about once a second, so a tone's end is stamped that late:
      // there the map sounds every change this long after its stamp, and each tone keeps its
      // length (nobody sees the picture it then trails).
      hiddenLatency: 1.5,
      hidden: false,  // whether the map was set for a hidden page
      hz: 0,
      lastStamp: -Infinity,  // page time of the latest change's stamp
      restTimer: 0,
    };
    Corvane.speaker = speaker;
    var inputs = ['keydown', 'mousedown'];
    var start = function() {
      inputs.forEach(function(name) { window.removeEventListener(name, start, true); });
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      var context = new AudioContext({latencyHint: 'interactive'});
      var oscillator = context.createOscillator();
      var gain = context.createGain();
      oscillator.type = 'square';
      gain.gain.value = 0;
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.start();
      speaker.context = context;
      speaker.oscillator = oscillator;
      speaker.gain = gain;
      // Muted from the start: the device rests until the sound is on again.
      if (speaker.muted) context.suspend();
      // A resting device wakes at the player's input already, while the game works out its answer.
      inputs.forEach(function(name) {
        window.addEventListener(name, function() {
          if (context.state === 'suspended' && !speaker.muted) context.resume();
        }, true);
      });
    };
    inputs.forEach(function(name) { window.addEventListener(name, start, true); });
    window.addEventListener('corvane-mute', function(e) {
      speaker.muted = e.detail;
      if (!speaker.muted || !speaker.context) return;
      var gain = speaker.gain.gain;
      gain.cancelScheduledValues(0);
      gain.setValueAtTime(0, speaker.context.currentTime);
      speaker.hz = 0;
      speaker.context.suspend();
    });
  },

  // One change of the tone timeline: from page time `atMs` (ms, performance.now()'s clock) the
  // speaker sounds `hz`, 0 for off. Changes come in order, one per instant. Within a run of tones
  // each sounds a fixed latency after the game stamped it, so a tone keeps its exact length however
  // the page's timers wander. The map is set afresh where a tone starts after a rest (the audio
  // clock stands still while the device rests), or where it would sound late or too far ahead;
  // its latency is then what the page's timers have lately needed, and no less than the lead.
  corvane_speaker_change__deps: ['$Corvane'],
  corvane_speaker_change: function(atMs, hz) {
    var s = Corvane.speaker;
    if (!s || !s.context || s.muted) return;
    var context = s.context;
    var now = context.currentTime;
    var page = performance.now();
    var hidden = document.hidden;
    if (!hidden) s.lateness = Math.max(page - atMs, s.lateness * 0.99);
    var at = s.anchorAudio + (atMs - s.anchorPage) / 1000 + s.latency;
    // The time passed since the map was set, by each clock.
    var drifted = Math.abs((page - s.anchorPage) / 1000 - (now - s.anchorAudio)) > s.drift;
    if (s.hz === 0 &&
        (atMs - s.lastStamp >= s.rest || drifted || at < now + s.ramp || hidden !== s.hidden)) {
      s.anchorPage = page;
      s.anchorAudio = now;
      s.hidden = hidden;
      s.latency = hidden ? s.hiddenLatency : Math.min(s.lead + s.lateness / 1000, s.longest);
      at = now + (atMs - page) / 1000 + s.latency;
    }
    at = Math.max(at, now + s.ramp);
    var half = s.ramp / 2;
    var frequency = s.oscillator.frequency, gain = s.gain.gain;
    if (s.hz === 0) {
      frequency.setValueAtTime(hz, at - half);
      gain.setValueAtTime(0, at - half);
      gain.linearRampToValueAtTime(s.level, at + half);
    } else if (hz === 0) {
      gain.setValueAtTime(s.level, at - half);
      gain.linearRampToValueAtTime(0, at + half);
    } else {
      frequency.setValueAtTime(hz, at);
    }
    s.hz = hz;
    s.lastStamp = atMs;
    // A silent speaker lets the audio device rest (an idle page then costs nothing); the next tone
    // wakes it.
    clearTimeout(s.restTimer);
    if (context.state === 'suspended') context.resume();
    if (hz === 0) {
      s.restTimer = setTimeout(function() {
        if (s.hz === 0) context.suspend();
      }, (at - now) * 1000 + s.rest);
    }
  },

  corvane_text_drawn__deps: ['$Corvane'],
  corvane_text_drawn: function(x, y, text, length) {
    Corvane.notify('corvane-text', {'x': x, 'y': y, 'text': UTF8ToString(text, length)});
  },

  corvane_console_write__deps: ['$Corvane'],
  corvane_console_write: function(text, length) {
    Corvane.notify('corvane-console', UTF8ToString(text, length));
  },

  corvane_recording_ready__deps: ['$Corvane'],
  corvane_recording_ready: function(text, length) {
    var file = new Blob([HEAPU8.slice(text, text + length)], {type: 'text/plain'});
    Corvane.notify('corvane-recording', URL.createObjectURL(file));
  },

  corvane_game_ended__deps: ['$Corvane'],
  corvane_game_ended: function(code) {
    Corvane.notify('corvane-ended', code);
  },
});
