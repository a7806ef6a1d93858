// The browser's side of the web host: the canvas, the wait for the page's next input event, the
// speaker on Web Audio, the page's console line, what the game tells its screen reader, and the
// run's recording. Linked in with --js-library. Closure may
// rename this file's names, so what the page (page.js) shares with it goes by quoted name.

mergeInto(LibraryManager.library, {
  $Corvane: {
    canvas: null,
    context: null,
    // The picture at the game's own size, which the shown canvas copies at a whole multiple (the
    // page's choice, canvas.dataset.multiple), pixel for pixel.
    source: null,
    multiple: 1,
    image: null,
    wakeUp: null,
    speaker: null,

    canvasElement: function() {
      return document.getElementById('screen');
    },

    // Copies a rectangle of the source onto the shown canvas at its multiple.
    show: function(x, y, width, height) {
      var k = Corvane.multiple;
      Corvane.context.drawImage(Corvane.source.canvas, x, y, width, height, x * k, y * k, width * k,
                                height * k);
    },

    // The shown canvas at the multiple the page asks for, drawn whole again.
    refit: function() {
      var canvas = Corvane.canvas, source = Corvane.source.canvas;
      var k = Math.max(1, Math.round(Number(canvas.dataset['multiple']) || 1));
      if (k === Corvane.multiple && canvas.width === source.width * k) return;
      Corvane.multiple = k;
      canvas.width = source.width * k;
      canvas.height = source.height * k;
      Corvane.context.imageSmoothingEnabled = false;
      Corvane.show(0, 0, source.width, source.height);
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
    var sourceCanvas = document.createElement('canvas');
    var source = sourceCanvas.getContext('2d', {alpha: false});
    if (!context || !source) return 0;
    sourceCanvas.width = width;
    sourceCanvas.height = height;
    Corvane.canvas = canvas;
    Corvane.context = context;
    Corvane.source = source;
    Corvane.multiple = 0;
    Corvane.refit();
    window.addEventListener('corvane-fit', Corvane.refit);
    Corvane.image =
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Corvane.notify('corvane-started', null);
    return 1;
  },

  // Copies the given rectangle of the host's pixels onto the canvas.
  corvane_canvas_put__deps: ['$Corvane'],
  corvane_canvas_put: function(x, y, width, height) {
    Corvane.source.putImageData(Corvane.image, 0, 0, x, y, width, height);
    Corvane.show(x, y, width, height);
  },

  corvane_canvas_close__deps: ['$Corvane'],
  corvane_canvas_close: function() {
    if (!Corvane.context) return;
    window.removeEventListener('corvane-fit', Corvane.refit);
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

  // Sleeps until corvane_wake, or the timeout: the game polls and nothing can change before the
  // next input (or its next picture is due).
  corvane_wait_for_input__deps: ['$Corvane'],
  corvane_wait_for_input: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = timeoutMs >= 0 ? setTimeout(function() {
        Corvane.wakeUp = null;
        wakeUp();
      }, timeoutMs) : null;
      Corvane.wakeUp = function() {
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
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
  // are not heard. When each change sounds is worked out by the host (SpeakerSchedule); this side
  // hands the changes to Web Audio.
  corvane_speaker_open__deps: ['$Corvane'],
  corvane_speaker_open: function(rampMs, level) {
    var speaker = {
      context: null,
      oscillator: null,
      gain: null,
      ramp: rampMs / 1000,
      level: level,
      // The page's mute button: no tone is handed on meanwhile.
      muted: !!(window['corvanePage'] && window['corvanePage']['muted']()),
      // Muted since the host last looked: the tone it thinks sounds was cut off.
      silenced: false,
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
      speaker.silenced = true;
      speaker.context.suspend();
    });
  },

  // The audio clock (s), or -1 while nothing can sound (no key or click yet, or muted); whether
  // the page is hidden, and whether the speaker was silenced since the last look.
  corvane_speaker_clock__deps: ['$Corvane'],
  corvane_speaker_clock: function(hidden, silenced) {
    var s = Corvane.speaker;
    HEAP32[hidden >> 2] = document.hidden ? 1 : 0;
    HEAP32[silenced >> 2] = s.silenced ? 1 : 0;
    s.silenced = false;
    return s.context && !s.muted ? s.context.currentTime : -1;
  },

  // One change, centred on audio time `at`: a tone of `hz` from silence (edge 0), the end of a
  // tone (1), or a tone retuned to `hz` (2), once every change scheduled from `cancelFrom` on
  // (when not negative) is dropped. After `restAfterMs` (when not negative) with no change
  // meanwhile, the audio device rests: an idle page then costs nothing; the next tone wakes it.
  corvane_speaker_change__deps: ['$Corvane'],
  corvane_speaker_change: function(edge, at, hz, restAfterMs, cancelFrom) {
    var s = Corvane.speaker;
    var context = s.context;
    var half = s.ramp / 2;
    var frequency = s.oscillator.frequency, gain = s.gain.gain;
    if (cancelFrom >= 0) {
      frequency.cancelScheduledValues(cancelFrom);
      gain.cancelScheduledValues(cancelFrom);
    }
    if (edge === 0) {
      frequency.setValueAtTime(hz, at - half);
      gain.setValueAtTime(0, at - half);
      gain.linearRampToValueAtTime(s.level, at + half);
    } else if (edge === 1) {
      gain.setValueAtTime(s.level, at - half);
      gain.linearRampToValueAtTime(0, at + half);
    } else {
      frequency.setValueAtTime(hz, at);
    }
    clearTimeout(s.restTimer);
    if (context.state === 'suspended') context.resume();
    if (restAfterMs >= 0) {
      s.restTimer = setTimeout(function() {
        context.suspend();
      }, restAfterMs);
    }
  },

  // The page's game controllers. The Gamepad API tells of no button, so while a controller is
  // connected the page looks at them once a frame (a hidden tab runs no frames) and hands each
  // press on by its index in the standard layout; without one nothing runs. A button held as
  // the page starts looking counts once it is let go and pressed again.
  corvane_pads_listen__deps: ['$Corvane'],
  corvane_pads_listen: function(on) {
    var pads = Corvane.pads;
    if (!pads) {
      pads = Corvane.pads = {on: false, frame: 0, held: {}, look: null};
      pads.look = function() {
        pads.frame = 0;
        if (!pads.on || !navigator.getGamepads) return;
        var found = navigator.getGamepads(), any = false;
        for (var p = 0; p < found.length; ++p) {
          var pad = found[p];
          if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
          any = true;
          var held = pads.held[pad.index] || (pads.held[pad.index] = pad.buttons.map(function(b) {
            return b.pressed;
          }));
          for (var b = 0; b < pad.buttons.length; ++b) {
            if (pad.buttons[b].pressed && !held[b]) _corvane_pad_pressed(b);
            held[b] = pad.buttons[b].pressed;
          }
        }
        if (any) pads.frame = requestAnimationFrame(pads.look);
      };
      window.addEventListener('gamepadconnected', function() {
        if (!pads.frame) pads.look();
      });
      window.addEventListener('gamepaddisconnected', function(e) {
        delete pads.held[e.gamepad.index];
      });
    }
    pads.on = !!on;
    if (pads.on && !pads.frame) pads.look();
  },

  corvane_told__deps: ['$Corvane'],
  corvane_told: function(lines, length, ms) {
    Corvane.notify('corvane-told', {'lines': UTF8ToString(lines, length).split('\n'), 'ms': ms});
  },

  corvane_console_write__deps: ['$Corvane'],
  corvane_console_write: function(text, length) {
    Corvane.notify('corvane-console', UTF8ToString(text, length));
  },

  // The recording, in blocks of the page's own memory, never the game's: at most RecordingLimit
  // bytes (at 60 pointer moves a second, over ten hours of moving the mouse).
  $RecordingLimit: 64 * 1024 * 1024,
  $RecordingBlock: 1024 * 1024,
  corvane_recording_open__deps: ['$Corvane'],
  corvane_recording_open: function() {
    Corvane.recording = {blocks: [], bytes: 0};
  },

  corvane_recording_write__deps: ['$Corvane', '$RecordingLimit', '$RecordingBlock'],
  corvane_recording_write: function(data, length) {
    var r = Corvane.recording;
    if (r.bytes + length > RecordingLimit) return 0;
    var from = HEAPU8.subarray(data, data + length);
    while (from.length) {
      var at = r.bytes % RecordingBlock;
      if (at === 0) r.blocks.push(new Uint8Array(RecordingBlock));
      var part = from.subarray(0, RecordingBlock - at);
      r.blocks[r.blocks.length - 1].set(part, at);
      r.bytes += part.length;
      from = from.subarray(part.length);
    }
    return 1;
  },

  corvane_recording_stopped__deps: ['$Corvane', '$RecordingLimit', '$RecordingBlock'],
  corvane_recording_stopped: function(wholeBytes) {
    var r = Corvane.recording;
    r.bytes = wholeBytes;
    r.blocks.length = Math.ceil(wholeBytes / RecordingBlock);
    Corvane.notify('corvane-recording-full', RecordingLimit);
  },

  corvane_recording_ready__deps: ['$Corvane', '$RecordingBlock'],
  corvane_recording_ready: function() {
    var r = Corvane.recording;
    var parts = r.blocks.map(function(block, i) {
      return block.subarray(0, Math.min(RecordingBlock, r.bytes - i * RecordingBlock));
    });
    Corvane.notify('corvane-recording', URL.createObjectURL(new Blob(parts, {type: 'text/plain'})));
  },

  corvane_game_ended__deps: ['$Corvane'],
  corvane_game_ended: function(code) {
    Corvane.notify('corvane-ended', code);
  },
});
