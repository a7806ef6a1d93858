'use strict';
// Lighthouse (its command line) and axe-core on the page in Debian's chromium, both from npm in
// bench/web (bench/run installs them).

const { execFile } = require('node:child_process');
const { promisify } = require('node:util');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { chromiumPath } = require(path.join(__dirname, '..', 'tests', 'web', 'support', 'web_game'));

const MODULES = path.join(__dirname, 'web', 'node_modules');
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

// The page's layouts: windows, and phones and tablets held either way (touch, mobile).
const LAYOUTS = [
  { name: 'desktop 1920 x 969', width: 1920, height: 969, ratio: 1 },
  { name: 'desktop 1280 x 720 at 1.5', width: 1280, height: 720, ratio: 1.5 },
  { name: 'phone upright 390 x 844', width: 390, height: 844, ratio: 3, mobile: true },
  { name: 'phone sideways 844 x 390', width: 844, height: 390, ratio: 3, mobile: true },
  { name: 'tablet 1024 x 768', width: 1024, height: 768, ratio: 2, mobile: true },
  { name: 'tablet upright 768 x 1024', width: 768, height: 1024, ratio: 2, mobile: true },
];

// { scores: { performance: 100, ... }, cls } of one Lighthouse run in `layout`: a desktop's
// settings, or a mobile's (its slower network and CPU) at the layout's screen.
async function lighthouse(url, layout) {
  const report = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-lighthouse-')), 'report.json');
  const args = [url, `--only-categories=${CATEGORIES.join(',')}`, '--output=json', `--output-path=${report}`,
                '--quiet', `--chrome-path=${chromiumPath()}`,
                '--chrome-flags=--headless=new --no-sandbox --disable-gpu --mute-audio',
                `--screenEmulation.width=${layout.width}`, `--screenEmulation.height=${layout.height}`,
                `--screenEmulation.deviceScaleFactor=${layout.ratio}`];
  if (layout.mobile) args.push('--form-factor=mobile', '--screenEmulation.mobile');
  else args.push('--preset=desktop');
  // Not synchronous: the page's server answers from this same process.
  await promisify(execFile)(path.join(MODULES, '.bin', 'lighthouse'), args);
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(path.dirname(report), { recursive: true, force: true });
  const scores = {};
  for (const name of CATEGORIES) scores[name] = Math.round(result.categories[name].score * 100);
  return { scores, cls: result.audits['cumulative-layout-shift'].displayValue };
}

// The rules axe-core finds broken on the page in `layout` once the game shows, by id.
async function axeViolations(browser, url, layout) {
  const context = await browser.newContext({
    viewport: { width: layout.width, height: layout.height }, deviceScaleFactor: layout.ratio,
    hasTouch: !!layout.mobile, isMobile: !!layout.mobile });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('status').hidden, null, { timeout: 60000 });
    await page.addScriptTag({ path: path.join(MODULES, 'axe-core', 'axe.min.js') });
    const { violations } = await page.evaluate(() => window.axe.run());
    return violations.map((v) => v.id);
  } finally {
    await context.close();
  }
}

module.exports = { LAYOUTS, lighthouse, axeViolations };
