'use strict';
// Tabs of one browser window over the DevTools protocol alone, so that a tab put behind another is
// hidden as a player's would be (document.hidden, throttled timers). Playwright keeps every page it
// drives visible, so this browser is started and spoken to without it.

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ws: WebSocket } = require('playwright-core/lib/utilsBundle');

const { chromiumPath, BROWSER_ARGS } = require('./web_game');

class TabBrowser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-tabs-'));
    const child = spawn(chromiumPath(), ['--headless', '--no-sandbox', '--remote-debugging-port=0',
                                         `--user-data-dir=${profile}`, ...BROWSER_ARGS, 'about:blank'],
                        { stdio: ['ignore', 'ignore', 'pipe'] });
    const url = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error(`chromium did not start: ${text}`)), 60000);
      child.stderr.on('data', (data) => {
        text += data;
        const found = /DevTools listening on (ws:\S+)/.exec(text);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
      child.on('exit', (code) => reject(new Error(`chromium ended (${code}): ${text}`)));
    });
    const socket = new WebSocket(url, { perMessageDeflate: false });
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    return new TabBrowser(child, profile, socket);
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.next = 0;
    this.waiting = new Map();
    socket.on('message', (data) => {
      const message = JSON.parse(data);
      const answer = this.waiting.get(message.id);
      if (!answer) return;
      this.waiting.delete(message.id);
      if (message.error) answer.reject(new Error(`${answer.method}: ${message.error.message}`));
      else answer.resolve(message.result);
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = ++this.next;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    });
  }

  // A new tab in the window, in front; `initScripts` run in it before the page's scripts.
  async open(url, ...initScripts) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow: false });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(this, targetId, sessionId);
    await tab.call('Page.enable');
    for (const initScript of initScripts) {
      await tab.call('Page.addScriptToEvaluateOnNewDocument', { source: `(${initScript})()` });
    }
    await tab.call('Page.navigate', { url });
    if (url !== 'about:blank') await tab.waitForLoad();
    return tab;
  }

  // Closes the browser as a player would, so that it and its helpers are gone before its profile.
  async close() {
    const exited = new Promise((resolve) => this.child.once('exit', resolve));
    await this.send('Browser.close');
    await exited;
    this.socket.close();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Tab {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  call(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const { result, exceptionDetails } =
        await this.call('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the page it navigates to has loaded. Until then an evaluation may find the blank
  // document the tab opened with, or none while the new one replaces it.
  async waitForLoad(timeout = 60000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const loaded = await this.evaluate(
          "location.href !== 'about:blank' && document.readyState === 'complete'").catch((error) => {
        if (Date.now() > deadline) throw error;
        return false;
      });
      if (loaded) return;
      if (Date.now() > deadline) throw new Error('timed out waiting for the page to load');
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  // Waits until `expression` is true in the page.
  async waitFor(expression, { what, timeout = 30000 }) {
    const deadline = Date.now() + timeout;
    while (!await this.evaluate(expression)) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  bringToFront() {
    return this.browser.send('Target.activateTarget', { targetId: this.targetId });
  }

  // A key as the keyboard gives it: `key`, its `code` and its Windows key code.
  async press(key, code, keyCode) {
    const text = key.length === 1 ? key : undefined;
    for (const type of ['keyDown', 'keyUp']) {
      await this.call('Input.dispatchKeyEvent',
                      { type, key, code, windowsVirtualKeyCode: keyCode, text: type === 'keyDown' ? text : undefined });
    }
  }
}

module.exports = { TabBrowser };
