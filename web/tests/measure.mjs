// Figures for the README, not a test: the wasm size, the time from navigation to the first
// frame on the canvas (median of several loads), and the tab's main-thread busy time and timers
// fired while the story waits for a key, and the CPU of the whole browser (every process of its
// tree: the audio service and GPU process too) against the same browser over an empty page.
// Usage: node measure.mjs [SITE]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));
const chromiumPath = process.env.PP_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const LOADS = 7;
const IDLE_S = 10;

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});

// The CPU clock ticks of every process descended from this one: the browser and its helpers.
const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const treeTicks = () => {
  const parent = new Map();
  const ticks = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(pid, fields[1]);
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    } catch {
      // Gone meanwhile.
    }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p && p !== '0'; p = parent.get(p)) {
      if (p === String(process.pid)) {
        sum += t;
        break;
      }
    }
  }
  return sum;
};
// The browser's share of one core over IDLE_S seconds.
const treeShare = async (tab) => {
  const start = treeTicks();
  await tab.waitForTimeout(IDLE_S * 1000);
  return (treeTicks() - start) / CLOCK_TICKS / IDLE_S;
};

const firstFrames = [];
for (let i = 0; i < LOADS; i++) {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.panelplay?.firstFrameMs !== null);
  firstFrames.push(await page.evaluate(() => window.panelplay.firstFrameMs));
  await page.close();
}
firstFrames.sort((a, b) => a - b);

const empty = await browser.newPage();
await empty.goto('about:blank');
await empty.waitForTimeout(1000);
const emptyTree = await treeShare(empty);
await empty.close();

const page = await browser.newPage();
// Every timer the page sets is counted as it fires: each is a wake-up of the tab.
await page.addInitScript(() => {
  const setTimer = window.setTimeout;
  window.timersFired = 0;
  window.setTimeout = (callback, ...rest) =>
    setTimer(typeof callback === 'function'
      ? (...args) => { window.timersFired++; callback(...args); }
      : callback, ...rest);
});
await page.goto(server.url);
await page.waitForFunction(() => window.panelplay?.frames > 0);
await page.locator('#picture').press('Enter');
await page.locator('#picture').press('Space');
await page.waitForTimeout(1000);
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const metric = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
};
// The main thread's busy and script shares of the wall clock over IDLE_S seconds.
const timersFired = () => page.evaluate(() => window.timersFired);
const busyShare = async () => {
  const start = await metric();
  const startTimers = await timersFired();
  await page.waitForTimeout(IDLE_S * 1000);
  const end = await metric();
  const endTimers = await timersFired();
  const wall = end.Timestamp - start.Timestamp;
  return [(end.TaskDuration - start.TaskDuration) / wall,
    (end.ScriptDuration - start.ScriptDuration) / wall, (endTimers - startTimers) / wall];
};
const withTune = await busyShare();
const withTuneTree = await treeShare(page);
// F1 switches the tune off.
await page.locator('#picture').press('F1');
await page.waitForTimeout(500);
const silent = await busyShare();
const silentTree = await treeShare(page);
const percent = ([busy, script, timers]) =>
  `main thread busy ${(busy * 100).toFixed(2)}% (script ${(script * 100).toFixed(2)}%), ` +
  `${timers.toFixed(1)} timers a second`;

console.log(`wasm: ${statSync(join(site, 'panelplay.wasm')).size} bytes, ` +
  `panelplay.js: ${statSync(join(site, 'panelplay.js')).size} bytes`);
console.log(`first frame: median ${firstFrames[LOADS >> 1].toFixed(0)} ms after navigation ` +
  `(fastest ${firstFrames[0].toFixed(0)}, slowest ${firstFrames[LOADS - 1].toFixed(0)})`);
console.log(`waiting for a key, ${IDLE_S} s each: with the tune ${percent(withTune)}, ` +
  `tune off ${percent(silent)}`);
const core = (share) => `${(share * 100).toFixed(2)}%`;
console.log(`the whole browser, ${IDLE_S} s each: ${core(emptyTree)} of a core over an empty ` +
  `page; waiting with the tune ${core(withTuneTree)} (+${core(withTuneTree - emptyTree)}), ` +
  `tune off ${core(silentTree)} (+${core(silentTree - emptyTree)})`);
await browser.close();
await server.close();
