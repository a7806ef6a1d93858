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

// { scores: { performance: 100, ... }, cls } of one Lighthouse run, `form` desktop or mobile.
async function lighthouse(url, form) {
  const report = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-lighthouse-')), 'report.json');
  const args = [url, `--only-categories=${CATEGORIES.join(',')}`, '--output=json', `--output-path=${report}`,
                '--quiet', `--chrome-path=${chromiumPath()}`,
                '--chrome-flags=--headless=new --no-sandbox --disable-gpu --mute-audio'];
  if (form === 'desktop') args.push('--preset=desktop');
  // Not synchronous: the page's server answers from this same process.
  await promisify(execFile)(path.join(MODULES, '.bin', 'lighthouse'), args);
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(path.dirname(report), { recursive: true, force: true });
  const scores = {};
  for (const name of CATEGORIES) scores[name] = Math.round(result.categories[name].score * 100);
  return { scores, cls: result.audits['cumulative-layout-shift'].displayValue };
}

// The rules axe-core finds broken on the page once the game shows, by id.
async function axeViolations(browser, url) {
  const context = await browser.newContext();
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

module.exports = { lighthouse, axeViolations };
