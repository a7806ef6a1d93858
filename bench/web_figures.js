'use strict';
// The browser version's figures in Debian's chromium, the page served by scripts/serve-web:
// Lighthouse's four categories on desktop and mobile with the layout's shift, axe-core's
// violations, the bytes a first and a return visit fetch, the time from navigation to the title
// box's first frame (cold loads, and a return visit on slow 3G from the kept files), and a tone's
// way from the key to the output beside a bare page that starts a Web Audio oscillator on the same
// key, and how late a screen reader hears each message and the settled purse. The idle CPU and the sound's timing in play are printed by the browser tests.
//   node bench/web_figures.js WEB_DIR [LOADS]

const path = require('node:path');

const tests = path.join(__dirname, '..', 'tests', 'web');
const { serve } = require(path.join(tests, 'support', 'server'));
const { launchBrowser, WebGame } = require(path.join(tests, 'support', 'web_game'));
const { LAYOUTS, lighthouse, axeViolations } = require('./web_audits');
const { keyToOutput } = require('./web_tone');
const { toldDelays } = require('./web_told');

const [webDir, loadsArg] = process.argv.slice(2);
const LOADS = Number(loadsArg || 5);
// DevTools' "Slow 3G", made at the server: the browser's own throttling leaves the service
// worker's requests alone.
const SLOW_3G = { latencyMs: 2000, bytesPerSecond: 50000 };

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Runs in the page before its scripts: the page time of the first picture showing the title box.
function watchFirstFrame() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    put.apply(this, args);
    if (window.firstFrameMs === undefined) {
      const [r, g, b] = this.getImageData(300, 160, 1, 1).data;
      if (r === 0xaa && g === 0xaa && b === 0xaa) window.firstFrameMs = performance.now();
    }
  };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.firstFrameMs);
}

async function coldLoads(browser, server) {
  const times = [];
  for (let n = 0; n < LOADS; ++n) {
    const context = await browser.newContext();  // a cold cache each time
    await context.addInitScript(watchFirstFrame);
    const page = await context.newPage();
    await page.goto(server.url);
    times.push(await firstFrame(page));
    await context.close();
  }
  console.log(`web first frame: the title box ${median(times).toFixed(0)} ms after navigation ` +
              `(median of ${LOADS} cold loads; ${times.map((t) => t.toFixed(0)).join(', ')})`);
}

// A first visit (until the service worker has kept the files), then a return visit, the second
// on slow 3G: the bytes each took from the server, and the return visit's first frame.
async function visits(browser, server) {
  const context = await browser.newContext();
  await context.addInitScript(watchFirstFrame);
  const page = await context.newPage();
  try {
    const before = server.sent;
    await page.goto(server.url);
    await firstFrame(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    const first = server.sent - before;
    const again = server.sent;
    server.slow = SLOW_3G;
    await page.reload();
    const returnMs = await firstFrame(page);
    await page.waitForLoadState('load');
    server.slow = null;
    console.log(`web visits: a first visit fetches ${kb(first)} (with the service worker's copies), ` +
                `a return visit ${kb(server.sent - again)}; the return visit's first frame on slow 3G ` +
                `${returnMs.toFixed(0)} ms after navigation`);
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await serve(webDir);
  const browser = await launchBrowser();
  try {
    for (const layout of LAYOUTS) {
      const { scores, cls } = await lighthouse(server.url, layout);
      const violations = await axeViolations(browser, server.url, layout);
      console.log(`web Lighthouse, ${layout.name}: ${Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(', ')}; ` +
                  `CLS ${cls}; axe-core: ${violations.length} violations` +
                  `${violations.length ? ': ' + violations.join(', ') : ''}`);
    }
    await visits(browser, server);
    await coldLoads(browser, server);
    const tone = await keyToOutput(browser, server.url, WebGame);
    console.log(`web key to output: the game's chirp median ${tone.game.toFixed(1)} ms (80 ms of it the ` +
                `game's pressed button), a bare page's oscillator on the same key ${tone.bare.toFixed(1)} ms, ` +
                `over ${tone.keys} keys each`);
    const told = await toldDelays(browser, server.url, WebGame);
    const range = (values) => `median ${median(values).toFixed(0)} ms, ` +
      `from ${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)} ms`;
    console.log(`web told after shown: messages ${range(told.message)} (${told.message.length} of them), ` +
                `the settled purse ${range(told.purse)} (${told.purse.length})`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
