'use strict';
// What the page schedules on Web Audio, read back: every automation call on the speaker's
// oscillator frequency and gain, turned back into tone changes.

// Runs in the page before its own scripts.
function recordAudioCalls() {
  const calls = [];
  const kinds = new WeakMap();
  window.recordedAudioCalls = calls;
  const createOscillator = BaseAudioContext.prototype.createOscillator;
  BaseAudioContext.prototype.createOscillator = function() {
    const node = createOscillator.call(this);
    kinds.set(node.frequency, 'frequency');
    return node;
  };
  const createGain = BaseAudioContext.prototype.createGain;
  BaseAudioContext.prototype.createGain = function() {
    const node = createGain.call(this);
    kinds.set(node.gain, 'gain');
    return node;
  };
  for (const method of ['setValueAtTime', 'linearRampToValueAtTime']) {
    const original = AudioParam.prototype[method];
    AudioParam.prototype[method] = function(value, time) {
      calls.push({ param: kinds.get(this), method, value, time });
      return original.call(this, value, time);
    };
  }
}

// The calls as tone changes { ms, hz } on the audio clock: a gain ramp is a change at its middle
// (on at the frequency last set, or off); a frequency set while the gain is open is a change too.
function toneChanges(calls) {
  const changes = [];
  let on = false, hz = 0, rampFrom = 0;
  for (const call of calls) {
    if (call.param === 'frequency') {
      hz = call.value;
      if (on) changes.push({ ms: call.time * 1000, hz });
    } else if (call.param === 'gain' && call.method === 'setValueAtTime') {
      rampFrom = call.time;
    } else if (call.param === 'gain') {
      on = call.value > 0;
      changes.push({ ms: (rampFrom + call.time) * 500, hz: on ? hz : 0 });
    }
  }
  return changes;
}

// The headless log as the speaker plays it: of the changes at one instant the last counts, and a
// change to what already sounds is none.
function audibleChanges(log) {
  const out = [];
  let sounding = 0;
  log.forEach((change, i) => {
    if (i + 1 < log.length && log[i + 1].ms === change.ms) return;
    if (change.hz === sounding) return;
    sounding = change.hz;
    out.push(change);
  });
  return out;
}

module.exports = { recordAudioCalls, toneChanges, audibleChanges };
