'use strict';
// One whole run of the browser version in Debian's chromium, as a player would make it: every
// screen it rests on compared with the headless host's frame at the same point, the tones it
// schedules on Web Audio against the headless host's tone log, and the page's CPU while the game
// idles in the command loop.
//
// CORVANE_WEB_DIR: the built web folder; CORVANE_REPLAY: the native corvane-replay.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, describe, it } = require('node:test');

const { recordAudioCalls, toneChanges, audibleChanges } = require('./support/audio');
const { measureCpu } = require('./support/cpu');
const { leavingAsks } = require('./support/page_watch');
const { replay } = require('./support/replay');
const { serve } = require('./support/server');
const { WIDTH, HEIGHT, compareScreens } = require('./support/screens');
const { launchBrowser, WebGame } = require('./support/web_game');

const WEB_DIR = process.env.CORVANE_WEB_DIR;
const REPLAY = process.env.CORVANE_REPLAY;

const POINTER_ASIDE = [636, 476];  // the arrow then covers only the screen's last few pixels
const BET_1 = [123, 469];
// Each step of the headless script has a minute of virtual time; its frame is taken at the end.
const STEP_MS = 60000;
// Every random draw of the headless run is 0, but for the reels' last frame: all stars of the
// starfield then fall on (13, 30) and those of the about box's panel on (150, 80).
const PILES = [[13, 30], [150, 80]];
const REEL_CELLS = [0, 1, 2, 3].map((i) => [265 + 20 * i, 207]);
// The speaker rests after a second of silence; a tone after that may start on a new time base.
const SPEAKER_REST_MS = 1000;
// The page's main thread idling in the command loop, in percent of a core: measured at 0.01 to
// 0.07; a loop that woke every few milliseconds would take several.
const IDLE_CPU_MOST = 2;

// The run: what the page is given at each step, and the same in the headless script.
const STEPS = [
  { name: 'title box' },
  { name: 'main screen after a blank', key: 'Space', script: 'key 32',
    heard: ['You have 5000 in hand.'] },
  { name: 'bet by key', key: '1', script: "key '1'",
    heard: ['1 coin(s) inserted', 'You have 4999 in hand.'] },
  { name: 'bet by click', click: BET_1, script: `click ${BET_1.join(' ')}`,
    heard: ['2 coin(s) inserted', 'You have 4998 in hand.'] },
  { name: 'pull', key: 'Space', script: 'key 32' },
  { name: 'about box', key: 'F1', script: 'ext 59' },
  { name: 'machine after the about box', key: 'Enter', script: 'key 13' },
  { name: 'quit dialog', key: 'Escape', script: 'key 27' },
  { name: 'farewell screen', key: 'y', script: "key 'y'" },
];
const PULL = STEPS.findIndex((step) => step.name === 'pull');
// Keys the quit dialog ignores, pressed while it shows: whether the page keeps each from the
// browser, and the codes the headless script gets for them.
const IGNORED_KEYS = [
  { key: 'F1', claimed: true, script: 'ext 59' },
  { key: 'Space', claimed: true, script: 'key 32' },
  { key: 'a', claimed: true, script: "key 'a'" },
  { key: 'ArrowDown', claimed: true, script: 'ext 80' },
  { key: 'F2', claimed: false, script: 'ext 60' },
  { key: 'Control+e', claimed: false, script: 'key 5' },
  { key: 'Alt+x', claimed: false, script: 'ext 45' },
];

const zeros = (n) => Array(n).fill(0);

// The headless script up to step `last`, with the reels the pull ends on (0 heart .. 3 spade).
function script(last, reels) {
  const random = [...zeros(2000 * 3), ...zeros(24 * 4), ...reels, ...zeros(600 * 3)];
  const lines = [`random ${random.join(' ')}`, `at 0 move ${POINTER_ASIDE.join(' ')}`];
  STEPS.slice(0, last + 1).forEach((step, i) => {
    const at = i * STEP_MS;
    if (step.script) lines.push(`at ${at} ${step.script}`);
    if (step.click) lines.push(`at ${at} move ${POINTER_ASIDE.join(' ')}`);
    if (step.name === 'quit dialog') {
      IGNORED_KEYS.forEach((k, n) => lines.push(`at ${at + 1000 + 100 * n} ${k.script}`));
    }
    lines.push(`at ${at + STEP_MS - 1000} shot step${i}.png`);
  });
  return lines.join('\n') + '\n';
}

const inputTimes = () => STEPS.flatMap((step, i) => {
  if (!step.script) return [];
  const at = i * STEP_MS;
  return step.name === 'quit dialog' ? [at, ...IGNORED_KEYS.map((_, n) => at + 1000 + 100 * n)] : [at];
});

function sameCell(a, ax, ay, b, bx, by) {
  for (let y = 0; y < 8; ++y) {
    for (let x = 0; x < 8; ++x) if (a.at(ax + x, ay + y) !== b.at(bx + x, by + y)) return false;
  }
  return true;
}

// Which suit each reel of the page shows, from a headless frame with reels heart .. spade.
function readReels(screen, reference) {
  return REEL_CELLS.map(([x, y]) => {
    const suit = REEL_CELLS.findIndex(([rx, ry]) => sameCell(screen, x, y, reference, rx, ry));
    assert.notEqual(suit, -1, `the reel at x ${x} shows no suit`);
    return suit;
  });
}

describe('the browser version', { timeout: 240000 }, () => {
  let server, browser, game;
  let early;  // the headless run up to the pull: frames step0 ...
  let run;  // the whole headless run, once the page's pull has shown its reels: frames and tones
  let audioCalls;  // read before the page starts again
  let recording;  // what "Save the recording" downloads

  before(async () => {
    assert.ok(WEB_DIR && REPLAY, 'CORVANE_WEB_DIR and CORVANE_REPLAY are set');
    server = await serve(WEB_DIR);
    browser = await launchBrowser();
    game = await WebGame.open(browser, server.url, recordAudioCalls);
    // Up to the pull, with a pull of reels heart, diamond, club, spade to read the page's reels by.
    early = replay(REPLAY, script(PULL, [0, 1, 2, 3]));
    await startPlaying();
  });

  // Once the game is up (the title box's grey shows) it follows the mouse: out of the way.
  async function startPlaying() {
    await game.waitForTitle();
    await game.move(...POINTER_ASIDE);
  }

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  // The page's "Save the recording": the file the browser downloads.
  async function saveRecording() {
    const save = game.page.locator('#save');
    await save.waitFor({ state: 'visible', timeout: 10000 });
    const [download] = await Promise.all([game.page.waitForEvent('download'), save.click()]);
    return fs.readFileSync(await download.path(), 'utf8');
  }

  async function playStep(i) {
    const step = STEPS[i];
    if (step.key) await game.key(step.key);
    if (step.click) {
      await game.click(...step.click);
      await game.move(...POINTER_ASIDE);
    }
  }

  // The headless frame of step `i`: from the whole run from the pull on.
  const frame = (i) => (i < PULL ? early : run).frames[`step${i}`];

  async function expectStep(i) {
    return game.waitForScreen(frame(i),
                              { what: STEPS[i].name, pointer: POINTER_ASIDE, piles: PILES });
  }

  it('shows the title box on a canvas at a whole scale, crisp and centred', async () => {
    const { screen } = await expectStep(0);
    assert.equal(compareScreens(screen, frame(0)).stars, 0);
    const r = await game.rect();
    assert.ok(Number.isInteger(r.width / WIDTH) && r.width / WIDTH >= 2, `scale of ${r.width} px`);
    assert.equal(r.width / WIDTH, r.height / HEIGHT);
    assert.ok(Math.abs(2 * (r.left - r.stage.left) + r.width - r.stage.width) <= 1, 'centred across');
    assert.ok(Math.abs(2 * (r.top - r.stage.top) + r.height - r.stage.height) <= 1, 'centred down');
    assert.equal(await game.page.title(), 'Corvane Version 3');
  });

  for (const i of [1, 2, 3]) {
    it(`shows the ${STEPS[i].name}`, async () => {
      await playStep(i);
      const { stars } = await expectStep(i);
      assert.ok(stars > 0 && stars <= 2000, `${stars} star pixels`);
      // A screen reader hears the message line and the purse (not the line's placeholder).
      for (const words of STEPS[i].heard) await game.waitToHear(words);
    });
  }

  it('pulls the lever: the reels stop on suits, and the message and the purse follow the rules',
     async () => {
       await playStep(PULL);
       // The reels run on delays alone; meanwhile the page still answers at once.
       let slowest = 0;
       for (let n = 0; n < 10; ++n) {
         const asked = performance.now();
         await game.page.evaluate(() => 0);
         slowest = Math.max(slowest, performance.now() - asked);
         await game.page.waitForTimeout(100);
       }
       console.log(`page answers during the pull within ${slowest.toFixed(1)} ms`);
       // The win, shown once the reels have stopped, and the purse it leaves, told once the count
       // has ended.
       await game.page.waitForFunction(() => window.corvaneHeard.some((w) => w.startsWith('Win ')),
                                       null, { timeout: 30000 });
       const win = (await game.spoken()).map((words) => /^Win (\d+) coin\(s\)$/.exec(words))
                       .filter(Boolean).map((m) => Number(m[1]));
       assert.equal(win.length, 1, `the win is told once: ${await game.spoken()}`);
       await game.waitToHear(`You have ${4998 + win[0]} in hand.`);
       const reels = readReels(await game.screen(), early.frames[`step${PULL}`]);
       run = replay(REPLAY, script(STEPS.length - 1, reels));
       await expectStep(PULL);
     });

  it('idles in the command loop at next to no CPU', async () => {
    await game.page.waitForTimeout(SPEAKER_REST_MS + 500);
    const cpu = await measureCpu(game.page, 5000);
    console.log(`web host idle in the command loop: page main thread ${cpu.page.toFixed(2)}% ` +
                `of a core, all browser processes ${cpu.browser.toFixed(2)}%`);
    assert.ok(cpu.page < IDLE_CPU_MOST, `the page's main thread took ${cpu.page.toFixed(2)}% of a core`);
  });

  it('shows the about box and the machine after it', async () => {
    for (const i of [PULL + 1, PULL + 2]) {
      await playStep(i);
      await expectStep(i);
    }
  });

  it('shows the quit dialog, which ignores other keys; the page keeps only its own keys',
     async () => {
       const quit = PULL + 3;
       await playStep(quit);
       await expectStep(quit);
       await game.page.evaluate(() => {
         window.keptKeys = [];
         window.addEventListener('keydown', (e) => {
           if (!['Control', 'Alt', 'Shift', 'Meta'].includes(e.key)) window.keptKeys.push(e.defaultPrevented);
         });
       });
       for (const k of IGNORED_KEYS) await game.key(k.key);
       assert.deepEqual(await game.page.evaluate(() => window.keptKeys),
                        IGNORED_KEYS.map((k) => k.claimed));
       await expectStep(quit);
     });

  it('shows the farewell screen, then a black canvas and a way to play again', async () => {
    const farewell = STEPS.length - 1;
    await playStep(farewell);
    await expectStep(farewell);
    await game.key('x');
    const again = game.page.locator('#again');
    await again.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await game.page.locator('#status').innerText(), /The game has ended\. Play again Save the recording/);
    assert.equal(await game.page.evaluate(leavingAsks), false, 'an ended game is left without a question');
    // The canvas itself: the line that says so may lie over the picture.
    assert.ok(await game.canvas.evaluate((canvas) => canvas.getContext('2d')
        .getImageData(0, 0, canvas.width, canvas.height).data
        .every((value, i) => value === (i % 4 === 3 ? 255 : 0))), 'the canvas is black');
    assert.deepEqual(game.errors, []);
    audioCalls = await game.page.evaluate(() => window.recordedAudioCalls);
    recording = await saveRecording();
    await again.click();
    await startPlaying();
    await game.waitForScreen(frame(0), { what: 'the title box again', pointer: POINTER_ASIDE });
  });

  it('saves a recording of the run that replays it, reels and tones alike', () => {
    assert.match(recording.split('\n')[0], /^recording 1 corvane \d+\.\d+\.\d+$/);
    const replayed = replay(REPLAY, recording);
    assert.deepEqual(audibleChanges(replayed.tones).map((c) => c.hz),
                     toneChanges(audioCalls).map((c) => c.hz));
  });

  it('schedules the headless host\'s tones, each change at its exact time', async () => {
    const web = toneChanges(audioCalls);
    const headless = audibleChanges(run.tones);
    assert.ok(headless.length > 50, `${headless.length} tone changes`);
    assert.deepEqual(web.map((c) => c.hz), headless.map((c) => c.hz));
    // Durations between changes, where the game paced them by its delays alone (no input between)
    // and the speaker did not rest.
    const inputs = inputTimes();
    let compared = 0, worst = 0;
    for (let i = 0; i + 1 < headless.length; ++i) {
      const from = headless[i].ms, to = headless[i + 1].ms;
      if (inputs.some((t) => t > from && t <= to)) continue;
      if (headless[i].hz === 0 && to - from >= SPEAKER_REST_MS) continue;
      const error = Math.abs((web[i + 1].ms - web[i].ms) - (to - from));
      worst = Math.max(worst, error);
      assert.ok(error < 0.01, `change ${i + 1}: ${web[i + 1].ms - web[i].ms} ms, headless ${to - from}`);
      ++compared;
    }
    console.log(`tone timeline: ${headless.length} changes, ${compared} durations compared, ` +
                `largest difference ${worst.toFixed(6)} ms`);
  });
});
