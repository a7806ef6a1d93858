'use strict';
// The page for every player: keys for the game and for the page's buttons, screen readers told
// what the screen shows, a question before a game in progress is left, one mute for every tab,
// and words for a browser without JavaScript.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const { describe, it } = require('node:test');

const { leavingAsks } = require('./support/page_watch');
const { servedBrowser } = require('./support/suite');
const { WebGame } = require('./support/web_game');

describe('the page for every player', { timeout: 240000 }, () => {
  const env = servedBrowser();

  const openGame = (options, url = env.server.url) => WebGame.open(env.browser, url, null, options);

  it('gives the keys to the game while it has the focus; Tab reaches the page\'s buttons, which ' +
     'work by key as buttons do; M mutes, F is full screen', async () => {
    const game = await openGame(undefined);
    const focused = () => game.page.evaluate(() => document.activeElement.id);
    const pressed = () => game.page.locator('#mute').getAttribute('aria-pressed');
    try {
      await game.waitForTitle();
      assert.equal(await focused(), 'screen', 'the game has the keys from the start');
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      const from = (await game.spoken()).length;
      for (let n = 0; n < 3 && await focused() !== 'mute'; ++n) await game.key('Tab');
      assert.equal(await focused(), 'mute');
      await game.key('Space');
      assert.equal(await pressed(), 'true', 'Space presses the button');
      await game.key('Enter');
      assert.equal(await pressed(), 'false', 'and so does Enter');
      while (await focused() !== 'screen') await game.key('Shift+Tab');
      await game.key('1');
      await game.waitToHear('1 coin(s) inserted');
      assert.deepEqual((await game.spoken()).slice(from), ['1 coin(s) inserted', 'You have 4999 in hand.'],
                       'the keys pressed on the button never reached the game');
      await game.key('m');
      assert.equal(await pressed(), 'true');
      await game.key('m');
      assert.equal(await pressed(), 'false');
      const label = (text) => game.page.waitForFunction((text) =>
        document.getElementById('full').textContent === text && !!document.fullscreenElement === (text !== 'Full screen'), text);
      await game.key('f');
      await label('Leave full screen');
      await game.key('f');
      await label('Full screen');
      assert.equal(await focused(), 'screen');
    } finally {
      await game.page.context().close();
    }
  });

  // The browser leaves full screen on a held Esc: that press reaches the game once, its repeats
  // never, in full screen or after it.
  it('keeps a held Esc\'s repeats from the game in full screen', async () => {
    const game = await openGame(undefined);
    try {
      await game.waitForTitle();
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      await game.page.evaluate(() => {
        window.escapesToGame = [];
        document.getElementById('screen').addEventListener('keydown', (e) => {
          if (e.key === 'Escape') window.escapesToGame.push(e.repeat);
        });
      });
      await game.key('f');
      await game.page.waitForFunction(() => !!document.fullscreenElement);
      for (let n = 0; n < 12; ++n) await game.page.keyboard.down('Escape');
      await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
      await game.page.waitForFunction(() => !document.fullscreenElement);
      for (let n = 0; n < 6; ++n) await game.page.keyboard.down('Escape');
      await game.page.keyboard.up('Escape');
      assert.deepEqual(await game.page.evaluate(() => window.escapesToGame), [false], 'the press alone');
      await game.page.keyboard.down('Escape');
      await game.page.keyboard.down('Escape');
      await game.page.keyboard.up('Escape');
      assert.deepEqual(await game.page.evaluate(() => window.escapesToGame), [false, false, true],
                       'out of full screen a held Esc repeats, as every key does');
    } finally {
      await game.page.context().close();
    }
  });

  it('tells screen readers what the screen shows now, one message at a time, and the purse only ' +
     'where it is', async () => {
    const game = await openGame(undefined);
    try {
      await game.waitForTitle();
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      await game.key('1');
      await game.key('1');
      await game.waitToHear('2 coin(s) inserted');
      assert.deepEqual(await game.page.locator('#spoken p').allInnerTexts(),
                       ['2 coin(s) inserted', 'You have 4998 in hand.'], 'only what the screen shows');
      await game.key('F1');  // the credits, written over the purse's row
      await game.key('Enter');
      await game.key('1');
      await game.waitToHear('3 coin(s) inserted');
      const purse = (await game.spoken()).filter((words) => /in hand/.test(words));
      for (const words of purse) assert.match(words, /^You have \d+ in hand\.$/);
      assert.ok(!(await game.spoken()).some((words) => words.includes('@')), `${await game.spoken()}`);
    } finally {
      await game.page.context().close();
    }
  });

  it('asks before leaving a game in progress, not before one has started', async () => {
    const game = await openGame(undefined);
    try {
      await game.waitForTitle();
      assert.equal(await game.page.evaluate(leavingAsks), false);
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      assert.equal(await game.page.evaluate(leavingAsks), true);
    } finally {
      await game.page.context().close();
    }
  });

  it('mutes every tab of the game at once', async () => {
    const game = await openGame(undefined);
    try {
      const other = await game.page.context().newPage();
      await other.goto(env.server.url);
      await game.waitForTitle();
      await game.page.locator('#mute').click();
      await other.waitForFunction(() => document.getElementById('mute').getAttribute('aria-pressed') === 'true');
      await other.locator('#mute').click();
      await game.page.waitForFunction(() => document.getElementById('mute').getAttribute('aria-pressed') === 'false');
    } finally {
      await game.page.context().close();
    }
  });

  it('says that the game needs JavaScript where it is off', async () => {
    const context = await env.browser.newContext({ javaScriptEnabled: false });
    try {
      const page = await context.newPage();
      await page.goto(env.server.url);
      const said = await page.locator('#status').innerText();
      assert.match(said, /needs JavaScript/);
      assert.doesNotMatch(said, /Loading/);
    } finally {
      await context.close();
    }
  });
});
