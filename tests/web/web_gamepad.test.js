'use strict';
// A game controller on the page in Debian's chromium, the page's gamepad source stubbed at the
// browser's edge (navigator.getGamepads and its connection events): its buttons give the keys
// the desktop's controller gives, a controller pulled out gives nothing and one plugged in
// again plays on, and the run's recording keeps the presses as keys.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { before, describe, it } = require('node:test');

const { servedBrowser } = require('./support/suite');
const { WebGame } = require('./support/web_game');

// Controllers in the standard layout, as the browser would hand them to the page.
function stubGamepads() {
  const listed = [];
  const made = [];
  navigator.getGamepads = () => listed.slice();
  const fire = (type, pad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
  const frames = (n) => new Promise((done) => {
    const next = () => (n-- > 0 ? requestAnimationFrame(next) : done());
    next();
  });
  window.testPads = {
    connect(index) {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      made[index] = listed[index] = { index, id: 'test pad', connected: true, mapping: 'standard',
                                      buttons, axes: [0, 0, 0, 0], timestamp: 0 };
      fire('gamepadconnected', listed[index]);
    },
    disconnect(index) {
      const pad = listed[index];
      pad.connected = false;
      delete listed[index];
      fire('gamepaddisconnected', pad);
    },
    // A press of a while, and the button let go again.
    async press(index, button) {
      made[index].buttons[button].pressed = true;
      await frames(3);
      made[index].buttons[button].pressed = false;
      await frames(3);
    },
  };
}

describe('a game controller on the page', { timeout: 120000 }, () => {
  const env = servedBrowser();
  let game;

  before(async () => {
    game = await WebGame.open(env.browser, env.server.url, stubGamepads);
    await game.waitForTitle();
  });

  const press = (index, button) => game.page.evaluate(([i, b]) => window.testPads.press(i, b),
                                                      [index, button]);
  const pads = (call, index) => game.page.evaluate(([c, i]) => window.testPads[c](i), [call, index]);

  it('bets, pulls and quits with the same keys as the desktop, plugged out and in again', async () => {
    await pads('connect', 0);
    await press(0, 0);  // bottom: space, past the title box
    await game.waitToHear('You have 5000 in hand.');
    await press(0, 2);  // left: 1
    await game.waitToHear('1 coin(s) inserted');
    await pads('disconnect', 0);
    await press(0, 2);  // pulled out: nothing
    await pads('connect', 1);
    await press(1, 3);  // top: 2
    await game.waitToHear('11 coin(s) inserted');
    await press(1, 1);  // right: Esc
    await game.waitToHear('Are you sure you want to quit this program ?');
    await press(1, 9);  // Start: y, which quits there
    // The farewell screen goes on at any button, once it waits.
    const save = game.page.locator('#save');
    const deadline = Date.now() + 20000;
    while (!await save.isVisible() && Date.now() < deadline) await press(1, 0);
    await save.waitFor({ state: 'visible', timeout: 1000 });
    const [download] = await Promise.all([game.page.waitForEvent('download'), save.click()]);
    const keys = fs.readFileSync(await download.path(), 'utf8').split('\n')
        .map((line) => line.match(/^at \S+ key (\d+)$/)).filter(Boolean).map((m) => Number(m[1]));
    assert.deepEqual(keys.slice(0, 5), [32, 49, 50, 27, 121]);
    assert.ok(keys.length > 5 && keys.slice(5).every((code) => code === 32), keys.join(' '));
    assert.deepEqual(game.errors, []);
  });
});
