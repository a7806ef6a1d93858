'use strict';
// The web folder served on localhost by the project's own server (scripts/serve-web), as players
// get it, behind a pass-through that notes every request that reached the network.

const { spawn } = require('node:child_process');
const http = require('node:http');
const path = require('node:path');
const readline = require('node:readline');

const SERVE = path.join(__dirname, '..', '..', '..', 'scripts', 'serve-web');

// Starts scripts/serve-web on a free port; resolves with its address once it has said it.
function startServer(folder) {
  const child = spawn('python3', [SERVE, '0', folder], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`serve-web ended with ${code}`)));
    readline.createInterface({ input: child.stdout }).once('line', (line) => {
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      if (match) resolve({ port: Number(match[1]), child });
      else reject(new Error(`serve-web said ${line}`));
    });
  });
}

// { url, requests: ['/corvane.wasm?v=...', ...] as they came, sent: bytes of every answer's
// body as sent (gzipped where it was), close() }. Setting `slow` to { latencyMs, bytesPerSecond }
// makes every request wait that long and every answer come at that rate, as a slow network would,
// for the page and its service worker alike. Setting `stalled` to a pattern leaves every request
// whose address matches it unanswered, as a download stalled for good.
async function serve(folder) {
  const { port, child } = await startServer(folder);
  const requests = [];
  const served = { requests, sent: 0, slow: null, stalled: null };
  const pass = (request, response) => {
    const upstream = http.request({ port, host: '127.0.0.1', path: request.url, method: request.method,
                                    headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.on('data', (chunk) => {
        served.sent += chunk.length;
        if (!served.slow) return;
        answer.pause();
        setTimeout(() => answer.resume(), 1000 * chunk.length / served.slow.bytesPerSecond);
      });
      answer.pipe(response);
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  };
  const proxy = http.createServer((request, response) => {
    requests.push(request.url);
    if (served.stalled && served.stalled.test(request.url)) return;
    if (served.slow) setTimeout(() => pass(request, response), served.slow.latencyMs);
    else pass(request, response);
  });
  return new Promise((resolve) => {
    proxy.listen(0, '127.0.0.1', () => {
      resolve(Object.assign(served, {
        url: `http://127.0.0.1:${proxy.address().port}/`,
        close: () => {
          proxy.close();
          proxy.closeAllConnections();
          child.removeAllListeners('exit');
          child.kill();
        },
      }));
    });
  });
}

module.exports = { serve };
