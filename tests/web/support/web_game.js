'use strict';
// The game on its page in Debian's chromium: keys and clicks as a player gives them, the canvas
// read back as the game's colour indices.

const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const { recordSpoken, titleBoxShown, heard } = require('./page_watch');
const { WIDTH, HEIGHT, screenFromPng, compareScreens } = require('./screens');

// The chromium on PATH (Debian's), unless CORVANE_CHROMIUM names another.
function chromiumPath() {
  if (process.env.CORVANE_CHROMIUM) return process.env.CORVANE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium, or set CORVANE_CHROMIUM');
}
// A quiet browser: sound muted, and nothing that would reach out to the network by itself.
const BROWSER_ARGS = ['--mute-audio', '--disable-gpu', '--disable-quic', '--no-first-run',
                      '--disable-background-networking', '--disable-component-update', '--disable-sync'];
// The window the picture fills at exactly twice the screen's size, where a screenshot reads back
// as the game's pixels.
const VIEWPORT = { width: 1280, height: 960 };

async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS });
}

class WebGame {
  constructor(page) {
    this.page = page;
    this.canvas = page.locator('#screen');
  }

  // `contextOptions`: the window and device (playwright's), a 1280 x 960 window unless given.
  static async open(browser, url, initScript, contextOptions = { viewport: VIEWPORT }) {
    const context = await browser.newContext(contextOptions);
    await context.addInitScript(recordSpoken);
    if (initScript) await context.addInitScript(initScript);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url);
    const game = new WebGame(page);
    game.errors = errors;
    return game;
  }

  async rect() {
    return this.canvas.evaluate((canvas) => {
      const r = canvas.getBoundingClientRect();
      const stage = canvas.parentElement.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height,
               stage: { left: stage.left, top: stage.top, width: stage.width, height: stage.height } };
    });
  }

  async screen() {
    return screenFromPng(await this.canvas.screenshot());
  }

  // Every message the page has told screen readers so far, in order.
  async spoken() {
    return this.page.evaluate(() => window.corvaneHeard);
  }

  async waitToHear(words, { timeout = 15000 } = {}) {
    await this.page.waitForFunction(heard, words, { timeout });
  }

  // Waits for the title box's first picture: the game runs.
  async waitForTitle({ timeout = 20000 } = {}) {
    await this.page.waitForFunction(titleBoxShown, null, { timeout });
  }

  // The page point at the middle of a screen pixel.
  async point(x, y) {
    const r = await this.rect();
    return [r.left + (x + 0.5) * r.width / WIDTH, r.top + (y + 0.5) * r.height / HEIGHT];
  }

  async move(x, y) {
    await this.page.mouse.move(...await this.point(x, y));
  }

  async click(x, y) {
    await this.move(x, y);
    await this.page.mouse.down();
    await this.page.mouse.up();
  }

  async key(name) {
    await this.page.keyboard.press(name);
  }

  // Waits until the canvas shows what `predicate` accepts; returns that screen.
  async waitFor(predicate, { what, timeout = 15000 }) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const screen = await this.screen();
      if (predicate(screen)) return screen;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await this.page.waitForTimeout(150);
    }
  }

  // Waits until the canvas shows `expected` (stars aside); fails with what still differs.
  async waitForScreen(expected, { what, pointer, piles, timeout = 15000 }) {
    let result;
    try {
      const screen = await this.waitFor((s) => {
        result = compareScreens(s, expected, { pointer, piles });
        return result.fixed.length === 0;
      }, { what, timeout });
      return { screen, ...result };
    } catch {
      throw new Error(`${what}: ${result.fixed.length} pixels differ, e.g. [x, y, page, headless] ` +
                      JSON.stringify(result.fixed.slice(0, 8)));
    }
  }
}

module.exports = { chromiumPath, BROWSER_ARGS, launchBrowser, WebGame };
