// The story's words beside the canvas (web/site/words.js), in Debian's Chromium: the aria-live
// region holds the demo's text after the first confirm, the places on the screen and a
// dialogue's answers are buttons that play the story alone, and "Read aloud" speaks each turn's
// texts, cutting off the last turn's.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './test_browser.mjs';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = resolve(process.env.PP_SITE || join(root, 'build-web/site'));
const SETTLE_MS = 10000;

// Words without their white space, so that where a line broke does not matter.
const squeezed = (text) => text.replace(/\s+/g, '');

// A text of the demo's sources as its author wrote it, the {...} codes left out.
function sourceText(file, name) {
  const source = readFileSync(join(root, 'demo/story', file), 'utf8');
  const start = source.indexOf(`=== ${name}\n`);
  assert.ok(start >= 0, `${name} in ${file}`);
  const body = source.slice(start).split('\n').slice(1);
  const end = body.findIndex((line) => line.startsWith('=== '));
  return body.slice(0, end < 0 ? undefined : end).join('\n').replace(/\{[^}]*\}/g, '');
}

// The golden transcript's blocks: what the walkthrough chose first, and what followed it.
function firstChoiceOfTheWalkthrough() {
  const blocks = readFileSync(join(root, 'tests/demo/expected/walkthrough-transcript.txt'), 'utf8')
    .split('\n\n');
  const i = blocks.findIndex((b) => b.startsWith('[chosen] '));
  return { choice: blocks[i].slice('[chosen] '.length).trim(), after: blocks[i + 1] };
}

let server;
let browser;

before(async () => {
  server = await serve(site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage() {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // What the page asks of the speech synthesis, beside what the synthesis does.
  await page.addInitScript(() => {
    window.spoken = [];
    const synth = window.speechSynthesis;
    if (!synth) return;
    const speak = synth.speak.bind(synth);
    const cancel = synth.cancel.bind(synth);
    synth.speak = (u) => { window.spoken.push('say:' + u.text); speak(u); };
    synth.cancel = () => { window.spoken.push('stop'); cancel(); };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
  assert.equal(await page.evaluate(() => window.panelplay.error), null);
  return { page, context, errors };
}

const regionText = (page) => page.locator('#story-text').innerText();
const untilRegionHas = (page, words) => page.waitForFunction(
  (w) => document.getElementById('story-text').textContent.replace(/\s+/g, '').includes(w),
  squeezed(words), { timeout: SETTLE_MS });

describe('the story\'s words', () => {
  test('are in the aria-live region after the first confirm; buttons meet, talk and answer',
    async () => {
      const { page, context, errors } = await openPage();
      // The region is there from the start, so the first message, the title page's lines, is
      // not lost.
      const region = page.locator('#story-text');
      assert.equal(await region.getAttribute('aria-live'), 'polite');
      await untilRegionHas(page, 'PICTURES AND WORDS');
      const canvas = page.locator('#picture');
      await canvas.press(' ');
      await untilRegionHas(page, sourceText('common.txt', 'after-title'));
      await canvas.press('Enter');
      await untilRegionHas(page, sourceText('common.txt', 'opening-0'));
      // Only this turn's text: the page after the title went with the confirm.
      assert.ok(!squeezed(await regionText(page)).includes(
        squeezed(sourceText('common.txt', 'after-title'))));

      // Buttons alone from here: the places on the screen, then the answers.
      const places = page.locator('#places button');
      await page.getByRole('button', { name: 'Meet' }).click();
      // Meeting uses the meet zone up.
      await page.getByRole('button', { name: 'Meet' }).waitFor({ state: 'detached', timeout: SETTLE_MS });
      await page.getByRole('button', { name: 'Talk' }).click();
      await page.waitForFunction(() => window.panelplay.words.dialogue, null, { timeout: SETTLE_MS });
      // In a dialogue only its answers are offered.
      assert.equal(await places.count(), 0);
      const { choice, after: answer } = firstChoiceOfTheWalkthrough();
      const buttons = page.locator('#choices button');
      await buttons.first().waitFor();
      const labels = await buttons.allTextContents();
      assert.ok(labels.length >= 2, `answers: ${JSON.stringify(labels)}`);
      assert.ok(labels.includes(choice), `${choice} among ${JSON.stringify(labels)}`);
      // The button alone: pointed at and confirmed through the pointing device.
      await page.getByRole('button', { name: choice }).click();
      await untilRegionHas(page, answer);
      await page.waitForFunction(() => window.panelplay.words.dialogue === null);
      assert.equal(await buttons.count(), 0);
      assert.ok(await page.locator('#choices').isHidden());
      assert.deepEqual(errors, []);
      await context.close();
    });

  test('"Show text" shows the region, and "Read aloud" speaks each turn, stopping the last',
    async () => {
      const { page, context } = await openPage();
      const region = page.locator('#story-text');
      assert.equal(await region.boundingBox().then((b) => b.height <= 1), true);
      await page.locator('#show-text').click();
      assert.equal(await page.locator('#show-text').getAttribute('aria-pressed'), 'true');
      const canvas = page.locator('#picture');
      await canvas.press(' ');
      await untilRegionHas(page, sourceText('common.txt', 'after-title'));
      assert.ok((await region.boundingBox()).height > 40, 'the text is shown under the screen');

      // Speech starts from the player's click on the toggle.
      await page.locator('#read-aloud').click();
      assert.equal(await page.locator('#read-aloud').getAttribute('aria-pressed'), 'true');
      await page.evaluate(() => { window.spoken = []; });
      await canvas.focus();
      await canvas.press('Enter');
      await untilRegionHas(page, sourceText('common.txt', 'opening-0'));
      const spoken = await page.evaluate(() => window.spoken);
      assert.equal(spoken[0], 'stop', JSON.stringify(spoken));
      assert.equal(squeezed(spoken[1].slice(4)),
        squeezed(sourceText('common.txt', 'opening-0')), JSON.stringify(spoken));
      // Off again: speech stops and nothing more is said.
      await page.locator('#read-aloud').click();
      await page.evaluate(() => { window.spoken = []; });
      await canvas.focus();
      await canvas.press('a');
      await page.waitForTimeout(500);
      assert.deepEqual(await page.evaluate(() => window.spoken), []);
      await context.close();
    });
});
