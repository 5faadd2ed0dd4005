// The page without a keyboard, in Debian's Chromium: a phone (390 x 844, touch, mobile) plays the
// demo's first choices with taps and the buttons below the picture, saves and loads by buttons
// and by the menu, and plays again after quitting; a finger drags the pointer and a two-finger
// tap is Esc; the page fits the phone either way up and a desktop's window; a desktop's mouse
// points, clicks and right-clicks. Each snapshot must equal the headless runner's of the same
// input script (input/touch.txt, input/mouse.txt) pixel for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { SETTLE_MS, script, settleOn } from './canvas_reference.mjs';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = resolve(process.env.PP_SITE || join(root, 'build-web/site'));
const reference = resolve(process.env.PP_REFERENCE || join(root, 'build-web/reference'));
const artifacts = resolve(process.env.PP_ARTIFACTS || join(root, 'build-web/artifacts'));
const chromiumPath = process.env.PP_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
  deviceScaleFactor: 2 };
const PHONE_ON_ITS_SIDE = { ...PHONE, viewport: { width: 844, height: 390 } };
const DESKTOP = { viewport: { width: 1280, height: 800 } };
// The buttons below the picture that stand for a script's keys.
const BUTTONS = { s: 'Save', c: 'Load', a: 'Again', r: 'Replay', Esc: 'Quit', y: 'Yes', n: 'No',
  F1: 'Music', ...Object.fromEntries([...'0123456789'].map((d) => [d, d])) };

let server;
let browser;

before(async () => {
  server = await serve(site, { '/reference/': reference });
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(device, query = '') {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.close = async () => {
    await context.close();
    assert.deepEqual(errors, []);
  };
  page.cdp = () => context.newCDPSession(page);
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
  assert.equal(await page.evaluate(() => window.panelplay.error), null);
  return page;
}

// The Hercules card's 720 x 348 raster shows the game's 640 x 200 screen inside a border.
const HERCULES_AREA = { x: 40, y: 74, w: 640, h: 200 };

// The middle of a cell of the game's grid, in the page's CSS pixels: of `area` of the canvas, or
// all of it.
async function cellPoint(page, row, column, area = null) {
  return page.evaluate(([r, c, given]) => {
    const canvas = document.getElementById('picture');
    const box = canvas.getBoundingClientRect();
    const area = given ?? { x: 0, y: 0, w: canvas.width, h: canvas.height };
    return {
      x: box.left + (area.x + (c + 0.5) * area.w / 40) * box.width / canvas.width,
      y: box.top + (area.y + (r + 0.5) * area.h / 25) * box.height / canvas.height,
    };
  }, [row, column, area]);
}

const button = (page, name) => page.locator('#game-buttons').getByRole('button',
  { name, exact: true });
const sent = (page) => page.evaluate(() => window.panelplay.pointing.sent);

async function expectSnap(page, folder, snap) {
  const last = await settleOn(page, `${folder}/${snap}`);
  if (last !== 0) {
    await page.screenshot({ path: join(artifacts, `${folder}-${snap}.png`) });
  }
  assert.equal(last, 0, `${folder}: the canvas differs from the headless ${snap}.png`);
}

// Plays an input script with taps and buttons (`touch`) or the mouse and keys: the tokens after
// `from` up to `to`, both included, or the whole script; its snapshots are in `folder`.
async function play(page, name, touch, { from = null, to = null, folder = name, area = null } = {}) {
  const tokens = script(name);
  const first = from === null ? 0 : tokens.indexOf(from);
  const last = to === null ? tokens.length - 1 : tokens.indexOf(to, first);
  assert.ok(first >= 0 && last >= first, `${from} to ${to} in ${name}`);
  for (const token of tokens.slice(first, last + 1)) {
    const cell = /^(click|point):(\d+),(\d+)$/.exec(token);
    if (token.startsWith('snap:')) {
      await expectSnap(page, folder, token.slice(5));
    } else if (cell) {
      const [row, column] = [Number(cell[2]), Number(cell[3])];
      const at = await cellPoint(page, row, column, area);
      if (cell[1] === 'click') {
        if (touch) await page.touchscreen.tap(at.x, at.y);
        else await page.mouse.click(at.x, at.y);
      } else if (touch) {
        // A finger does not hover: the tap before left the pointer there.
        assert.deepEqual((await sent(page)).at(-1), { row, column, click: false });
      } else {
        await page.mouse.move(at.x, at.y);
      }
    } else if (touch) {
      await button(page, BUTTONS[token]).tap();
    } else if (token === 'Esc') {
      // Where the mouse is, so that it does not point anew.
      await page.mouse.down({ button: 'right' });
      await page.mouse.up({ button: 'right' });
    } else {
      await page.locator('#picture').press(token);
    }
  }
}

// Whether the page scrolls, and where the picture and the buttons are, at this size.
async function layout(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const scroller = document.scrollingElement;
    return {
      scrolls: scroller.scrollHeight > innerHeight || scroller.scrollWidth > innerWidth,
      picture: box('picture'),
      buttons: box('game-buttons'),
      help: box('help'),
      width: innerWidth,
      height: innerHeight,
    };
  });
}
const inside = (b, l) => b.left >= 0 && b.top >= 0 && b.right <= l.width + 0.5 &&
  b.bottom <= l.height + 0.5;

describe('the page without a keyboard', () => {
  test('a phone plays the first choices with taps, saves and loads by buttons, quits and plays again',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true);
      await page.waitForFunction(() => window.panelplay.ended !== null, null,
        { timeout: SETTLE_MS });
      assert.equal(await page.evaluate(() => window.panelplay.ended), 0);
      // Saved by the buttons, in the browser's storage.
      const files = await page.evaluate(() => window.panelplay.saveFiles());
      assert.ok(files.some((f) => f.name === 'skar3' && f.size === 348), JSON.stringify(files));
      // No "reload": the page offers a new game, which starts at the title page again.
      await button(page, 'Play again').tap();
      await expectSnap(page, 'touch', 'title');
      assert.equal(await page.evaluate(() => window.panelplay.ended), null);
      await page.touchscreen.tap(...Object.values(await cellPoint(page, 12, 20)));
      await expectSnap(page, 'touch', 'text8');
      await page.close();
    });

  test('on the Hercules card a tap finds its cell inside the border around the game\'s screen',
    async () => {
      const page = await openPage(PHONE, '?adapter=H');
      await play(page, 'touch', true, { to: 'snap:choices', folder: 'touch-H',
        area: HERCULES_AREA });
      await page.close();
    });

  test('the buttons offer only what the game takes: digits at the slot prompt, Yes and No at quit',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true, { to: 'snap:met' });
      const shown = () => page.evaluate(() => [...document.querySelectorAll(
        '#game-buttons button')].filter((b) => b.offsetParent !== null && !b.disabled)
        .map((b) => b.textContent));
      assert.deepEqual(await shown(),
        ['Menu', 'Again', 'Replay', 'Save', 'Load', 'Music', 'Quit']);
      await button(page, 'Save').tap();
      await button(page, 'Cancel').waitFor();
      assert.deepEqual(await shown(), [...'0123456789', 'Cancel']);
      // Cancelled, the game's text after the prompt waits for a tap.
      await button(page, 'Cancel').tap();
      await page.waitForFunction(() => window.panelplay.gameWait === 0);
      await page.touchscreen.tap(...Object.values(await cellPoint(page, 12, 20)));
      await page.waitForFunction(() => window.panelplay.gameWait === 3);
      await button(page, 'Quit').tap();
      await button(page, 'No').waitFor();
      assert.deepEqual(await shown(), ['Yes', 'No']);
      await button(page, 'No').tap();
      await page.waitForFunction(() => window.panelplay.gameWait === 3);
      // In a dialogue the game loads nothing: Load is greyed.
      await page.touchscreen.tap(...Object.values(await cellPoint(page, 20, 5)));
      await expectSnap(page, 'touch', 'choices');
      assert.equal(await button(page, 'Load').isDisabled(), true);
      assert.equal(await button(page, 'Save').isDisabled(), false);
      await page.close();
    });

  test('a dragged finger moves the pointer above it and confirms where lifted, not off the picture; two fingers are Esc',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true, { to: 'snap:met' });
      const cdp = await page.cdp();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type,
        touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
      const box = await page.locator('#picture').boundingBox();
      const fingerRow = (y) => Math.floor((y - box.y) * 25 / box.height);
      const before = (await sent(page)).length;
      // Down on the picture's middle, dragged to the portrait, lifted there: at each step the
      // pointer is above the finger, in its column.
      const start = await cellPoint(page, 12, 20);
      const end = await cellPoint(page, 20, 5);
      await touch('touchStart', [start]);
      let pointed = null;
      for (let i = 1; i <= 4; i++) {
        const at = { x: start.x + (end.x - start.x) * i / 4, y: start.y + (end.y - start.y) * i / 4 };
        await touch('touchMove', [at]);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
          requestAnimationFrame(done))));
        pointed = (await sent(page)).at(-1);
        assert.ok(!pointed.click && pointed.row < fingerRow(at.y), JSON.stringify(pointed));
      }
      assert.equal(pointed.column, 5);
      assert.ok(pointed.row >= 16, JSON.stringify(pointed));
      await touch('touchEnd', []);
      const drag = (await sent(page)).slice(before);
      assert.deepEqual(drag.filter((e) => e.click), [{ ...pointed, click: true }]);
      // Dragged off the bottom of the picture and lifted there: nothing is confirmed.
      const count = (await sent(page)).length;
      await touch('touchStart', [start]);
      await touch('touchMove', [{ x: start.x, y: box.y + box.height - 2 }]);
      await touch('touchMove', [{ x: start.x, y: box.y + box.height + 60 }]);
      await touch('touchEnd', []);
      const off = (await sent(page)).slice(count);
      assert.ok(off.length >= 1 && off.every((e) => !e.click), JSON.stringify(off));
      // Two fingers tapped together: Esc, the quit prompt; No goes back.
      await touch('touchStart', [start, { x: start.x + 60, y: start.y }]);
      await touch('touchEnd', []);
      await button(page, 'No').waitFor();
      assert.equal(await page.evaluate(() => window.panelplay.pointing.twoFingerTaps), 1);
      await button(page, 'No').tap();
      await page.close();
    });

  test('the menu saves into a slot with its picture and date, and loads it from the list',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'menu', true, { to: 'snap:chosen' });
      const menu = page.locator('#menu');
      await button(page, 'Menu').tap();
      await menu.getByRole('button', { name: 'Save', exact: true }).tap();
      const slots = menu.locator('button.slot');
      assert.deepEqual(await slots.allTextContents(),
        [...'0123456789'].map((d) => `${d}  empty`));
      await slots.nth(3).tap();
      assert.equal(await menu.isHidden(), true);
      // The game's own save, its "saved" text answered by the page, and the picture kept.
      await expectSnap(page, 'menu', 'saved');
      await page.waitForFunction(() => window.panelplay.slotPicturesKept === 1);
      await play(page, 'menu', true, { from: 'snap:saved', to: 'snap:stepped' });
      await button(page, 'Menu').tap();
      await menu.getByRole('button', { name: 'Load', exact: true }).tap();
      const text = await slots.allTextContents();
      assert.match(text[3], /^3 {2}Episode 0 {2}\d{4}-\d\d-\d\d \d\d:\d\d$/);
      assert.deepEqual(text.filter((t, i) => i !== 3), [...'012456789'].map((d) => `${d}  empty`));
      assert.equal(await slots.nth(5).isDisabled(), true);
      const picture = await slots.nth(3).locator('img').evaluate(async (img) => {
        await img.decode();
        return [img.naturalWidth, img.naturalHeight];
      });
      assert.deepEqual(picture, [160, 120]);
      await slots.nth(3).tap();
      await expectSnap(page, 'menu', 'loaded');
      await page.close();
    });

  test('a menu save the save folder refuses is said in the menu, and keeps no picture',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'menu', true, { to: 'snap:chosen' });
      // A folder nothing can be written into, as a full or locked storage is.
      await page.evaluate(() => window.panelplay.module.FS.chmod(window.panelplay.saveDir, 0o555));
      const menu = page.locator('#menu');
      await button(page, 'Menu').tap();
      await menu.getByRole('button', { name: 'Save', exact: true }).tap();
      await menu.locator('button.slot').nth(3).tap();
      // The save folder's report: the game's own disk-error prompt waits for the player.
      await page.waitForFunction(() => window.panelplay.saveFailure === 'Slot 3 was not saved.');
      await button(page, 'Menu').tap();
      assert.match(await menu.textContent(), /Slot 3 was not saved\./);
      assert.equal(await page.evaluate(() => window.panelplay.slotPicturesKept ?? 0), 0);
      await page.close();
    });

  test('the page fits a phone either way up, and keeps 4:3 and the help line in view on a desktop too',
    async () => {
      for (const device of [PHONE, PHONE_ON_ITS_SIDE, DESKTOP]) {
        const page = await openPage(device);
        const l = await layout(page);
        const name = `${l.width}x${l.height}`;
        await page.screenshot({ path: join(artifacts, `layout-${name}.png`) });
        // A phone plays without scrolling; a desktop's window may scroll to what is below the
        // help line.
        if (device.hasTouch) assert.equal(l.scrolls, false, `${name}: the page scrolls`);
        assert.ok(inside(l.picture, l) && inside(l.buttons, l), `${name}: ${JSON.stringify(l)}`);
        assert.ok(Math.abs(l.picture.width / l.picture.height - 4 / 3) < 0.01, name);
        assert.ok(l.help.bottom <= l.height, `${name}: the help line is below the fold`);
        // Large enough to play on: half the screen's width at least.
        assert.ok(l.picture.width >= l.width / 2, `${name}: ${l.picture.width}`);
        if (device.hasTouch) {
          // A double tap on the picture or a button zooms nothing.
          for (const target of ['#picture', '#game-buttons button']) {
            const b = await page.locator(target).first().boundingBox();
            for (let i = 0; i < 2; i++) await page.touchscreen.tap(b.x + 10, b.y + 10);
          }
          await page.waitForTimeout(400);
          assert.equal(await page.evaluate(() => visualViewport.scale), 1, `${name}: zoomed`);
        }
        await page.close();
      }
    });

  test('at a desktop size the mouse points, clicks and right-clicks Esc', async () => {
    const page = await openPage(DESKTOP);
    await play(page, 'mouse', false);
    assert.equal(await page.evaluate(() => getComputedStyle(
      document.getElementById('picture')).cursor), 'none');
    await page.close();
  });
});
