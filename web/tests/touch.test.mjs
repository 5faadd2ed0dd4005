// The page without a keyboard, in Debian's Chromium: a phone (390 x 844, touch, mobile) plays the
// demo's first choices with taps and the buttons below the picture, saves and loads by buttons
// and by the menu, and plays again after quitting; a finger drags the pointer and a two-finger
// tap is Esc; the page fits the phone either way up and a desktop's window; a desktop's mouse
// points, clicks and right-clicks. The phone plays the whole demo by taps alone (the clicks of
// tests/demo/walkthrough-clicks.txt, every prompt answered by a button); the slot lists are
// measured on its screen; the page's signs, zoom and CRT look are looked at. Each snapshot must
// equal the headless runner's of the same input script pixel for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './test_browser.mjs';
import { SETTLE_MS, script, settleOn } from './canvas_reference.mjs';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = resolve(process.env.PP_SITE || join(root, 'build-web/site'));
const reference = resolve(process.env.PP_REFERENCE || join(root, 'build-web/reference'));
const artifacts = resolve(process.env.PP_ARTIFACTS || join(root, 'build-web/artifacts'));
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
  browser = await launchChromium();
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
    } else if (touch && /^\d$/.test(token)) {
      // The game's slot prompt is answered from its list of the ten slots.
      await page.locator('#menu button.slot').nth(Number(token)).tap();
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

  test('the buttons offer only what the game takes: the ten slots at the slot prompt, saying save or load, Continue, Yes and No',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true, { to: 'snap:met' });
      const shown = () => page.evaluate(() => [...document.querySelectorAll(
        '#game-buttons button, #places button')].filter((b) => b.offsetParent !== null &&
        !b.disabled).map((b) => b.textContent));
      const commands = ['Menu', 'Again', 'Replay', 'Save', 'Load', 'Music', 'Quit', 'Places'];
      const places = await page.locator('#places button').allTextContents();
      assert.ok(places.length > 0);
      assert.deepEqual(await shown(), [...commands, ...places]);
      const menu = page.locator('#menu');
      const slots = menu.locator('button.slot');
      for (const [name, heading, saving] of [['Save', 'Save in which slot?', true],
        ['Load', 'Load which slot?', false]]) {
        await button(page, name).tap();
        await menu.getByRole('button', { name: 'Cancel' }).waitFor();
        // Over the whole page, the picture and its buttons under it; no person button is left.
        assert.equal(await menu.locator('h2').textContent(), heading);
        assert.equal(await slots.count(), 10);
        assert.deepEqual(await shown(), []);
        assert.equal(await page.evaluate(() => ['picture', 'game-buttons'].every((id) => {
          const b = document.getElementById(id).getBoundingClientRect();
          return document.getElementById('menu')
            .contains(document.elementFromPoint(b.x + b.width / 2, b.y + 4));
        })), true);
        // Nothing is saved yet: a load offers no slot.
        const enabled = await slots.evaluateAll((list) => list.filter((b) => !b.disabled).length);
        assert.equal(enabled, saving ? 10 : 0);
        // Cancelled, the game's text after the prompt waits for Continue (or a tap).
        await menu.getByRole('button', { name: 'Cancel' }).tap();
        await button(page, 'Continue').waitFor();
        assert.equal(await menu.isHidden(), true);
        assert.deepEqual(await shown(), ['Menu', 'Continue']);
        await button(page, 'Continue').tap();
        await page.waitForFunction(() => window.panelplay.gameWait === 3);
      }
      await button(page, 'Quit').tap();
      await button(page, 'No').waitFor();
      assert.deepEqual(await shown(), ['Yes', 'No']);
      await button(page, 'No').tap();
      await page.waitForFunction(() => window.panelplay.gameWait === 3);
      // In a dialogue the game loads nothing: Load is greyed, and the page says why.
      await page.touchscreen.tap(...Object.values(await cellPoint(page, 20, 5)));
      await expectSnap(page, 'touch', 'choices');
      assert.equal(await button(page, 'Load').isDisabled(), true);
      assert.equal(await button(page, 'Save').isDisabled(), false);
      assert.match(await page.locator('#game-buttons .wait-note').textContent(),
        /conversation/);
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
      // Said in words over the picture too, while the game's disk-error prompt waits.
      assert.match(await page.locator('#feedback').textContent(), /Slot 3 was not saved/);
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

// The buttons a tap gives for a script's keys at the game's waits: any key is Continue, the
// commands are the buttons below the picture, a digit is the slot list's slot.
const TAPPED = { s: 'Save', c: 'Load', r: 'Replay', Right: 'Faster', Left: 'Slower' };

describe('the whole demo by taps alone', () => {
  // The headless reference plays walkthrough-clicks.txt with the pointer left at each click, as
  // a tap leaves it (ci-web.sh).
  test('a phone plays the demo from its title page to its end with taps, every prompt answered on the page and no key pressed',
    async () => {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      // Every key the page is given, to show that none was.
      await page.addInitScript(() => {
        window.keysPressed = 0;
        addEventListener('keydown', () => { window.keysPressed++; }, true);
      });
      await page.goto(server.url);
      await page.waitForFunction(() => window.panelplay?.frames > 0);
      const continueButton = button(page, 'Continue');
      for (const token of script('tests/demo/walkthrough-clicks.txt')) {
        const cell = /^click:(\d+),(\d+)$/.exec(token);
        if (token.startsWith('snap:')) {
          await expectSnap(page, 'clicks', token.slice(5));
        } else if (token.startsWith('wait:')) {
          await page.waitForFunction(() => window.panelplay.pendingKeys() === 0);
          await page.waitForTimeout(Number(token.slice(5)));
        } else if (cell) {
          await page.touchscreen.tap(...Object.values(await cellPoint(page, Number(cell[1]),
            Number(cell[2]))));
        } else if (/^\d$/.test(token)) {
          await page.locator('#menu button.slot').nth(Number(token)).tap();
        } else if (TAPPED[token]) {
          await button(page, TAPPED[token]).tap();
        } else if (token === 'Esc') {
          // The last picture: Play again and Quit; Play again starts at the title page anew.
          await button(page, 'Quit').waitFor({ timeout: SETTLE_MS });
          await button(page, 'Play again').tap();
          await page.waitForFunction(() => window.panelplay.ended === null &&
            window.panelplay.frames > 0, null, { timeout: SETTLE_MS });
          await expectSnap(page, 'clicks', 'title');
        } else {
          // Any other key: where a key goes on, Continue; else the confirm where the program
          // has its pointer (a load puts it back at the top left).
          const waitsForKey = await continueButton.waitFor({ timeout: 2000 }).then(() => true,
            () => false);
          if (waitsForKey) {
            await continueButton.tap();
          } else {
            const { row, column } = await page.evaluate(() => window.panelplay.pointerCell);
            await page.touchscreen.tap(...Object.values(await cellPoint(page, row, column)));
          }
        }
      }
      // Every object the story has was offered by what it is, never by number.
      const places = await page.evaluate(() => [...window.panelplay.words.placesShown]);
      for (const name of ['clock', 'note', 'board', 'plaque', 'notice', 'post']) {
        assert.ok(places.includes(`Look at the ${name}`), `${name} in ${JSON.stringify(places)}`);
      }
      assert.ok(!places.some((p) => p.startsWith('Look (')), JSON.stringify(places));
      // The save and the load were said over the picture.
      const said = await page.evaluate(() => window.panelplay.said);
      assert.ok(said.includes('Saved in slot 3') && said.includes('Loaded slot 3: episode 3'),
        JSON.stringify(said));
      assert.equal(await page.evaluate(() => window.keysPressed), 0);
      await context.close();
      assert.deepEqual(errors, []);
    });
});

describe('the slot lists on a phone', () => {
  // Every slot of a list and its way back lie inside the phone's screen at once.
  const allInSight = async (page) => {
    const menu = page.locator('#menu');
    const boxes = await menu.locator('button.slot, .menu-item.back').evaluateAll((list) =>
      list.map((b) => b.getBoundingClientRect().toJSON()));
    const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight,
      scrolls: document.getElementById('menu').scrollHeight >
        document.getElementById('menu').clientHeight }));
    assert.equal(boxes.length, 11);
    for (const b of boxes) {
      assert.ok(inside(b, view) && b.height >= 24, `${JSON.stringify(b)} in ${JSON.stringify(view)}`);
    }
    assert.equal(view.scrolls, false);
  };

  test('the menu\'s Save and Load lists and the game\'s slot prompt show all ten slots and the way back at once, either way up',
    async () => {
      for (const device of [PHONE, PHONE_ON_ITS_SIDE]) {
        const page = await openPage(device);
        await play(page, 'touch', true, { to: 'snap:episode0' });
        const menu = page.locator('#menu');
        await button(page, 'Menu').tap();
        // Under the open menu the page is inert, and what lies there is covered.
        assert.equal(await page.evaluate(() => document.querySelector('main').inert), true);
        for (const name of ['Save', 'Load']) {
          await menu.getByRole('button', { name, exact: true }).tap();
          await allInSight(page);
          await menu.getByRole('button', { name: 'Back', exact: true }).tap();
        }
        await menu.getByRole('button', { name: 'Back to the game' }).tap();
        await button(page, 'Save').tap();
        await menu.getByRole('button', { name: 'Cancel' }).waitFor();
        await allInSight(page);
        await menu.getByRole('button', { name: 'Cancel' }).tap();
        await page.close();
      }
    });

  test('a save and a load by the menu are said over the picture, and a load of an empty slot at the prompt says nothing was loaded',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true, { to: 'snap:episode0' });
      const menu = page.locator('#menu');
      const feedback = page.locator('#feedback');
      await button(page, 'Menu').tap();
      await menu.getByRole('button', { name: 'Save', exact: true }).tap();
      await menu.locator('button.slot').nth(2).tap();
      await page.waitForFunction(() => window.panelplay.said.at(-1) === 'Saved in slot 2');
      assert.equal(await feedback.isVisible(), true);
      // Over the picture.
      const [f, p] = [await feedback.boundingBox(), await page.locator('#picture').boundingBox()];
      assert.ok(f.y >= p.y && f.y + f.height <= p.y + p.height, JSON.stringify([f, p]));
      await page.waitForFunction(() => window.panelplay.gameWait === 3);
      await button(page, 'Menu').tap();
      await menu.getByRole('button', { name: 'Load', exact: true }).tap();
      await menu.locator('button.slot').nth(2).tap();
      await page.waitForFunction(() => window.panelplay.said.at(-1) === 'Loaded slot 2: episode 0');
      // The game's own prompt: slot 5 is empty, so the list offers it not; typed, it fails.
      await page.waitForFunction(() => window.panelplay.gameWait === 3);
      await button(page, 'Load').tap();
      await menu.getByRole('button', { name: 'Cancel' }).waitFor();
      assert.equal(await menu.locator('button.slot').nth(5).isDisabled(), true);
      await page.evaluate(() => window.panelplay.answer(6, 5));
      await page.waitForFunction(() => window.panelplay.gameWait === 32);
      await button(page, 'Continue').tap();
      await page.waitForFunction(() => window.panelplay.said.at(-1) ===
        'Slot 5 holds no saved game: nothing was loaded.');
      assert.equal(await feedback.evaluate((e) => e.classList.contains('failed')), true);
      await page.close();
    });
});

// Picks these buttons of the menu's Options in turn, each found once the last has been picked,
// and goes back to the game.
async function pickOptions(page, names) {
  const menu = page.locator('#menu');
  await button(page, 'Menu').tap();
  await menu.getByRole('button', { name: 'Options' }).tap();
  for (const name of names) await menu.getByRole('button', { name, exact: true }).tap();
  await menu.getByRole('button', { name: 'Back', exact: true }).tap();
  await menu.getByRole('button', { name: 'Back to the game' }).tap();
}

describe('the page\'s looks', () => {
  test('a tap where nothing answers gets a ring over the picture, a tap on a place none, and Places rings every live zone',
    async () => {
      const page = await openPage(PHONE);
      await play(page, 'touch', true, { to: 'snap:episode0' });
      const signs = () => page.evaluate(() => ({ ...window.panelplay.signs,
        shown: [...document.querySelectorAll('#screen .sign')].map((s) => s.className) }));
      const tap = async (row, column) => {
        await page.touchscreen.tap(...Object.values(await cellPoint(page, row, column)));
        await page.waitForFunction(([r, c]) => window.panelplay.pointerCell?.row === r &&
          window.panelplay.pointerCell?.column === c, [row, column]);
      };
      // The harbour's water answers nothing.
      await tap(14, 20);
      await page.waitForFunction(() => window.panelplay.signs.nothing === 1);
      assert.deepEqual((await signs()).shown, ['sign nothing']);
      // The ring goes by itself, and leaves the game's screen as the taps made it.
      await page.waitForFunction(() => !document.querySelector('#screen .sign'));
      // Places outlines each live zone: the café's, where the people are met, among them.
      await button(page, 'Places').tap();
      const zones = await page.evaluate(() => window.panelplay.words.zones.length);
      assert.ok(zones > 0);
      assert.deepEqual((await signs()).shown, Array(zones).fill('sign place'));
      const meet = await cellPoint(page, 8, 28);
      assert.equal(await page.evaluate(({ x, y }) => [...document.querySelectorAll('.sign.place')]
        .filter((s) => { const b = s.getBoundingClientRect();
          return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }).length, meet), 1);
      // The café's people are met there: no ring.
      await tap(8, 28);
      await expectSnap(page, 'touch', 'met');
      assert.equal((await signs()).nothing, 1);
      await page.close();
    });

  test('the CRT look, kept in the options, draws scanlines and a mask at the box\'s size from the frame the canvas holds',
    async () => {
      const page = await openPage(PHONE);
      assert.equal(await page.locator('#crt').isHidden(), true);
      await pickOptions(page, ['CRT look: off']);
      const look = () => page.evaluate(() => {
        const crt = document.getElementById('crt');
        const picture = document.getElementById('picture');
        const box = picture.getBoundingClientRect();
        const data = crt.getContext('2d').getImageData(0, 0, crt.width, crt.height).data;
        const sum = (x, y) => {
          const i = 4 * (y * crt.width + x);
          return data[i] + data[i + 1] + data[i + 2];
        };
        // Down each column: the first whole device row of each of the frame's lines against
        // the gap drawn below it.
        const line = crt.height / picture.height;
        let lit = 0;
        let gapsNotDarker = 0;
        for (let x = 0; x < crt.width; x += 7) {
          for (let y = 0; y < picture.height; y++) {
            const top = sum(x, Math.ceil(y * line));
            const gap = sum(x, Math.round(y * line + line * 0.6));
            if (top === 0) continue;
            lit++;
            if (gap >= top) gapsNotDarker++;
          }
        }
        // Across each row: red over green more on the red stripes than on the green ones.
        const stripe = Math.max(1, Math.round(devicePixelRatio));
        const redOverGreen = [0, 0];
        for (let y = 0; y < crt.height; y += 3) {
          for (let x = 0; x < crt.width; x++) {
            const kind = Math.floor(x / stripe) % 3;
            if (kind === 2) continue;
            const i = 4 * (y * crt.width + x);
            redOverGreen[kind] += data[i] - data[i + 1];
          }
        }
        return { size: [crt.width, crt.height],
          want: [Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio)],
          lit, gapsNotDarker, redOverGreen, visible: !crt.hidden };
      });
      const l = await look();
      assert.deepEqual(l.size, l.want);
      assert.equal(l.visible, true);
      assert.ok(l.lit > 100 && l.gapsNotDarker === 0, JSON.stringify(l));
      assert.ok(l.redOverGreen[0] > l.redOverGreen[1], JSON.stringify(l));
      // The game's own frame is untouched under it.
      await expectSnap(page, 'touch', 'title');
      // Kept for the next visit.
      await page.reload();
      await page.waitForFunction(() => window.panelplay?.frames > 0);
      assert.equal(await page.locator('#crt').isVisible(), true);
      await page.close();
    });

  test('the zoom option makes the picture\'s cells larger and keeps the pointer in view, and taps still find their cells',
    async () => {
      const page = await openPage(PHONE);
      const cellWidth = () => page.evaluate(() =>
        document.getElementById('picture').getBoundingClientRect().width / 40);
      const fitted = await cellWidth();
      await pickOptions(page, ['Zoom: fit', 'Zoom: 1.5×']);
      assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('panelplay.options'))
        .zoom), 2);
      assert.ok(Math.abs(await cellWidth() - 2 * fitted) < 0.5);
      // A tap at a cell in the box's view finds that cell.
      await page.touchscreen.tap(...Object.values(await cellPoint(page, 5, 5)));
      assert.ok((await sent(page)).some((e) => e.row === 5 && e.column === 5 && e.click));
      // That tap took the title page away; past the page after it by Continue. Then a cell at
      // the far right: the box scrolls to keep the pointer's cell in view.
      await expectSnap(page, 'touch', 'text8');
      await button(page, 'Continue').tap();
      await page.waitForFunction(() => (window.panelplay.gameWait & 1) !== 0);
      assert.equal(await page.locator('#viewport').evaluate((v) => v.scrollLeft), 0);
      await page.evaluate(() => window.panelplay.point(12, 39, false));
      await page.waitForFunction(() => document.getElementById('viewport').scrollLeft > 0);
      await page.close();
    });
});
