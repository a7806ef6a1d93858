'use strict';
// The page's files as a browser keeps them: each fetched once, a return visit started from the
// service worker's copies (offline too), a new version offered once kept, and the server's cache
// headers.
//
// CORVANE_WEB_DIR: the built web folder.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');

const { serve } = require('./support/server');
const { servedBrowser } = require('./support/suite');
const { WebGame } = require('./support/web_game');

describe('the kept files', { timeout: 240000 }, () => {
  const env = servedBrowser();

  const openGame = (options, url = env.server.url) => WebGame.open(env.browser, url, null, options);

  it('fetches each file once: a return visit starts from the kept files, and plays offline',
     async () => {
       const from = env.server.requests.length;
       const game = await openGame(undefined);
       try {
         await game.waitForTitle();
         await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                         { timeout: 20000 });
         await game.page.reload();
         await game.waitForTitle();
         const fetched = env.server.requests.slice(from);
         for (const name of ['page.js', 'corvane.js', 'corvane.wasm']) {
           assert.equal(fetched.filter((url) => url.startsWith(`/${name}?v=`)).length, 1,
                        `${name} fetched once: ${fetched.join(' ')}`);
         }
         const manifest = await game.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
         await game.page.context().setOffline(true);
         await game.page.reload();
         await game.waitForTitle();
         for (const icon of manifest.icons) {
           assert.ok(await game.page.evaluate(async (src) => (await fetch(src)).ok, icon.src), `${icon.src} kept`);
         }
         assert.deepEqual(game.errors, []);
       } finally {
         await game.page.context().close();
       }
     });

  // What the server answers: [address, request headers, status, Cache-Control].
  it('serves versioned files for a year, and the page revalidated: 304 while unchanged', async () => {
    const get = (address, headers = {}) => new Promise((resolve, reject) => {
      http.get(new URL(address, env.server.url), { headers }, (answer) => {
        answer.resume();
        answer.on('end', () => resolve(answer));
      }).on('error', reject);
    });
    const page = await get('/');
    const version = /corvane\.wasm\?v=([0-9a-f]+)/.exec(fs.readFileSync(path.join(env.webDir, 'index.html'), 'utf8'))[1];
    const CASES = [
      ['/', {}, 200, 'no-cache'],
      ['/', { 'If-None-Match': page.headers.etag }, 304, 'no-cache'],
      ['/service-worker.js', {}, 200, 'no-cache'],
      [`/corvane.wasm?v=${version}`, { 'Accept-Encoding': 'gzip' }, 200, 'public, max-age=31536000, immutable'],
      ['/nothing-here', {}, 404, undefined],
    ];
    for (const [address, headers, status, cache] of CASES) {
      const answer = await get(address, headers);
      assert.equal(answer.statusCode, status, address);
      if (cache) assert.equal(answer.headers['cache-control'], cache, address);
    }
  });

  // The page looks for one itself each time its tab is shown again (playwright's pages are never
  // hidden: the test tells the page its tab was shown, as the browser would).
  it('looks for a new version when the tab is shown again, and offers it once kept', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-web-'));
    fs.cpSync(env.webDir, folder, { recursive: true });
    const copy = await serve(folder);
    const game = await openGame(undefined, copy.url);
    try {
      await game.waitForTitle();
      await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                      { timeout: 20000 });
      assert.equal(await game.page.locator('#update').isVisible(), false);
      fs.appendFileSync(path.join(folder, 'service-worker.js'), '// a new build\n');
      await game.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
      await game.page.locator('#update').waitFor({ state: 'visible', timeout: 20000 });
      await game.page.locator('#update').click();
      await game.waitForTitle();
      assert.equal(await game.page.locator('#update').isVisible(), false);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.page.context().close();
      copy.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

});
