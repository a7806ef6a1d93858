'use strict';
// The browser version's figures: what a first visit transfers (gzip, as a server that compresses
// sends it) and the time from navigation to the title box's first frame over cold loads in Debian's
// chromium. The idle CPU and the sound's timing are printed by the browser tests.
//   node bench/web_figures.js WEB_DIR [LOADS]

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const tests = path.join(__dirname, '..', 'tests', 'web');
const { serve } = require(path.join(tests, 'support', 'server'));
const { launchBrowser } = require(path.join(tests, 'support', 'web_game'));

const [webDir, loadsArg] = process.argv.slice(2);
const LOADS = Number(loadsArg || 5);
// What the page loads to play; the service worker keeps the rest for offline play and install.
const PAGE_FILES = ['index.html', 'page.js', 'corvane.js', 'corvane.wasm'];

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function transferSizes() {
  const files = fs.readdirSync(webDir).filter((name) => fs.statSync(path.join(webDir, name)).isFile());
  const sizes = (names) => names.reduce((sum, name) => {
    const data = fs.readFileSync(path.join(webDir, name));
    return { raw: sum.raw + data.length, gzip: sum.gzip + zlib.gzipSync(data, { level: 9 }).length };
  }, { raw: 0, gzip: 0 });
  const page = sizes(PAGE_FILES);
  const all = sizes(files);
  console.log(`web transfer: the page's ${PAGE_FILES.length} files ${kb(page.gzip)} gzip ` +
              `(${kb(page.raw)} raw); with icons, manifest and service worker ${kb(all.gzip)} gzip`);
}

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

async function firstFrames() {
  const server = await serve(webDir);
  const browser = await launchBrowser();
  const times = [];
  try {
    for (let n = 0; n < LOADS; ++n) {
      const context = await browser.newContext();  // a cold cache each time
      await context.addInitScript(watchFirstFrame);
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 60000 });
      times.push(await page.evaluate(() => window.firstFrameMs));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web first frame: the title box ${median(times).toFixed(0)} ms after navigation ` +
              `(median of ${LOADS} cold loads; ${times.map((t) => t.toFixed(0)).join(', ')})`);
}

transferSizes();
firstFrames().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
