'use strict';
// The page around the game in Debian's chromium: the picture at the window sizes and on the phones
// and tablets players use, one pointer over it, what the page says when a file cannot load, and
// how much has come while it loads.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, it } = require('node:test');
const { PNG } = require('pngjs');

const { PALETTE, WIDTH, HEIGHT } = require('./support/screens');
const { titleBoxShown } = require('./support/page_watch');
const { servedBrowser } = require('./support/suite');
const { WebGame } = require('./support/web_game');

const WEB_DIR = process.env.CORVANE_WEB_DIR;
const BET_1 = [123, 469];

// Windows and devices, and which of the window's sides the picture spans: both sides at once
// where the window has the screen's shape; `whole`: a whole scale that leaves a margin.
const LAYOUTS = [
  { name: 'a 1080p screen less the browser\'s bars', width: 1920, height: 969, ratio: 1, spans: 'whole' },
  { name: 'a 720p window at a pixel ratio of 1.5', width: 1280, height: 720, ratio: 1.5, spans: 'height' },
  { name: 'a short window', width: 700, height: 500, ratio: 1, spans: 'whole' },
  { name: 'a phone in landscape', width: 844, height: 390, ratio: 3, touch: true, spans: 'height', pad: 'beside' },
  { name: 'a phone in portrait', width: 390, height: 844, ratio: 3, touch: true, spans: 'width', pad: 'below' },
  // The picture leaves the buttons a strip of 52 px: a touch screen has no hover to find them by.
  { name: 'a touch tablet', width: 1024, height: 768, ratio: 2, touch: true, spans: 'height', strip: 52 },
  { name: 'a touch tablet upright', width: 768, height: 1024, ratio: 2, touch: true, spans: 'width', pad: 'below' },
];

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

async function boxOf(locator) {
  const r = await locator.evaluate((e) => e.getBoundingClientRect().toJSON());
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}

// Runs in the page before its scripts: the layout's shifts, summed as Lighthouse sums them.
function watchShifts() {
  window.layoutShifts = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShifts += entry.value;
  }).observe({ type: 'layout-shift', buffered: true });
}

// The share of a picture's pixels that are one of the 16 colours: 1 where nothing is smoothed.
function paletteOnly(png) {
  const colours = new Set(PALETTE);
  let exact = 0;
  for (let p = 0; p < png.data.length; p += 4) {
    if (colours.has((png.data[p] << 16) | (png.data[p + 1] << 8) | png.data[p + 2])) ++exact;
  }
  return exact / (png.data.length / 4);
}

// In the page: whether the canvas holds the game's picture at a whole multiple, each screen
// pixel a square of one of the 16 colours.
function wholeMultiple(palette) {
  const canvas = document.getElementById('screen');
  const k = canvas.width / 640;
  if (!Number.isInteger(k) || canvas.height !== 480 * k) return false;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const colours = new Set(palette);
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      const p = 4 * (y * canvas.width + x);
      const q = 4 * ((y - y % k) * canvas.width + x - x % k);
      if (data[p] !== data[q] || data[p + 1] !== data[q + 1] || data[p + 2] !== data[q + 2]) return false;
      if (p === q && !colours.has((data[p] << 16) | (data[p + 1] << 8) | data[p + 2])) return false;
    }
  }
  return true;
}

// Windows where no whole scale fits well: each is drawn at the next whole multiple and shrunk
// smoothly from it (a maximised 1280 x 1024 window leaves the page 1280 x 939, at every zoom);
// one where a whole scale fits.
const SHARPNESS = [
  { name: '1366 x 768', width: 1366, height: 768, ratio: 1 },
  { name: '1280 x 720', width: 1280, height: 720, ratio: 1 },
  { name: 'a phone upright at a pixel ratio of 3', width: 390, height: 844, ratio: 3, touch: true },
  ...[1, 1.25, 1.5, 2].map((zoom) => ({ name: `1280 x 1024 at ${zoom * 100} %`, width: Math.round(1280 / zoom),
                                        height: Math.round(939 / zoom), ratio: zoom })),
  { name: '1280 x 960', width: 1280, height: 960, ratio: 1 },
];
// Shrunk from a whole multiple, only the device pixels across an edge are blends: a picture
// smoothed from the screen's own size has about twice as many (6.5 % at 1366 x 768).
const MOST_BLENDED = 0.045;

describe('the page', { timeout: 240000 }, () => {
  const env = servedBrowser();

  async function openGame(options, url = env.server.url) {
    const game = await WebGame.open(env.browser, url, watchShifts, options);
    const failures = [];
    game.page.on('response', (r) => { if (r.status() >= 400) failures.push(`${r.status()} ${r.url()}`); });
    game.failures = failures;
    return game;
  }

  for (const layout of LAYOUTS) {
    it(`shows the whole picture, as large as it fits, in ${layout.name}; a ` +
       `${layout.touch ? 'tap' : 'click'} on Bet 1 bets`, async () => {
      const game = await openGame({
        viewport: { width: layout.width, height: layout.height }, deviceScaleFactor: layout.ratio,
        hasTouch: !!layout.touch, isMobile: !!layout.touch });
      try {
        await game.waitForTitle();
        const picture = await boxOf(game.canvas);
        const view = { left: 0, top: 0, right: layout.width, bottom: layout.height };
        assert.ok(picture.left >= 0 && picture.top >= 0 && picture.right <= view.right + 0.5 &&
                  picture.bottom <= view.bottom + 0.5, `the picture ${JSON.stringify(picture)} is in view`);
        assert.ok(Math.abs(picture.width * HEIGHT - picture.height * WIDTH) < WIDTH, 'its shape kept');
        const deviceScale = picture.width * layout.ratio / WIDTH;
        if (layout.spans === 'whole') {
          assert.ok(Number.isInteger(deviceScale), `a whole scale, not ${deviceScale}`);
          assert.ok(Math.max(picture.width / layout.width, picture.height / layout.height) >= 0.9,
                    'nearly the window wide or high');
        } else {
          const side = layout.spans === 'width' ? picture.width : picture.height;
          const room = layout[layout.spans] - (layout.strip || 0);
          assert.ok(Math.abs(side - room) < 1, `the picture spans the window's ${layout.spans}`);
        }
        if (Number.isInteger(deviceScale)) {
          const shot = PNG.sync.read(await game.canvas.screenshot({ scale: 'device' }));
          assert.ok(paletteOnly(shot) === 1, `sharp at ${deviceScale} device pixels a screen pixel`);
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
        // A touch screen cannot hover to find the buttons: they lie beside the picture, in sight.
        if (layout.touch) {
          assert.ok(!overlap(await boxOf(game.page.locator('#tools')), picture), 'the buttons lie off the picture');
          assert.equal(await panel.evaluate((e) => getComputedStyle(e).opacity), '1', 'the buttons show');
        }
        const pad = game.page.locator('#pad');
        assert.equal(await pad.isVisible(), !!layout.pad, 'the bar\'s commands below the picture');
        if (layout.pad) {
          const box = await boxOf(pad);
          assert.ok(!overlap(box, picture) && box.bottom <= view.bottom + 0.5 && box.right <= view.right + 0.5,
                    `${layout.pad} the picture, in view`);
          assert.ok(layout.pad === 'below' ? box.top >= picture.bottom - 0.5 : box.left >= picture.right - 0.5,
                    `${layout.pad} the picture`);
        }
        // Every control a finger hits: 44 px each way at least.
        if (layout.touch) {
          const sizes = await game.page.locator('button:visible').evaluateAll((all) =>
            all.map((b) => ({ name: b.textContent, width: b.offsetWidth, height: b.offsetHeight })));
          assert.ok(sizes.length >= (layout.pad ? 10 : 2), `${sizes.length} buttons`);
          for (const b of sizes) assert.ok(b.width >= 44 && b.height >= 44, `${JSON.stringify(b)} for a finger`);
        }
        // The page's heading is in sight wherever it fits beside or above the picture.
        if (layout.pad || !folded) assert.ok(await game.page.locator('h1').isVisible(), 'the heading shows');
        assert.equal(await game.page.evaluate(() => window.layoutShifts), 0, 'the first paint is the final layout');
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
        if (layout.pad) {
          await game.page.locator('#pad').getByRole('button', { name: 'Bet 10', exact: true }).tap();
          await game.waitToHear('11 coin(s) inserted');
          await game.waitToHear('You have 4989 in hand.');
        }
        assert.deepEqual(game.errors, []);
        assert.deepEqual(game.failures, [], 'every file of the page loads');
      } finally {
        await game.page.context().close();
      }
    });
  }

  for (const size of SHARPNESS) {
    it(`shows the picture sharp and even at ${size.name}`, async () => {
      const game = await openGame({ viewport: { width: size.width, height: size.height },
                                    deviceScaleFactor: size.ratio, hasTouch: !!size.touch, isMobile: !!size.touch });
      try {
        await game.waitForTitle();
        await game.key('Space');
        await game.waitToHear('You have 5000 in hand.');
        const picture = await boxOf(game.canvas);
        const deviceScale = picture.width * size.ratio / WIDTH;
        const multiple = await game.canvas.evaluate((canvas) => canvas.width / 640);
        assert.equal(multiple, Math.ceil(deviceScale - 1e-9), `drawn at ${multiple} for ${deviceScale.toFixed(3)}`);
        assert.ok(await game.page.evaluate(wholeMultiple, PALETTE), 'each screen pixel a square of one colour');
        const exact = paletteOnly(PNG.sync.read(await game.canvas.screenshot({ scale: 'device' })));
        console.log(`web sharpness at ${size.name}: ${deviceScale.toFixed(3)} device pixels a screen ` +
                    `pixel, drawn at ${multiple}, ${(100 * (1 - exact)).toFixed(1)} % of pixels blended`);
        if (Number.isInteger(deviceScale)) assert.equal(exact, 1, 'whole device pixels, nothing blended');
        else assert.ok(1 - exact < MOST_BLENDED, `${(100 * (1 - exact)).toFixed(1)} % blended`);
      } finally {
        await game.page.context().close();
      }
    });
  }

  // A window moved to another screen: the browser tells the page's resolution query (headless
  // chromium's emulation changes the ratio without telling it, so the test tells it as a browser
  // would).
  it('fits the picture again when the pixel ratio alone changes', async () => {
    const game = await WebGame.open(env.browser, env.server.url, () => {
      const matchMedia = window.matchMedia;
      window.resolutionQueries = [];
      window.matchMedia = (query) => {
        const list = matchMedia.call(window, query);
        if (/resolution/.test(query)) window.resolutionQueries.push(list);
        return list;
      };
    }, { viewport: { width: 1280, height: 960 }, deviceScaleFactor: 1 });
    try {
      await game.waitForTitle();
      assert.equal(await game.canvas.evaluate((canvas) => canvas.width), 1280);
      const cdp = await game.page.context().newCDPSession(game.page);
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     { width: 1280, height: 960, deviceScaleFactor: 1.5, mobile: false });
      await game.page.evaluate(() => window.resolutionQueries.forEach((list) => list.dispatchEvent(new Event('change'))));
      // 1920 x 1440 device pixels: a whole 3.
      await game.page.waitForFunction(() => document.getElementById('screen').width === 1920, null, { timeout: 10000 });
      assert.ok(await game.page.evaluate(wholeMultiple, PALETTE));
      assert.deepEqual(await boxOf(game.canvas).then((b) => [b.width, b.height]), [1280, 960]);
    } finally {
      await game.page.context().close();
    }
  });

  it('draws one pointer: the browser\'s is hidden over the canvas, the game\'s shows once the ' +
     'mouse has come over it', async () => {
    const game = await openGame(undefined);
    try {
      await game.waitForTitle();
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
    { name: 'the .wasm blocked', block: /corvane\.wasm\?/, says: /could not start.*corvane\.wasm.*Reload the page/ },
    { name: 'the .wasm missing', missing: /corvane\.wasm\?/, says: /could not start.*corvane\.wasm.*404.*Reload the page/ },
    { name: 'the .js blocked', block: /corvane\.js\?/, says: /could not start.*corvane\.js.*Reload the page/ },
    { name: 'the page\'s script blocked', block: /page\.js\?/, says: /could not start.*page\.js.*Reload the page/ },
    { name: 'the page opened as a file', file: true, says: /could not start.*serve the folder/ },
  ];
  for (const failure of FAILURES) {
    it(`says what failed and what to do with ${failure.name}`, async () => {
      const url = failure.file ? `file://${path.resolve(WEB_DIR)}/index.html` : env.server.url;
      const game = await WebGame.open(env.browser, 'about:blank', null, undefined);
      try {
        if (failure.block) await game.page.route(failure.block, (route) => route.abort());
        if (failure.missing) await game.page.route(failure.missing, (route) => route.fulfill({ status: 404 }));
        await game.page.goto(url);
        await game.page.waitForFunction(() => document.getElementById('status').classList.contains('failed'),
                                        null, { timeout: 20000 });
        assert.match(await game.page.locator('#status').innerText(), failure.says);
        assert.ok(!await game.page.evaluate(titleBoxShown), 'no game runs under the message');
        assert.deepEqual(game.errors, [], 'nothing is left uncaught');
      } finally {
        await game.page.context().close();
      }
    });
  }

  // A file that never comes: after a time the page says so and offers to try again, which plays
  // once the file comes.
  for (const file of ['corvane.wasm', 'corvane.js', 'page.js']) {
    it(`says when ${file} has stalled and tries again`, async () => {
      const game = await WebGame.open(env.browser, 'about:blank', null, undefined);
      try {
        env.server.stalled = new RegExp(`/${file.replace('.', '\\.')}\\?`);
        await game.page.goto(env.server.url, { waitUntil: 'commit' });  // its load never ends
        const again = game.page.getByRole('button', { name: 'Try again' });
        await again.waitFor({ state: 'visible', timeout: 40000 });
        assert.match(await game.page.locator('#message').innerText(),
                     /^The game's download has stalled: nothing has come for 20 seconds\. Check the connection, then try again\.$/);
        env.server.stalled = null;
        await again.click();
        await game.waitForTitle({ timeout: 30000 });
        assert.deepEqual(game.errors, []);
      } finally {
        env.server.stalled = null;
        await game.page.context().close();
      }
    });
  }

  it('says how much of the game has loaded while it comes slowly', async () => {
    const game = await WebGame.open(env.browser, 'about:blank', () => {
      window.loadingSaid = [];
      document.addEventListener('DOMContentLoaded', () => {
        new MutationObserver(() => window.loadingSaid.push(document.getElementById('message').textContent))
            .observe(document.getElementById('message'), { childList: true, characterData: true, subtree: true });
      });
    }, undefined);
    try {
      const cdp = await game.page.context().newCDPSession(game.page);
      await cdp.send('Network.enable');
      // About 30 KB a second: the program's 50 KB take a few seconds.
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency: 50, downloadThroughput: 30000, uploadThroughput: 30000 });
      await game.page.goto(env.server.url);
      await game.waitForTitle({ timeout: 60000 });
      await game.page.locator('#status').waitFor({ state: 'hidden', timeout: 10000 });
      const said = await game.page.evaluate(() => window.loadingSaid);
      const parts = said.map((text) => /^Loading the game… (\d+) %$/.exec(text)).filter(Boolean).map((m) => Number(m[1]));
      assert.ok(parts.length >= 2 && parts.some((p) => p > 0 && p < 99), `the loading told: ${said.join(' | ')}`);
      assert.deepEqual(parts, [...parts].sort((a, b) => a - b), 'it only grows');
    } finally {
      await game.page.context().close();
    }
  });

});
