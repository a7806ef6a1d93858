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
      assert.deepEqual((await game.spoken()).slice(from), ['You have 4999 in hand.', '1 coin(s) inserted'],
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

  // The page's live region says what the game tells (the same list the desktop speaks): each screen
  // and message once as it appears, repeats again, the purse once settled.
  it('tells a whole game by keys in order, each message as it appears and the purse once settled',
     async () => {
       const game = await openGame(undefined);
       const tellings = () => game.page.evaluate(() => window.corvaneTellings);
       const told = [];
       // Each key's tellings, waited for in turn: none more, none other.
       const expectTold = async (key, lines, timeout = 15000) => {
         if (key) await game.key(key);
         told.push(...lines);
         await game.page.waitForFunction((count) => window.corvaneTellings.length >= count,
                                         told.length, { timeout });
         assert.deepEqual((await tellings()).map((t) => t.lines), told);
       };
       const dialog = 'Unwise Choise | Are you sure you want to quit this program ? | Quit | Cancel';
       try {
         await expectTold(null, ['Corvane Version 3']);
         await expectTold('Enter', ['Programmer : Dastremoyle | Language   : C++20']);
         await expectTold('Space', ['You have 5000 in hand.']);
         await expectTold('2', ['You have 4990 in hand. | 10 coin(s) inserted']);
         await expectTold('Space', ['Slot pulled']);
         await game.page.waitForFunction((count) => window.corvaneTellings.length > count,
                                         told.length, { timeout: 30000 });
         const win = /^Win (\d+) coin\(s\)$/.exec((await tellings())[told.length].lines);
         assert.ok(win, `${(await tellings()).map((t) => t.lines)}`);
         const purse = `You have ${4990 + Number(win[1])} in hand.`;
         await expectTold(null, [win[0], ...(win[1] === '0' ? [] : [purse])], 30000);
         await expectTold('Space', ['No coin(s) inserted']);
         await expectTold('Space', ['No coin(s) inserted']);
         await expectTold('F1', ['Programmer | Dastremoyle | Homepage URL | ' +
                                 'http://example.org/~dastremoyle/ | Email Address | dastremoyle@example.org']);
         await expectTold('Enter', [purse]);
         await expectTold('Escape', [dialog]);
         await game.key('n');
         await expectTold('Escape', [dialog]);
         await expectTold('y', ['Thanks for trying this program. | - tesmor']);
         assert.deepEqual(await game.page.locator('#spoken p').allInnerTexts(),
                          ['Thanks for trying this program.', '- tesmor'], 'the last telling alone');

         // Their times: the win as the reels stop, 25 frames after the lever, and the purse once
         // its count-up (a 150 ms chirp a step) has ended, on the game's clock and the
         // page's alike.
         const all = await tellings();
         console.log('told, game clock ms and page ms after the first:\n' + all.map((t) =>
           `  ${t.ms.toFixed(0).padStart(6)} ${(t.at - all[0].at).toFixed(0).padStart(6)}  ${t.lines}`).join('\n'));
         for (let i = 1; i < all.length; ++i) assert.ok(all[i].ms >= all[i - 1].ms, all[i].lines);
         const pulled = all.findIndex((t) => t.lines === 'Slot pulled');
         const spin = 300 + 25 * 100 + 25 * 50 + 10 * 300;
         assert.ok(all[pulled + 1].ms - all[pulled].ms >= spin, 'the win when the reels stop');
         if (win[1] !== '0') {
           let steps = 0;
           for (let left = Number(win[1]); left > 0; ++steps) left -= left > 100 ? 10 : 1;
           const countUp = 150 * steps;
           assert.ok(all[pulled + 2].ms - all[pulled + 1].ms >= countUp, 'the purse once settled');
           assert.ok(all[pulled + 2].at - all[pulled + 1].at >= 0.9 * countUp,
                     'the win told before the count-up, in the page\'s time too');
         }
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
