'use strict';
// The headless host's frames and tone log for a script, from the corvane-replay tool.

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { screenFromPng } = require('./screens');

// Runs the script; returns { frames: { name: Screen }, tones: [{ ms, hz }] }.
function replay(binary, scriptText) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-replay-'));
  try {
    const script = path.join(dir, 'script.txt');
    fs.writeFileSync(script, scriptText);
    execFileSync(binary, [script, dir], { stdio: ['ignore', 'ignore', 'inherit'] });
    const frames = {};
    for (const name of fs.readdirSync(dir).filter((file) => file.endsWith('.png'))) {
      frames[name.slice(0, -4)] = screenFromPng(fs.readFileSync(path.join(dir, name)));
    }
    const tones = fs.readFileSync(path.join(dir, 'tones.txt'), 'utf8').trim().split('\n')
        .filter(Boolean).map((line) => {
          const [ms, hz] = line.split(' ').map(Number);
          return { ms, hz };
        });
    return { frames, tones };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { replay };
