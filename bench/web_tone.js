'use strict';
// A tone's way from a key to the audio output in chromium: the game's bet chirp, and beside it a
// bare page that starts a Web Audio oscillator on the same key at once, both measured by their
// audio context's output timestamp in the same browser, key for key.

const path = require('node:path');

const { recordAudioCalls, toneAfterKey } = require(path.join(__dirname, '..', 'tests', 'web', 'support', 'audio'));

const KEYS = 12;
const GAP_MS = 500;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the bare page: each key opens a square wave's gain at the audio clock's present for 50 ms.
function bareOscillator() {
  window.keyTimes = [];
  window.bareStarts = [];
  window.addEventListener('keydown', (e) => {
    window.keyTimes.push(e.timeStamp);
    if (!window.bare) {
      const context = new AudioContext({ latencyHint: 'interactive' });
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'square';
      gain.gain.value = 0;
      oscillator.connect(gain).connect(context.destination);
      oscillator.start();
      window.bare = { context, gain };
    }
    const { context, gain } = window.bare;
    const at = context.currentTime;
    gain.gain.setValueAtTime(0.2, at);
    gain.gain.setValueAtTime(0, at + 0.05);
    window.bareStarts.push(at);
  }, true);
}

// Presses a key on the bare page; the time from it to the oscillator's sound leaving the output.
async function bareKey(page) {
  await page.keyboard.press('1');
  await page.waitForFunction(() => window.bare &&
      window.bare.context.getOutputTimestamp().contextTime > window.bareStarts[window.bareStarts.length - 1]);
  return page.evaluate(() => {
    const stamp = window.bare.context.getOutputTimestamp();
    const at = window.bareStarts[window.bareStarts.length - 1];
    return stamp.performanceTime + (at - stamp.contextTime) * 1000 - window.keyTimes[window.keyTimes.length - 1];
  });
}

// { game, bare, keys }: the median milliseconds from key to output of each.
async function keyToOutput(browser, url, WebGame) {
  const game = await WebGame.open(browser, url, recordAudioCalls);
  const bare = await (await browser.newContext()).newPage();
  try {
    await bare.goto('about:blank');
    await bare.evaluate(bareOscillator);
    await game.waitForTitle();
    await game.key('Space');  // past the title box
    await game.waitToHear('You have 5000 in hand.');
    await toneAfterKey(game, '1');  // the first tone starts each one's audio
    await bareKey(bare);
    const times = { game: [], bare: [] };
    for (let n = 0; n < KEYS; ++n) {
      await game.page.waitForTimeout(GAP_MS);
      times.game.push((await toneAfterKey(game, '1')).keyToSoundMs);
      await bare.waitForTimeout(GAP_MS);
      times.bare.push(await bareKey(bare));
    }
    return { game: median(times.game), bare: median(times.bare), keys: KEYS };
  } finally {
    await bare.context().close();
    await game.page.context().close();
  }
}

module.exports = { keyToOutput };
