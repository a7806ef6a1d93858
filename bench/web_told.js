'use strict';
// How late a screen reader hears what the picture shows, in chromium: for every telling of a few
// bets and pulls, the page time it reached the live region against the page time the canvas first
// showed it (the message line, or the purse once its count-up has settled), both in the same page.

const PULLS = 4;
const MESSAGE_ROWS = { x: 215, y: 298, width: 176, height: 14 };
const PURSE_ROWS = { x: 220, y: 350, width: 200, height: 8 };

// Runs in the page before its scripts: the page time of every picture that changed the message
// line, and of every one that changed the purse, in window.rowChanges.
function watchRows(rows) {
  window.rowChanges = { message: [], purse: [] };
  const last = {};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    put.apply(this, args);
    const at = performance.now();
    for (const [name, r] of Object.entries(rows)) {
      const data = this.getImageData(r.x, r.y, r.width, r.height).data;
      let hash = 0;
      for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + data[i + 1]) | 0;
      if (last[name] !== hash) window.rowChanges[name].push(at);
      last[name] = hash;
    }
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Told minus shown (ms) of each telling: negative when the region had it before the picture.
function delays(tellings, changes) {
  const nearest = (list, at) => list.reduce((best, t) => Math.abs(t - at) < Math.abs(best - at) ? t : best);
  const message = [], purse = [];
  for (const t of tellings) {
    if (/coin\(s\)|Slot pulled|Insuficient/.test(t.lines)) {
      message.push(t.at - nearest(changes.message, t.at));
    } else if (/^You have \d+ in hand\.$/.test(t.lines)) {
      // The count-up's last step: the purse's last change before the telling.
      const before = changes.purse.filter((c) => c <= t.at + 50);
      purse.push(t.at - before[before.length - 1]);
    }
  }
  return { message, purse };
}

async function toldDelays(browser, url, WebGame) {
  const rows = JSON.stringify({ message: MESSAGE_ROWS, purse: PURSE_ROWS });
  const game = await WebGame.open(browser, url, `(${watchRows})(${rows})`);
  try {
    await game.waitForTitle();
    await game.key('Space');
    await game.waitToHear('You have 5000 in hand.');
    for (let n = 0; n < PULLS; ++n) {
      const count = await game.page.evaluate(() => window.corvaneTellings.length);
      await game.key('3');
      await game.key('Space');
      // The win, and the purse's count-up after it, which takes up to 20 s.
      await game.page.waitForFunction((count) => window.corvaneTellings.slice(count)
          .some((t) => t.lines.startsWith('Win ')), count, { timeout: 60000 });
      await game.page.waitForTimeout(100);
      await game.key('Space');  // no coin now: the warning, told again and again
      await game.page.waitForFunction((count) => window.corvaneTellings.slice(count)
          .some((t) => t.lines === 'No coin(s) inserted'), count, { timeout: 60000 });
    }
    await game.page.waitForTimeout(1000);
    const { tellings, changes } = await game.page.evaluate(() => ({
      tellings: window.corvaneTellings, changes: window.rowChanges }));
    return delays(tellings, changes);
  } finally {
    await game.page.context().close();
  }
}

module.exports = { toldDelays };
