'use strict';
// What the page schedules on Web Audio, read back: every automation call on the speaker's
// oscillator frequency and gain, with how far ahead of the audio clock it was made, and every
// cancellation, turned back into the tone changes that stand.

// Runs in the page before its own scripts: the calls in window.recordedAudioCalls, and the times
// of the keys pressed in window.keyTimes.
function recordAudioCalls() {
  window.keyTimes = [];
  window.addEventListener('keydown', (e) => window.keyTimes.push(e.timeStamp), true);
  const calls = [];
  const kinds = new WeakMap();
  const contexts = new WeakMap();
  window.recordedAudioCalls = calls;
  const createOscillator = BaseAudioContext.prototype.createOscillator;
  BaseAudioContext.prototype.createOscillator = function() {
    const node = createOscillator.call(this);
    window.recordedAudioContext = this;
    kinds.set(node.frequency, 'frequency');
    contexts.set(node.frequency, this);
    return node;
  };
  const createGain = BaseAudioContext.prototype.createGain;
  BaseAudioContext.prototype.createGain = function() {
    const node = createGain.call(this);
    kinds.set(node.gain, 'gain');
    contexts.set(node.gain, this);
    return node;
  };
  for (const method of ['setValueAtTime', 'linearRampToValueAtTime']) {
    const original = AudioParam.prototype[method];
    AudioParam.prototype[method] = function(value, time) {
      const ahead = time - contexts.get(this).currentTime;
      calls.push({ param: kinds.get(this), method, value, time, ahead, page: performance.now() });
      return original.call(this, value, time);
    };
  }
  const cancel = AudioParam.prototype.cancelScheduledValues;
  AudioParam.prototype.cancelScheduledValues = function(time) {
    calls.push({ param: kinds.get(this), method: 'cancelScheduledValues', time, page: performance.now() });
    return cancel.call(this, time);
  };
}

// The calls that stand: each cancelScheduledValues drops the calls on its parameter made before
// it at its time or later, as Web Audio does.
function standingCalls(calls) {
  const standing = [];
  for (const call of calls) {
    if (call.method !== 'cancelScheduledValues') {
      standing.push(call);
      continue;
    }
    for (let i = standing.length - 1; i >= 0; --i) {
      if (standing[i].param === call.param && standing[i].time >= call.time) standing.splice(i, 1);
    }
  }
  return standing;
}

// The calls as tone changes { ms, hz, ahead } on the audio clock: a gain ramp is a change at its
// middle (on at the frequency last set, or off); a frequency set while the gain is open is a change
// too. `ahead`: seconds between the call and the audio clock's time when it was made.
function toneChanges(calls) {
  const changes = [];
  let on = false, hz = 0, rampFrom = null;
  for (const call of standingCalls(calls)) {
    if (call.param === 'frequency') {
      hz = call.value;
      if (on) changes.push({ ms: call.time * 1000, hz, ahead: call.ahead });
    } else if (call.param === 'gain' && call.method === 'setValueAtTime') {
      rampFrom = call;
    } else if (call.param === 'gain') {
      on = call.value > 0;
      changes.push({ ms: (rampFrom.time + call.time) * 500, hz: on ? hz : 0, ahead: rampFrom.ahead });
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

// Presses `key` in the game (a WebGame opened with recordAudioCalls); once the tone it starts has
// been scheduled up to its end, returns its first change and the times from the key and from its
// hand-over to Web Audio to its leaving the output, on the page's clock.
async function toneAfterKey(game, key) {
  const before = await game.page.evaluate(() => window.recordedAudioCalls.length);
  await game.key(key);
  await game.page.waitForFunction((n) => window.recordedAudioCalls.slice(n).some((c) =>
    c.param === 'gain' && c.method === 'linearRampToValueAtTime' && c.value === 0), before, { timeout: 20000 });
  const { calls, pressed, stamp } = await game.page.evaluate((n) => ({
    calls: window.recordedAudioCalls.slice(n),
    pressed: window.keyTimes[window.keyTimes.length - 1],
    // The sample leaving the output now, on both clocks.
    stamp: window.recordedAudioContext.getOutputTimestamp(),
  }), before);
  const first = toneChanges(calls)[0];
  const outputAt = stamp.performanceTime + first.ms - stamp.contextTime * 1000;
  const handedOn = calls.find((c) => c.param === 'gain').page;
  return { first, keyToSoundMs: outputAt - pressed, handOnToSoundMs: outputAt - handedOn };
}

module.exports = { recordAudioCalls, toneChanges, audibleChanges, toneAfterKey };
