'use strict';
// The page around the game in Debian's chromium: the picture at the window sizes and on the phones
// players use, one pointer over it, what the page says when its program cannot load, and the game
// played offline after a first visit.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');
const { PNG } = require('pngjs');

const { PALETTE, WIDTH, HEIGHT } = require('./support/screens');
const { serve } = require('./support/server');
const { launchBrowser, WebGame } = require('./support/web_game');

const WEB_DIR = process.env.CORVANE_WEB_DIR;
const BET_1 = [123, 469];
// The title box's grey, which shows once the game runs.
const TITLE = { x: 300, y: 160, colour: 7 };

// Windows and devices, and which of the window's sides the picture spans: both sides at once
// where the window has the screen's shape; `whole`: a whole scale that leaves a margin.
const LAYOUTS = [
  { name: 'a 1080p screen less the browser\'s bars', width: 1920, height: 969, ratio: 1, spans: 'height' },
  { name: 'a 720p window at a pixel ratio of 1.5', width: 1280, height: 720, ratio: 1.5, spans: 'height' },
  { name: 'a short window', width: 700, height: 500, ratio: 1, spans: 'whole' },
  { name: 'a phone in landscape', width: 844, height: 390, ratio: 3, touch: true, spans: 'height' },
  { name: 'a phone in portrait', width: 390, height: 844, ratio: 3, touch: true, spans: 'width' },
];

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

async function boxOf(locator) {
  const r = await locator.evaluate((e) => e.getBoundingClientRect().toJSON());
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}

// Every pixel of a picture is one of the 16 colours: nothing smoothed.
function paletteOnly(png) {
  const colours = new Set(PALETTE);
  for (let p = 0; p < png.data.length; p += 4) {
    if (!colours.has((png.data[p] << 16) | (png.data[p + 1] << 8) | png.data[p + 2])) return false;
  }
  return true;
}

describe('the page', { timeout: 240000 }, () => {
  let server, browser;

  before(async () => {
    assert.ok(WEB_DIR, 'CORVANE_WEB_DIR is set');
    server = await serve(WEB_DIR);
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  async function openGame(options, url = server.url) {
    const game = await WebGame.open(browser, url, null, options);
    const failures = [];
    game.page.on('response', (r) => { if (r.status() >= 400) failures.push(`${r.status()} ${r.url()}`); });
    game.failures = failures;
    return game;
  }

  const titleShows = (game) => game.page.waitForFunction(({ x, y }) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
    return data[0] === 0xaa && data[1] === 0xaa && data[2] === 0xaa;
  }, TITLE, { timeout: 20000 });

  for (const layout of LAYOUTS) {
    it(`shows the whole picture, as large as it fits, in ${layout.name}; a ` +
       `${layout.touch ? 'tap' : 'click'} on Bet 1 bets`, async () => {
      const game = await openGame({
        viewport: { width: layout.width, height: layout.height }, deviceScaleFactor: layout.ratio,
        hasTouch: !!layout.touch, isMobile: !!layout.touch });
      try {
        await titleShows(game);
        const picture = await boxOf(game.canvas);
        const view = { left: 0, top: 0, right: layout.width, bottom: layout.height };
        assert.ok(picture.left >= 0 && picture.top >= 0 && picture.right <= view.right + 0.5 &&
                  picture.bottom <= view.bottom + 0.5, `the picture ${JSON.stringify(picture)} is in view`);
        assert.ok(Math.abs(picture.width * HEIGHT - picture.height * WIDTH) < WIDTH, 'its shape kept');
        const deviceScale = picture.width * layout.ratio / WIDTH;
        if (layout.spans === 'whole') {
          assert.ok(Number.isInteger(deviceScale), `a whole scale, not ${deviceScale}`);
          assert.ok(layout.width - picture.width < picture.width / 2, 'nearly the window wide');
        } else {
          const side = layout.spans === 'width' ? picture.width : picture.height;
          assert.ok(Math.abs(side - layout[layout.spans]) < 1, `the picture spans the window's ${layout.spans}`);
        }
        if (deviceScale >= 2) {
          const shot = PNG.sync.read(await game.canvas.screenshot({ scale: 'device' }));
          assert.ok(paletteOnly(shot), `sharp at ${deviceScale.toFixed(2)} device pixels a screen pixel`);
        }
        // The page's words and buttons lie beside the picture, or fold to buttons in a corner.
        const panel = game.page.locator('#panel');
        const folded = await panel.evaluate((e) => e.classList.contains('folded'));
        if (!folded) {
          assert.ok(!overlap(await boxOf(panel), picture), 'the hint lies over the black');
          assert.equal(await panel.evaluate((e) => getComputedStyle(e).opacity), '1', 'the hint shows');
        }
        for (const button of folded ? ['#keys', '#mute'] : ['#mute']) {
          const box = await boxOf(game.page.locator(button));
          assert.ok(box.width > 0 && box.right <= view.right && box.bottom <= view.bottom, `${button} in view`);
        }
        assert.match(await game.page.locator('#hint').innerText(), layout.touch ? /tap/ : /click/);
        const press = async (x, y) => {
          if (layout.touch) await game.page.touchscreen.tap(...await game.point(x, y));
          else await game.click(x, y);
        };
        await game.key('Space');  // past the title box
        await game.waitToHear('You have 5000 in hand.');
        await press(...BET_1);
        await game.waitToHear('1 coin(s) inserted');
        await game.waitToHear('You have 4999 in hand.');
        assert.deepEqual(game.errors, []);
        assert.deepEqual(game.failures, [], 'every file of the page loads');
      } finally {
        await game.page.context().close();
      }
    });
  }

  it('draws one pointer: the browser\'s is hidden over the canvas, the game\'s shows once the ' +
     'mouse has come over it', async () => {
    const game = await openGame(undefined);
    try {
      await titleShows(game);
      assert.equal(await game.canvas.evaluate((c) => getComputedStyle(c).cursor), 'none');
      await game.key('Space');
      await game.waitToHear('You have 5000 in hand.');
      const before = await game.screen();
      const at = [600, 100];  // on the starfield, where the arrow shows black and white
      await game.move(...at);
      const arrow = { left: at[0], top: at[1], right: at[0] + 11, bottom: at[1] + 17 };
      const within = (x, y) => x >= arrow.left && x < arrow.right && y >= arrow.top && y < arrow.bottom;
      const changed = await game.waitFor((screen) => screen.indices.some((v, i) => v !== before.indices[i]),
                                         { what: 'the game\'s arrow' });
      const outside = [];
      changed.indices.forEach((v, i) => {
        if (v !== before.indices[i] && !within(i % WIDTH, Math.floor(i / WIDTH))) outside.push(i);
      });
      assert.deepEqual(outside, [], 'no arrow stood anywhere before the mouse came');
    } finally {
      await game.page.context().close();
    }
  });

  // Each way the program can fail to arrive, and the words that say what to do.
  const FAILURES = [
    { name: 'the .wasm blocked', block: /corvane\.wasm$/, says: /could not start.*corvane\.wasm.*Reload the page/ },
    { name: 'the .wasm missing', missing: /corvane\.wasm$/, says: /could not start.*corvane\.wasm.*404.*Reload the page/ },
    { name: 'the .js blocked', block: /corvane\.js$/, says: /could not start.*corvane\.js.*Reload the page/ },
    { name: 'the page opened as a file', file: true, says: /could not start.*serve the folder/ },
  ];
  for (const failure of FAILURES) {
    it(`says what failed and what to do with ${failure.name}`, async () => {
      const url = failure.file ? `file://${path.resolve(WEB_DIR)}/index.html` : server.url;
      const game = await WebGame.open(browser, 'about:blank', null, undefined);
      try {
        if (failure.block) await game.page.route(failure.block, (route) => route.abort());
        if (failure.missing) await game.page.route(failure.missing, (route) => route.fulfill({ status: 404 }));
        await game.page.goto(url);
        await game.page.waitForFunction(() => document.getElementById('status').classList.contains('failed'),
                                        null, { timeout: 20000 });
        assert.match(await game.page.locator('#status').innerText(), failure.says);
        assert.deepEqual(game.errors, [], 'nothing is left uncaught');
      } finally {
        await game.page.context().close();
      }
    });
  }

  it('says it is loading while the .wasm is slow to come', async () => {
    const game = await WebGame.open(browser, 'about:blank', null, undefined);
    try {
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await game.page.route(/corvane\.wasm$/, async (route) => { await held; await route.continue(); });
      await game.page.goto(server.url);
      await game.page.locator('#status').waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await game.page.locator('#status').innerText(), /Loading the game/);
      release();
      await titleShows(game);
      await game.page.locator('#status').waitFor({ state: 'hidden', timeout: 10000 });
    } finally {
      await game.page.context().close();
    }
  });

  it('plays offline once visited, from the files the service worker kept', async () => {
    const game = await openGame(undefined);
    try {
      await titleShows(game);
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                      { timeout: 20000 });
      const manifest = await game.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      await game.page.context().setOffline(true);
      await game.page.reload();
      await titleShows(game);
      for (const icon of manifest.icons) {
        assert.ok(await game.page.evaluate(async (src) => (await fetch(src)).ok, icon.src), `${icon.src} kept`);
      }
      assert.deepEqual(game.errors, []);
    } finally {
      await game.page.context().close();
    }
  });
});
