'use strict';
// The browser version over a long session: a million pointer moves and more, with bets between
// them, as hours of play give. The run's recording lives in the page's keeping, so the game's
// fixed memory never fills; the game answers throughout and its heap stays where it was.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { describe, it } = require('node:test');

const { servedBrowser } = require('./support/suite');
const { WebGame } = require('./support/web_game');

const MOVES_PER_ROUND = 100000;
const MILLION = 1000000;
// The page keeps 64 MB of recording, some 2.4 million moves: a bound on the rounds played.
const MOST_ROUNDS = 40;
const VIEWPORT = { width: 1280, height: 960 };

// In the page: `count` pointer moves over the canvas through the page's own input path, handed on
// in batches with the page's turn between them (as the browser hands on a moving mouse's events).
async function movePointer(count) {
  const canvas = document.getElementById('screen');
  const r = canvas.getBoundingClientRect();
  const BATCH = 2000;
  for (let i = 0; i < count; i += BATCH) {
    for (let j = i; j < Math.min(count, i + BATCH); ++j) {
      canvas.dispatchEvent(new MouseEvent('mousemove', {
        bubbles: true, clientX: r.left + (j * 7) % r.width, clientY: r.top + (j * 13) % r.height }));
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
}

const heapTop = (game) => game.page.evaluate(() => Module._corvane_heap_top());
const mb = (bytes) => (bytes / 1048576).toFixed(2);

describe('the browser version over a long session', { timeout: 900000 }, () => {
  const env = servedBrowser();

  // Past a million moves the page's store of the recording fills: the page says so, and the game
  // plays on, bets and all, to its farewell; what was kept is saved whole to its last line.
  it('answers every bet among millions of pointer moves, its heap where it was, and says when ' +
     'the recording is full', async () => {
    const game = await WebGame.open(env.browser, env.server.url, null,
                                    { viewport: VIEWPORT, acceptDownloads: true });
    const status = game.page.locator('#status');
    try {
      await game.waitForTitle();
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      const tops = [await heapTop(game)];
      const started = Date.now();
      let round = 0, fullAfter = 0;
      while (round < MOST_ROUNDS && (!fullAfter || round === fullAfter)) {
        ++round;
        await game.page.evaluate(movePointer, MOVES_PER_ROUND);
        await game.key('1');
        await game.waitToHear(`${round} coin(s) inserted`, { timeout: 60000 });
        tops.push(await heapTop(game));
        if (!fullAfter && /The recording is full/.test(await status.innerText())) fullAfter = round;
        if (round * MOVES_PER_ROUND === MILLION) {
          console.log(`web long session: heap top ${mb(tops[0])} MB at the start, ${mb(tops[1])} MB ` +
                      `after ${MOVES_PER_ROUND} moves, ${mb(tops[round])} MB after ${MILLION} moves and ` +
                      `${round} bets (${((Date.now() - started) / 1000).toFixed(0)} s)`);
        }
      }
      console.log(`web long session: the recording full after ${fullAfter * MOVES_PER_ROUND} moves; ` +
                  `heap top ${mb(tops[round])} MB after ${round * MOVES_PER_ROUND} moves and ${round} bets`);
      assert.ok(fullAfter * MOVES_PER_ROUND > MILLION, `the recording full after ${fullAfter} rounds`);
      assert.ok(tops[round] - tops[1] < 65536, `the heap rose from ${tops[1]} to ${tops[round]}`);
      for (const key of ['Escape', 'y', 'x']) await game.key(key);
      const save = game.page.locator('#save');
      await save.waitFor({ state: 'visible', timeout: 20000 });
      const [download] = await Promise.all([game.page.waitForEvent('download'), save.click()]);
      const recording = fs.readFileSync(await download.path(), 'utf8');
      assert.ok(recording.length <= 64 * 1048576, `${recording.length} bytes`);
      assert.match(recording, /^recording 1 corvane [^\n]*\n/);
      assert.match(recording.slice(-100), /\nat [\d.]+ move \d+ \d+\n$/, 'whole lines to the last');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.page.context().close();
    }
  });

  it('tells a fault that stops the game once it runs, and offers to play again', async () => {
    const game = await WebGame.open(env.browser, env.server.url);
    try {
      await game.waitForTitle();
      await game.page.evaluate(() => setTimeout(() => { throw new Error('a fault in a callback'); }));
      const again = game.page.locator('#again');
      await again.waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await game.page.locator('#message').innerText(),
                   /^The game has stopped on a fault \(.*a fault in a callback\) and no longer answers\./);
    } finally {
      await game.page.context().close();
    }
  });
});
