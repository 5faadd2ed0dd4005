// The page in Debian's Chromium, driven by playwright-core, against the site served on
// 127.0.0.1. The input scripts in input/ drive both this test and the headless runner, whose
// snapshots (PP_REFERENCE) the canvas must equal pixel for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './test_browser.mjs';
import { SETTLE_MS, mismatch, script, settleOn } from './canvas_reference.mjs';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const site = resolve(process.env.PP_SITE || join(root, 'build-web/site'));
const testStory = resolve(process.env.PP_TEST_STORY || join(root, 'build-web/test-story'));
const reference = resolve(process.env.PP_REFERENCE || join(root, 'build-web/reference'));
const artifacts = resolve(process.env.PP_ARTIFACTS || join(root, 'build-web/artifacts'));
// The zips of make_story_zips.py.
const storyZips = resolve(process.env.PP_STORY_ZIPS || join(root, 'build-web/story-zips'));
// Input script tokens as the keys a player presses.
const KEYS = { Enter: 'Enter', Space: ' ', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDn: 'PageDown', F1: 'F1', F2: 'F2' };

// Runs a script on the page: keys are pressed, waits pass, each snapshot must come to match
// the one in the reference folder `folder`.
async function play(page, name, folder = '') {
  const canvas = page.locator('#picture');
  for (const token of script(name)) {
    if (token.startsWith('snap:')) {
      const snap = token.slice(5);
      const last = await settleOn(page, folder + snap);
      if (last !== 0) {
        await page.locator('#picture').screenshot({ path: join(artifacts, `${name}-${snap}.png`) });
      }
      assert.equal(last, 0, `${name}: the canvas differs from the headless ${snap}.png`);
    } else if (token.startsWith('wait:')) {
      // The page's machine time follows the wall clock once the keys before are taken.
      await page.waitForFunction(() => window.panelplay.pendingKeys() === 0);
      await page.waitForTimeout(Number(token.slice(5)));
    } else {
      await canvas.press(KEYS[token] ?? token);
    }
  }
}

async function open(page, query = '') {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
  assert.deepEqual(errors, []);
  assert.equal(await page.evaluate(() => window.panelplay.error), null);
}

let server;
let browser;

// Each test in a browser context of its own, with its own storage.
async function newPage() {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.close = () => context.close();
  return page;
}

before(async () => {
  server = await serve(site, { '/reference/': reference, '/test-story/': testStory,
    '/story-zips/': storyZips });
  browser = await launchChromium();
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe('the page', () => {
  test('shows the title page, and the keys move the pointer as in the headless run', async () => {
    const page = await newPage();
    await open(page);
    await play(page, 'pointer');
    await page.screenshot({ path: join(artifacts, 'page.png'), fullPage: true });
    await page.close();
  });

  test('starts the WebAudio graph at the first key, not before, plays the tune, and rests it in silence', async () => {
    const page = await newPage();
    await open(page);
    assert.equal(await page.evaluate(() => window.panelplay.audio), null);
    await page.locator('#picture').press('Enter');
    await page.waitForFunction(() => window.panelplay.audio?.state === 'running');
    // Past the page after the title, the first episode's tune reaches the graph as sound.
    await page.locator('#picture').press('Space');
    await page.waitForFunction(() => window.panelplay.soundChunks > 0, null,
      { timeout: SETTLE_MS });
    // The tune turned off: once its sound has played out the graph rests; turned on again, the
    // next tone wakes it and is heard.
    await page.locator('#picture').press('F1');
    await page.waitForFunction(() => window.panelplay.audio.state === 'suspended', null,
      { timeout: SETTLE_MS });
    const chunks = await page.evaluate(() => window.panelplay.soundChunks);
    await page.locator('#picture').press('F1');
    await page.waitForFunction((before) => window.panelplay.soundChunks > before &&
      window.panelplay.audio.state === 'running', chunks, { timeout: SETTLE_MS });
    await page.close();
  });

  test('keeps a saved game through a reload, and loads it', async () => {
    const page = await newPage();
    await open(page);
    await play(page, 'save');
    // The page writes the save folder through to IndexedDB on its own.
    assert.equal(await storedSoon(page, '/save', 'skar3'), 348, 'skar3 in IndexedDB');
    await page.reload();
    await open(page);
    const files = await page.evaluate(() => window.panelplay.saveFiles());
    assert.ok(files.some((f) => f.name === 'skar3' && f.size === 348), JSON.stringify(files));
    await play(page, 'load');
    await page.close();
  });

  test('steers the pointer with a gamepad as the game port', async () => {
    const page = await newPage();
    // A gamepad the page finds through the Gamepad API, stick centred.
    await page.addInitScript(() => {
      window.testPad = { id: 'test pad', index: 0, connected: true, axes: [0, 0], buttons: [] };
      navigator.getGamepads = () => [window.testPad];
    });
    await open(page);
    await play(page, 'gamepad');
    await page.evaluate(() => {
      window.testPad.axes = [1, 0];
      dispatchEvent(new Event('gamepadconnected'));
    });
    let moved = 0;
    for (const until = Date.now() + SETTLE_MS; moved === 0 && Date.now() < until;) {
      moved = await mismatch(page, 'presentation');
      if (moved === 0) await page.waitForTimeout(50);
    }
    assert.ok(moved > 0, 'the pointer did not move with the stick pushed right');
    await page.close();
  });

  test('shows the adapter chosen on the page', async () => {
    const letters = ['E', 'C', 'A', 'T', 'H'];
    for (const adapter of letters) {
      const page = await newPage();
      await open(page, '?adapter=' + adapter);
      // The choice offers the catalogue's adapters, in its order.
      const offered = await page.locator('#adapter option').evaluateAll(
        (options) => options.map((option) => option.value));
      assert.deepEqual(offered, letters);
      assert.equal(await page.locator('#adapter').inputValue(), adapter);
      await play(page, 'title', `adapter-${adapter}/`);
      await page.close();
    }
    // A letter of no adapter, or a lower-case one, as the launcher takes them.
    for (const [asked, shown] of [['Q', 'E'], ['h', 'H']]) {
      const page = await newPage();
      await open(page, '?adapter=' + asked);
      assert.equal(await page.locator('#adapter').inputValue(), shown);
      await page.close();
    }
  });

  test('plays a story folder served beside the page', async () => {
    const page = await newPage();
    await open(page, '?story=/test-story/');
    await play(page, 'pointer', 'test-story/');
    await page.close();
  });

  test('shows a replay\'s blinks each at its moment while the waits between run ahead', async () => {
    const page = await newPage();
    await open(page);
    const canvas = page.locator('#picture');
    // Into the first episode and its first choice (as choices.txt), then the tune off.
    for (const key of [' ', 'a', ...Array(7).fill('PageDown'), ...Array(20).fill('ArrowRight'),
      'Enter', 'F1']) {
      await canvas.press(key);
    }
    await page.waitForFunction(() => window.panelplay.pendingKeys() === 0);
    await page.waitForTimeout(1500);
    await page.evaluate(() => { window.panelplay.frameLog = []; });
    await canvas.press('r');
    await page.waitForTimeout(11000);
    const frames = await page.evaluate(() => window.panelplay.frameLog);
    // The gaps after the frame that answers the key: a blink phase's length on the wall clock
    // is its length in machine time, whichever way the page slept through it.
    const gaps = frames.slice(1).map(([wall, machine], i) =>
      [wall - frames[i][0], machine - frames[i][1]]).slice(1);
    const phases = gaps.filter(([, machine]) => machine >= 500);
    assert.ok(phases.length >= 3, `too few blink phases to time: ${JSON.stringify(gaps)}`);
    // Each phase, and all of them together: a late wake-up shortens the next phase by as much,
    // but a pace off by a little each time adds up.
    const sum = gaps.reduce(([w, m], [wall, machine]) => [w + wall, m + machine], [0, 0]);
    for (const [wall, machine] of [...phases, sum]) {
      assert.ok(Math.abs(wall - machine) <= 60,
        `${machine.toFixed(0)} ms of machine time took ${wall.toFixed(0)} ms: ${JSON.stringify(gaps)}`);
    }
    await page.close();
  });

  test('plays the demo story through to its end, saying the save and the load typed at the game\'s prompts',
    async () => {
      const page = await newPage();
      await open(page);
      await play(page, 'tests/demo/walkthrough.txt', 'walkthrough/');
      await page.waitForFunction(() => window.panelplay.ended !== null, null, { timeout: SETTLE_MS });
      assert.equal(await page.evaluate(() => window.panelplay.ended), 0);
      assert.deepEqual(await page.evaluate(() => window.panelplay.said),
        ['Saved in slot 3', 'Loaded slot 3: episode 3']);
      await page.close();
    });

  test('takes only the keys the story uses, and leaves the page its own', async () => {
    const page = await newPage();
    await open(page);
    const prevented = await page.evaluate(() => {
      const canvas = document.getElementById('picture');
      const send = (init) => {
        const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
        canvas.dispatchEvent(event);
        return event.defaultPrevented;
      };
      return {
        down: send({ key: 'ArrowDown', code: 'ArrowDown' }),
        letter: send({ key: 'q', code: 'KeyQ' }),
        tab: send({ key: 'Tab', code: 'Tab' }),
        reload: send({ key: 'r', code: 'KeyR', ctrlKey: true }),
        f12: send({ key: 'F12', code: 'F12' }),
      };
    });
    assert.deepEqual(prevented, { down: true, letter: true, tab: false, reload: false, f12: false });
    await page.close();
  });
});

// The bytes of `name` in the IndexedDB storage of the save folder `dir`, 0 when it is not there.
function storedSize(page, dir, name) {
  return page.evaluate(([database, key]) => new Promise((done) => {
    const request = indexedDB.open(database);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(0);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => done(get.result?.contents?.length ?? 0);
      get.onerror = () => done(0);
    };
    request.onerror = () => done(0);
  }), [dir, dir + '/' + name]);
}

// The same once the page has had time to write the file through, 0 if it never does.
async function storedSoon(page, dir, name) {
  let size = 0;
  for (const until = Date.now() + SETTLE_MS; size === 0 && Date.now() < until;) {
    size = await storedSize(page, dir, name);
    if (size === 0) await page.waitForTimeout(50);
  }
  return size;
}

// The page after it navigated on its own (to a story picked): its first frame, and no error.
async function started(page, url) {
  await page.waitForURL(url);
  await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
  assert.equal(await page.evaluate(() => window.panelplay.error), null);
}

describe('a story of the player\'s own', () => {
  test('plays a zip picked with the file input, and keeps its saves apart from the demo\'s',
    async () => {
      const page = await newPage();
      // Everything the page asks of the network: a story is read here, never sent.
      const requests = [];
      page.on('request', (request) => requests.push(request));
      await open(page);
      await page.locator('#own-files').setInputFiles(join(storyZips, 'tide.zip'));
      await started(page, /[?&]own=[0-9a-f]{16}/);
      assert.deepEqual(requests.filter((r) => r.method() !== 'GET' ||
        !r.url().startsWith(server.url)).map((r) => r.method() + ' ' + r.url()), []);
      const own = await page.evaluate(() => [window.panelplay.story, window.panelplay.saveDir]);
      assert.equal(own[0], 'own');
      assert.match(own[1], /^\/saves-[0-9a-f]{16}$/);
      assert.equal(await page.locator('#demo-story').isVisible(), true);
      // The zip holds the demo in a folder TIDE: its title, first episode and first choices
      // are the demo's, and the game saves in slot 3.
      await play(page, 'choices', 'choices/');
      assert.equal(await storedSoon(page, own[1], 'skar3'), 348, 'skar3 in the story\'s own storage');

      // The built-in demo in the same browser: slot 3 is empty there.
      await open(page);
      assert.equal(await page.evaluate(() => window.panelplay.story), 'demo');
      assert.equal(await storedSize(page, '/save', 'skar3'), 0);
      const files = await page.evaluate(() => window.panelplay.saveFiles());
      assert.ok(!files.some((f) => f.name === 'skar3'), JSON.stringify(files));
      await play(page, 'load', 'no-save/');

      // The story picked again is the same story, and finds its save.
      await page.locator('#own-files').setInputFiles(join(storyZips, 'tide.zip'));
      await started(page, /[?&]own=[0-9a-f]{16}/);
      assert.equal(await page.evaluate(() => window.panelplay.saveDir), own[1]);
      const saved = await page.evaluate(() => window.panelplay.saveFiles());
      assert.ok(saved.some((f) => f.name === 'skar3' && f.size === 348), JSON.stringify(saved));
      await page.close();
    });

  test('names what a story lacks, and refuses a zip that climbs out or would unpack too much',
    async () => {
      const page = await newPage();
      await open(page);
      const cases = [
        ['partial.zip', /TIDE lacks the first episode's E garde0\.bin str0\.dat/],
        ['climbs.zip', /the name \.\.\/x climbs out of the archive/],
        ['bomb.zip', /BOMB\.DAT would unpack to more than 16 MB/],
      ];
      for (const [zip, message] of cases) {
        await page.locator('#own-files').setInputFiles(join(storyZips, zip));
        await page.waitForFunction((text) => document.getElementById('status').textContent
          .includes(text), 'cannot be played');
        assert.match(await page.locator('#status').textContent(), message, zip);
        assert.equal(await page.evaluate(() => location.search), '', zip);
        await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      }
      // The demo plays on, untouched.
      assert.equal(await page.evaluate(() => window.panelplay.story), 'demo');
      // A story without the Hercules card's file plays on the EGA, and on the Hercules card
      // the page names the file instead of waiting at the disk-error prompt.
      await page.locator('#own-files').setInputFiles(join(storyZips, 'no-h.zip'));
      await started(page, /[?&]own=[0-9a-f]{16}/);
      const hercules = new URL(page.url());
      hercules.searchParams.set('adapter', 'H');
      await page.goto(hercules.href);
      await page.waitForFunction(() => window.panelplay?.error);
      assert.match(await page.evaluate(() => window.panelplay.error),
        /lacks the first episode's H for this display adapter/);
      assert.equal(await page.evaluate(() => window.panelplay.frames), 0);
      await page.close();
    });

  test('names a story by the name its build keeps beside the data, else by its zip', async () => {
    for (const [zip, title] of [['named.zip', 'Anna\'s Lamp \u00e9'], ['tide.zip', 'tide.zip']]) {
      const page = await newPage();
      await open(page);
      await page.locator('#own-files').setInputFiles(join(storyZips, zip));
      await started(page, /[?&]own=[0-9a-f]{16}/);
      await page.waitForFunction(() => document.getElementById('status').textContent
        .includes('kept in this browser'));
      assert.equal(await page.locator('#status').textContent(),
        'Playing ' + title + ', kept in this browser', zip);
      await page.close();
    }
  });

  test('plays the story\'s data files picked together', async () => {
    const page = await newPage();
    await open(page);
    // Every file of the zip's folder, as a player picks them from a file manager.
    const files = await page.evaluate(async () => {
      const response = await fetch('/story-zips/tide.zip');
      const listed = await ownStory.unzip(await response.arrayBuffer(), (p) => p.startsWith('TIDE/'));
      return listed.filter(([, b]) => b).map(([p, b]) => [p.slice(5), [...b]]);
    });
    await page.locator('#own-files').setInputFiles(files.map(([name, bytes]) =>
      ({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) })));
    await started(page, /[?&]own=[0-9a-f]{16}/);
    await play(page, 'pointer');
    await page.close();
  });

  test('names the place buttons by the zone names a zip brings, and by number without them',
    async () => {
      // The demo's first clicks, to where the clock is a place and no answer is asked.
      const clicks = script('tests/demo/walkthrough-clicks.txt');
      const upTo = clicks.indexOf('click:4,4');
      for (const withNames of [true, false]) {
        const page = await newPage();
        await open(page);
        const files = await page.evaluate(async (keep) => {
          const response = await fetch('/story-zips/tide.zip');
          const listed = await ownStory.unzip(await response.arrayBuffer(),
            (p) => p.startsWith('TIDE/'));
          return listed.filter(([p, b]) => b && (keep || p !== 'TIDE/ZONES.TXT'))
            .map(([p, b]) => [p.slice(5), [...b]]);
        }, withNames);
        assert.equal(files.some(([name]) => name === 'ZONES.TXT'), withNames);
        await page.locator('#own-files').setInputFiles(files.map(([name, bytes]) =>
          ({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) })));
        await started(page, /[?&]own=[0-9a-f]{16}/);
        for (const token of clicks.slice(0, upTo).filter((t) => !t.startsWith('snap:'))) {
          const cell = /^click:(\d+),(\d+)$/.exec(token);
          if (!cell) {
            await page.locator('#picture').press(KEYS[token] ?? token);
            continue;
          }
          const at = await page.evaluate(([r, c]) => {
            const box = document.getElementById('picture').getBoundingClientRect();
            return [box.left + (c + 0.5) * box.width / 40, box.top + (r + 0.5) * box.height / 25];
          }, [Number(cell[1]), Number(cell[2])]);
          await page.mouse.click(...at);
        }
        const want = withNames ? 'Look at the clock' : 'Look (1)';
        await page.locator('#places').getByRole('button', { name: want }).waitFor(
          { timeout: SETTLE_MS });
        await page.close();
      }
    });

  test('plays a zip dropped on the page', async () => {
    const page = await newPage();
    await open(page);
    await page.evaluate(async () => {
      const bytes = await (await fetch('/story-zips/tide.zip')).arrayBuffer();
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'tide.zip', { type: 'application/zip' }));
      document.getElementById('picture').dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await started(page, /[?&]own=[0-9a-f]{16}/);
    await play(page, 'pointer');
    await page.close();
  });

  test('forgets a kept story and its saves when the player agrees, and only then', async () => {
    const page = await newPage();
    await open(page);
    await page.locator('#own-files').setInputFiles(join(storyZips, 'tide.zip'));
    await started(page, /[?&]own=[0-9a-f]{16}/);
    const key = new URL(page.url()).searchParams.get('own');
    const saveDb = '/saves-' + key;
    await play(page, 'choices', 'choices/');
    assert.equal(await storedSoon(page, saveDb, 'skar3'), 348, 'skar3 stored before forgetting');
    const kept = () => page.evaluate((k) => ownStory.load(k).then((story) => Boolean(story)), key);
    const databases = () => page.evaluate(async () =>
      (await indexedDB.databases()).map((d) => d.name));

    // Asked and refused: nothing changes.
    const forget = page.locator('#forget-story');
    assert.equal(await forget.isVisible(), true);
    page.once('dialog', (dialog) => dialog.dismiss());
    await forget.click();
    await page.waitForTimeout(200);
    assert.equal(new URL(page.url()).searchParams.get('own'), key);
    assert.equal(await kept(), true);
    assert.ok((await databases()).includes(saveDb));

    // Asked and agreed: the demo again, and neither the story nor its saves are kept.
    page.once('dialog', (dialog) => dialog.accept());
    await forget.click();
    await started(page, (url) => !url.searchParams.has('own'));
    assert.equal(await page.evaluate(() => window.panelplay.story), 'demo');
    assert.equal(await forget.isVisible(), false);
    assert.equal(await kept(), false);
    assert.ok(!(await databases()).includes(saveDb), JSON.stringify(await databases()));
    const gone = new URL(page.url());
    gone.searchParams.set('own', key);
    await page.goto(gone.href);
    await page.waitForFunction(() => window.panelplay?.error);
    assert.match(await page.evaluate(() => window.panelplay.error), /no longer keeps that story/);
    // Picked again from that page, it starts with no saved game.
    const reloaded = page.waitForEvent('load');
    await page.locator('#own-files').setInputFiles(join(storyZips, 'tide.zip'));
    await reloaded;
    await started(page, /[?&]own=[0-9a-f]{16}/);
    assert.equal(await page.evaluate(() => window.panelplay.saveDir), saveDb);
    const saves = await page.evaluate(() => window.panelplay.saveFiles());
    assert.ok(!saves.some((f) => f.name === 'skar3'), JSON.stringify(saves));
    await page.close();
  });

  test('installs as an app and plays offline after the first visit', async () => {
    const offline = await serve(site, { '/reference/': reference });
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(offline.url);
    await page.waitForFunction(() => window.panelplay?.frames > 0);
    await play(page, 'title', 'adapter-E/');
    // The title page's pixels, to find again when the reference images can't be fetched.
    const pixels = () => page.evaluate(() => {
      const canvas = document.getElementById('picture');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let hash = 0;
      for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
      return `${canvas.width}x${canvas.height}:${hash}`;
    });
    const title = await pixels();
    // The worker controls the page once it has cached the site.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
      { timeout: SETTLE_MS });
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.equal(manifest.display, 'standalone');
    // The network is gone: the browser is offline and the server stopped.
    await context.setOffline(true);
    await offline.close();
    await page.reload();
    await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
    assert.equal(await page.evaluate(() => window.panelplay.error), null);
    let shown;
    for (const until = Date.now() + SETTLE_MS; shown !== title && Date.now() < until;) {
      shown = await pixels();
      if (shown !== title) await page.waitForTimeout(50);
    }
    assert.equal(shown, title, 'the title page offline');
    for (const icon of manifest.icons) {
      const ok = await page.evaluate(async (src) => (await fetch(src)).ok, icon.src);
      assert.ok(ok, icon.src + ' offline');
    }
    await context.close();
  });
});
