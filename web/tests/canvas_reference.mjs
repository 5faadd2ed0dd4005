// What the browser tests share: the tokens of an input script, and how far the canvas is from
// the headless runner's snapshot of the same moment.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
// How long the page may take to come to a snapshot's picture on a slow machine.
export const SETTLE_MS = 10000;

// The tokens of an input script, TOKEN*N written out N times.
export function script(name) {
  const file = name.includes('/') ? join(root, name) : join(here, 'input', name + '.txt');
  return readFileSync(file, 'utf8').replace(/\/\/.*$/gm, '').split(/\s+/).filter(Boolean)
    .flatMap((token) => {
      const repeat = /^(.+)\*(\d+)$/.exec(token);
      return repeat ? Array(Number(repeat[2])).fill(repeat[1]) : [token];
    });
}

// Pixels of the canvas that differ from the reference PNG, or a note on why they can't match.
export async function mismatch(page, name) {
  return page.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.getElementById('picture');
    if (canvas.width !== image.width || canvas.height !== image.height) {
      return `canvas ${canvas.width}x${canvas.height}, reference ${image.width}x${image.height}`;
    }
    const scratch = new OffscreenCanvas(image.width, image.height).getContext('2d');
    scratch.drawImage(image, 0, 0);
    const want = scratch.getImageData(0, 0, image.width, image.height).data;
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differ = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) differ++;
    }
    return differ;
  }, `/reference/${name}.png`);
}

// Waits for the canvas to come to the snapshot, and gives the pixels still differing (0 once
// it has), or the note on why they can't match.
export async function settleOn(page, name) {
  let last;
  const until = Date.now() + SETTLE_MS;
  do {
    last = await mismatch(page, name);
    if (last === 0) break;
    await page.waitForTimeout(50);
  } while (Date.now() < until);
  return last;
}
