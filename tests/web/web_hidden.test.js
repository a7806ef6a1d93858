'use strict';
// The browser version in a tab put behind another (hidden: the browser throttles its timers). The
// game may slow down there, but each tone it plays keeps its length: the pull's ticks stay 100 ms.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');

const { recordAudioCalls, toneChanges } = require('./support/audio');
const { recordSpoken, titleBoxShown } = require('./support/page_watch');
const { serve } = require('./support/server');
const { TabBrowser } = require('./support/tabs');

const WEB_DIR = process.env.CORVANE_WEB_DIR;
const TICK_HZ = 500;
const TICK_MS = 100;
// Ticks to hear while hidden, each at least a throttled second apart.
const HIDDEN_TICKS = 6;

const heard = (words) => `window.corvaneHeard.includes(${JSON.stringify(words)})`;
const ticksScheduled = (from) => `window.recordedAudioCalls.slice(${from}).filter((c) => c.param === 'frequency' && c.value === ${TICK_HZ}).length`;

describe('the browser version in a hidden tab', { timeout: 300000 }, () => {
  let server, browser;

  before(async () => {
    assert.ok(WEB_DIR, 'CORVANE_WEB_DIR is set');
    server = await serve(WEB_DIR);
    browser = await TabBrowser.launch();
  });

  after(async () => {
    try {
      if (browser) await browser.close();
    } finally {
      if (server) server.close();
    }
  });

  // The tab is hidden before the pull, then shown again in the middle of it: the ticks played
  // while the page's timers were throttled and those after it keep their 100 ms; those the
  // hidden page scheduled to sound after its return are dropped, never heard over the new ones.
  it('keeps every tick of a pull 100 ms long', async () => {
    const game = await browser.open(server.url, recordAudioCalls, recordSpoken);
    await game.waitFor(`(${titleBoxShown})()`, { what: 'the title box' });
    await game.press(' ', 'Space', 32);
    await game.waitFor(heard('You have 5000 in hand.'), { what: 'the machine' });
    await game.press('1', 'Digit1', 49);
    await game.waitFor(heard('1 coin(s) inserted'), { what: 'the bet' });
    const from = await game.evaluate('window.recordedAudioCalls.length');
    await browser.open('about:blank');
    await game.waitFor('document.hidden', { what: 'the game\'s tab hidden' });
    await game.press(' ', 'Space', 32);
    await game.waitFor(`${ticksScheduled(from)} >= ${HIDDEN_TICKS}`,
                       { what: `${HIDDEN_TICKS} ticks in the hidden tab`, timeout: 120000 });
    assert.equal(await game.evaluate('document.hidden'), true, 'still hidden');
    await game.bringToFront();
    await game.waitFor(`!document.hidden && ${ticksScheduled(from)} === 25`, { what: 'the spin', timeout: 60000 });
    await game.waitFor(`window.corvaneHeard.some((words) => words.startsWith('Win '))`,
                       { what: 'the spin\'s end', timeout: 60000 });
    const calls = await game.evaluate(`window.recordedAudioCalls.slice(${from})`);
    // As they sound: in the order of the audio clock, those the return made stale dropped.
    const changes = toneChanges(calls).sort((a, b) => a.ms - b.ms);
    const ticks = changes.flatMap((c, i) => (c.hz === TICK_HZ ? [changes[i + 1].ms - c.ms] : []));
    const cancelled = calls.filter((c) => c.method === 'cancelScheduledValues').length;
    console.log(`web hidden return: ${ticks.length} of 25 ticks heard (${cancelled / 2} return's ` +
                `cancellation), largest ${Math.max(...ticks).toFixed(2)} ms, smallest ` +
                `${Math.min(...ticks).toFixed(2)} ms; ${ticks.map((ms) => ms.toFixed(1)).join(', ')}`);
    assert.ok(ticks.length >= HIDDEN_TICKS, `${ticks.length} ticks heard`);
    for (const [i, ms] of ticks.entries()) assert.ok(Math.abs(ms - TICK_MS) < 0.5, `tick ${i + 1}: ${ms} ms`);
  });
});
