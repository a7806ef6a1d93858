'use strict';
// The browser version's speaker in Debian's chromium: a bet's chirp after silences short and long
// must be scheduled just ahead of the audio clock, never seconds late after the device has rested.
// Prints the time from a tone handed to Web Audio, and from the key, to its leaving the audio
// output, for the benchmarks.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { after, before, describe, it } = require('node:test');

const { recordAudioCalls, toneAfterKey } = require('./support/audio');
const { serve } = require('./support/server');
const { launchBrowser, WebGame } = require('./support/web_game');

const WEB_DIR = process.env.CORVANE_WEB_DIR;
// Seconds of silence before each bet, each length three times over: shorter and longer than the
// speaker's rest of a second, after which the audio device is let go.
const SILENCES = [0.5, 1.5, 4, 10].flatMap((s) => [s, s, s]);
const MOST_AHEAD_MS = 100;
const BUSY_CHIRPS = 24;
// A change moved up to the audio clock is scheduled its ease (0.5 ms) ahead of it at most.
const MOVED_AHEAD_MS = 0.55;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

describe('the browser version\'s speaker', { timeout: 240000 }, () => {
  let server, browser, game;

  before(async () => {
    assert.ok(WEB_DIR, 'CORVANE_WEB_DIR is set');
    server = await serve(WEB_DIR);
    browser = await launchBrowser();
    game = await WebGame.open(browser, server.url, recordAudioCalls);
    await game.waitForTitle();
    await game.key('Space');  // past the title box, and the speaker may start
    await game.waitFor((screen) => screen.at(300, 160) !== 7, { what: 'the machine' });
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  const bet = () => toneAfterKey(game, '1');

  it('schedules a bet\'s chirp just ahead of the audio clock after any silence', async () => {
    await bet();  // the first tone starts the speaker
    const rows = [];
    for (const silence of SILENCES) {
      await game.page.waitForTimeout(silence * 1000);
      const { first, keyToSoundMs, handOnToSoundMs } = await bet();
      rows.push({ silence, aheadMs: first.ahead * 1000, keyToSoundMs, handOnToSoundMs });
    }
    console.log('silence s, chirp scheduled ahead ms, tone handed on to output ms: ' +
                rows.map((r) => `${r.silence} ${r.aheadMs.toFixed(1)} ${r.handOnToSoundMs.toFixed(1)}`)
                    .join(', '));
    // The key shows its button pressed for 80 ms before the bet chirps: the game's own time.
    const figure = (name) => `median ${median(rows.map((r) => r[name])).toFixed(1)} ms, ` +
                             `largest ${Math.max(...rows.map((r) => r[name])).toFixed(1)} ms`;
    console.log(`web tone handed on to sound: ${figure('handOnToSoundMs')}; key to a bet's chirp ` +
                `(80 ms of it the button): ${figure('keyToSoundMs')}, over ${rows.length} bets`);
    for (const r of rows) {
      assert.ok(r.aheadMs > 0 && r.aheadMs < MOST_AHEAD_MS,
                `after ${r.silence} s silent the chirp is scheduled ${r.aheadMs.toFixed(1)} ms ahead`);
    }
  });

  // The page hands each change on a little after its stamp, later on a busy machine: the lead
  // keeps every change of 24 chirps on two busy cores where its map puts it. One moved up to the
  // audio clock would be scheduled its ease ahead of it, no more.
  it('keeps every change of a chirp in place on busy cores', async () => {
    const busy = [0, 1].map(() => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
    try {
      const from = await game.page.evaluate(() => window.recordedAudioCalls.length);
      for (let n = 0; n < BUSY_CHIRPS; ++n) {
        await game.page.waitForTimeout(300);
        await bet();
      }
      const margins = (await game.page.evaluate((n) => window.recordedAudioCalls.slice(n), from))
          .filter((c) => c.method !== 'cancelScheduledValues').map((c) => c.ahead * 1000);
      const tightest = Math.min(...margins);
      console.log(`web tone on two busy cores: ${margins.length} changes of ${BUSY_CHIRPS} chirps, ` +
                  `the tightest ${tightest.toFixed(1)} ms ahead of the audio clock, median ` +
                  `${median(margins).toFixed(1)} ms`);
      assert.ok(tightest > MOVED_AHEAD_MS, `a change moved: ${tightest.toFixed(2)} ms ahead`);
    } finally {
      for (const child of busy) child.kill();
    }
  });

  it('plays no tone while muted, and plays again once the sound is back on', async () => {
    const calls = () => game.page.evaluate(() => window.recordedAudioCalls.length);
    const purse = async () => (await game.spoken()).filter((w) => w.startsWith('You have ')).pop();
    for (const muted of [true, false]) {
      await game.page.click('#mute');
      assert.equal(await game.page.getAttribute('#mute', 'aria-pressed'), String(muted));
      const before = await calls();
      const told = await purse();
      if (muted) {
        await game.key('1');
        // The bet is made (its purse told) with no tone scheduled.
        await game.page.waitForFunction((told) => window.corvaneHeard
            .filter((words) => words.startsWith('You have ')).pop() !== told, told, { timeout: 20000 });
        assert.equal(await calls(), before, 'no tone while muted');
      } else {
        const { first } = await bet();
        assert.ok(first.ahead * 1000 < MOST_AHEAD_MS, 'the chirp again, in time');
      }
    }
  });
});
