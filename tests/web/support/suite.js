'use strict';
// What every browser test file starts from: the built web folder (CORVANE_WEB_DIR) served on
// localhost and Debian's chromium, for the whole of a describe block.

const assert = require('node:assert/strict');
const { after, before } = require('node:test');

const { serve } = require('./server');
const { launchBrowser } = require('./web_game');

const WEB_DIR = process.env.CORVANE_WEB_DIR;

// Call inside a describe block; its server and browser are set once the block's first test runs.
function servedBrowser() {
  const env = { webDir: WEB_DIR, server: null, browser: null };
  before(async () => {
    assert.ok(WEB_DIR, 'CORVANE_WEB_DIR is set');
    env.server = await serve(WEB_DIR);
    env.browser = await launchBrowser();
  });
  after(async () => {
    try {
      if (env.browser) await env.browser.close();
    } finally {
      if (env.server) env.server.close();
    }
  });
  return env;
}

module.exports = { servedBrowser };
