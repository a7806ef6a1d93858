'use strict';
// CPU time, for figures: the page's main thread (from the browser's own counters) and every
// process of the browser together (from /proc).

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString());

function processTable() {
  const table = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      // The fields after the command name, which is in parentheses and may hold spaces.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.push({ pid: Number(pid), ppid: Number(fields[1]),
                   ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

// CPU seconds used so far by every process below this one (the browser and its helpers).
function descendantsCpuSeconds() {
  const table = processTable();
  const mine = new Set([process.pid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const p of table) {
      if (!mine.has(p.pid) && mine.has(p.ppid)) {
        mine.add(p.pid);
        grew = true;
      }
    }
  }
  mine.delete(process.pid);
  return table.filter((p) => mine.has(p.pid)).reduce((sum, p) => sum + p.ticks, 0) / TICKS_PER_SECOND;
}

async function mainThreadSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Percent of one core over `ms` of wall time: { page, browser }.
async function measureCpu(page, ms) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const pageBefore = await mainThreadSeconds(cdp);
  const browserBefore = descendantsCpuSeconds();
  const started = process.hrtime.bigint();
  await page.waitForTimeout(ms);
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  const pageAfter = await mainThreadSeconds(cdp);
  const browserAfter = descendantsCpuSeconds();
  await cdp.detach();
  return { page: 100 * (pageAfter - pageBefore) / wall, browser: 100 * (browserAfter - browserBefore) / wall };
}

module.exports = { measureCpu };
