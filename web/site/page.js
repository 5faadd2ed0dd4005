'use strict';
// The page around the program: the canvas, the keyboard and gamepad, WebAudio, fullscreen, the
// adapter choice, the story's files and the save folder in IndexedDB. `window.panelplay` shows
// what the page is doing, for the tests and for anyone curious.

// The DOM codes of the program's host keys, in the order of host::Key (src/host/key_map.h): the
// index is the key number the program takes.
const KEY_CODES = [
  'Enter', 'Escape', 'Space', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
  'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete',
  'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
  'Numpad0', 'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad5', 'Numpad6', 'Numpad7',
  'Numpad8', 'Numpad9', 'NumpadDecimal', 'NumpadEnter',
  ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').map((letter) => 'Key' + letter),
];
// Tab moves the focus off the picture, as on any page; the story never asks for it.
const BROWSER_KEYS = new Set(['Tab']);
const SAMPLE_RATE_HZ = 48000;
// How far ahead of the audio clock the speaker's sound is scheduled.
const SOUND_LEAD_S = 0.05;
// Once the last sound has played out for this long, the audio graph is suspended: a running
// context keeps the browser's audio thread and service waking while nothing sounds.
const SOUND_REST_S = 0.25;
// An 8.3 DOS name, the only kind the story's file list may hold.
const DOS_NAME = /^[A-Za-z0-9_~!#$%&'()@^{}-]{1,8}(\.[A-Za-z0-9_~!#$%&'()@^{}-]{1,3})?$/;

function startPanelplay() {
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d');
  const notice = document.getElementById('notice');
  const statusLine = document.getElementById('status');
  const adapterChoice = document.getElementById('adapter');
  const params = new URLSearchParams(location.search);
  const wanted = (params.get('adapter') || localStorage.getItem('panelplay.adapter') || '')
    .toUpperCase().slice(0, 1);
  // The catalogue's adapters (adapters.js, written at build time); any other letter is the first.
  const adapter = ADAPTERS.some((a) => a.letter === wanted) ? wanted : ADAPTERS[0].letter;

  const page = {
    module: null,
    host: 0,
    frames: 0,
    firstFrameMs: null,
    ended: null,
    // The part of the canvas the game's 40 x 25 cells cover (a Hercules frame has a border).
    area: { x: 0, y: 0, w: 640, h: 200 },
    audio: null,
    soundChunks: 0,
    savesSynced: 0,
    error: null,
    forgotten: false,
    // 'demo' (built in), 'served' (?story=) or 'own' (the player's, kept in this browser), and
    // the save folder, one per story.
    story: null,
    saveDir: '/save',
    // Called with the wait bits each time what the game waits for changes (buttons.js).
    waitListeners: [],
    // What the page said over the picture last (page.say), for the tests.
    said: [],
    pendingKeys: () => (page.host ? page.module._pp_web_pending_keys(page.host) : 0),
    saveFiles: () => {
      const FS = page.module.FS;
      return FS.readdir(page.saveDir).filter((name) => name !== '.' && name !== '..')
        .map((name) => ({ name, size: FS.stat(page.saveDir + '/' + name).size }));
    },
  };
  window.panelplay = page;

  const setStatus = (text) => { statusLine.textContent = text; };
  const fail = (text) => {
    page.error = text;
    setStatus(text);
    console.error(text);
  };

  for (const { letter, name } of ADAPTERS) adapterChoice.add(new Option(name, letter));
  adapterChoice.value = adapter;
  adapterChoice.addEventListener('change', () => {
    localStorage.setItem('panelplay.adapter', adapterChoice.value);
    const next = new URLSearchParams(location.search);
    next.set('adapter', adapterChoice.value);
    location.search = next.toString();
  });

  document.getElementById('fullscreen').addEventListener('click', () => {
    document.getElementById('screen').requestFullscreen?.().catch(() => {});
    canvas.focus();
  });

  // Browsers start sound only after the player does something on the page.
  const startSound = () => {
    if (!page.audio) {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      // At the synthesis rate, so buffers join sample for sample and only the output resamples.
      try {
        page.audio = new AudioContextClass({ sampleRate: SAMPLE_RATE_HZ });
      } catch {
        page.audio = new AudioContextClass();
      }
      page.output = page.audio.createGain();
      page.output.gain.value = page.gain ?? 1;
      page.output.connect(page.audio.destination);
      page.nextSoundTime = 0;
      page.soundEnd = 0;
      restSoundWhenPlayedOut();
    }
    // The browser's own suspension waits for a gesture; the page's own rest waits for a sound.
    if (page.audio.state === 'suspended' && !page.soundResting) page.audio.resume();
  };
  // Suspends the graph once what was scheduled has played out, unless more comes meanwhile.
  const restSoundWhenPlayedOut = () => {
    clearTimeout(page.soundRestTimer);
    const audio = page.audio;
    const left = Math.max(0, page.soundEnd - audio.currentTime) + SOUND_REST_S;
    page.soundRestTimer = setTimeout(() => {
      if (audio.state !== 'running') return;
      if (audio.currentTime < page.soundEnd + SOUND_REST_S) {
        restSoundWhenPlayedOut();
        return;
      }
      page.soundResting = true;
      audio.suspend();
    }, left * 1000);
  };

  // A short word over the top of the picture (a save made, a load that failed), gone after a
  // while; a failure stays longer.
  const feedback = document.getElementById('feedback');
  let feedbackTimer = 0;
  page.say = (text, failed = false) => {
    page.said.push(text);
    feedback.textContent = text;
    feedback.classList.toggle('failed', failed);
    feedback.hidden = false;
    clearTimeout(feedbackTimer);
    feedbackTimer = setTimeout(() => { feedback.hidden = true; }, failed ? 6000 : 3000);
  };

  // The picture's zoom: above 1 the picture is larger than its box, which follows the pointer.
  const viewport = document.getElementById('viewport');
  const screenBox = document.getElementById('screen');
  page.zoom = 1;
  page.setZoom = (zoom) => {
    page.zoom = zoom;
    screenBox.style.setProperty('--zoom', String(zoom));
  };
  // Keeps the cell (and a few around it) in the box's view.
  const CELL_MARGIN = 3;
  page.followCell = (row, column) => {
    if (page.zoom <= 1) return;
    const box = canvas.getBoundingClientRect();
    const view = viewport.getBoundingClientRect();
    const { area } = page;
    const cellW = area.w * box.width / canvas.width / 40;
    const cellH = area.h * box.height / canvas.height / 25;
    const left = box.left + area.x * box.width / canvas.width + column * cellW;
    const top = box.top + area.y * box.height / canvas.height + row * cellH;
    const dx = Math.min(0, left - CELL_MARGIN * cellW - view.left) +
      Math.max(0, left + (CELL_MARGIN + 1) * cellW - view.right);
    const dy = Math.min(0, top - CELL_MARGIN * cellH - view.top) +
      Math.max(0, top + (CELL_MARGIN + 1) * cellH - view.bottom);
    viewport.scrollBy(dx, dy);
  };

  // The CRT look: the frame drawn again at the box's own device pixels, with the dark gap below
  // each of the frame's lines and an aperture mask of red, green and blue stripes over it.
  const crt = document.getElementById('crt');
  const crtContext = crt.getContext('2d');
  page.crt = false;
  // The mask's red, green and blue stripes, each `stripe` device pixels wide, as a pattern.
  let mask = null;
  const maskPattern = (stripe) => {
    if (mask?.stripe === stripe) return mask.pattern;
    const tile = document.createElement('canvas');
    tile.width = 3 * stripe;
    tile.height = 1;
    const t = tile.getContext('2d');
    ['#ffb4b4', '#b4ffb4', '#b4b4ff'].forEach((tint, i) => {
      t.fillStyle = tint;
      t.fillRect(i * stripe, 0, stripe, 1);
    });
    mask = { stripe, pattern: crtContext.createPattern(tile, 'repeat') };
    return mask.pattern;
  };
  const drawCrt = () => {
    if (!page.crt) return;
    const box = canvas.getBoundingClientRect();
    const ratio = devicePixelRatio || 1;
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (crt.width !== width || crt.height !== height) {
      crt.width = width;
      crt.height = height;
    }
    const c = crtContext;
    c.globalCompositeOperation = 'source-over';
    c.imageSmoothingEnabled = false;
    c.drawImage(canvas, 0, 0, width, height);
    const line = height / canvas.height;
    c.fillStyle = 'rgba(0, 0, 0, 0.45)';
    for (let y = 0; y < canvas.height; y++) {
      c.fillRect(0, Math.round(y * line + line * 0.6), width, Math.max(1, Math.round(line * 0.4)));
    }
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = maskPattern(Math.max(1, Math.round(ratio)));
    c.fillRect(0, 0, width, height);
    c.globalCompositeOperation = 'source-over';
    page.crtFrames = (page.crtFrames || 0) + 1;
  };
  page.setCrt = (on) => {
    page.crt = on;
    crt.hidden = !on;
    drawCrt();
  };
  new ResizeObserver(drawCrt).observe(canvas);

  const showNotice = (text) => {
    notice.textContent = text;
    notice.hidden = !text;
  };
  canvas.addEventListener('focus', () => { if (page.ended === null) showNotice(''); });
  // The key held down, whose release stops its repeat; leaving the picture releases it too.
  let heldCode = null;
  // The program sleeps until its next moment or the player's next input, whichever is first.
  const wake = () => { hooks.wake?.(); };
  const release = () => {
    heldCode = null;
    if (page.host) page.module._pp_web_key_up(page.host);
    wake();
  };
  canvas.addEventListener('blur', () => {
    release();
    if (page.ended === null) showNotice('Click the picture to play');
  });
  document.getElementById('screen').addEventListener('pointerdown', () => {
    startSound();
    canvas.focus();
  });
  notice.addEventListener('click', () => canvas.focus());

  canvas.addEventListener('keydown', (event) => {
    startSound();
    // The browser's own shortcuts (Ctrl, Cmd) and keys the story doesn't use stay the page's.
    if (!page.host || event.ctrlKey || event.metaKey || BROWSER_KEYS.has(event.code)) return;
    const M = page.module;
    const known = event.key.length === 1 || KEY_CODES.includes(event.code);
    // A held key repeats on the machine's clock, as a PC keyboard does.
    if (event.repeat) {
      if (known) event.preventDefault();
      return;
    }
    let taken = 0;
    if (event.key.length === 1 && !event.altKey) {
      taken = M._pp_web_text(page.host, event.key.codePointAt(0));
    } else {
      const key = KEY_CODES.indexOf(event.code);
      if (key >= 0) {
        taken = M._pp_web_key_down(page.host, key, event.shiftKey ? 1 : 0, 0,
          event.altKey ? 1 : 0);
      }
    }
    if (taken) {
      event.preventDefault();
      heldCode = event.code;
      wake();
    }
  });
  canvas.addEventListener('keyup', (event) => { if (event.code === heldCode) release(); });

  // A key pressed and let go at once, as the page's buttons give it: a character, or the DOM
  // code of a host key. Whether the program took it.
  page.press = (key) => {
    if (!page.host) return false;
    startSound();
    const M = page.module;
    const code = KEY_CODES.indexOf(key);
    const taken = code >= 0 ? M._pp_web_key_down(page.host, code, 0, 0, 0)
      : M._pp_web_text(page.host, key.codePointAt(0));
    M._pp_web_key_up(page.host);
    wake();
    return Boolean(taken);
  };
  // The pointing device at a cell of the 40 x 25 grid, clicking there when `click`.
  page.point = (row, column, click) => {
    if (!page.host) return;
    page.module._pp_web_point(page.host, row, column, click ? 1 : 0);
    wake();
  };

  // The gamepad is read once a frame while one is plugged in; without one the page stays idle.
  let lastPad = '';
  let padPolling = false;
  const pollGamepad = () => {
    const pad = [...(navigator.getGamepads?.() ?? [])].find((p) => p && p.connected);
    padPolling = Boolean(pad);
    if (padPolling) requestAnimationFrame(pollGamepad);
    if (!page.host) return;
    let x = 0, y = 0, b0 = 0, b1 = 0;
    if (pad) {
      const pressed = (i) => (pad.buttons[i] && pad.buttons[i].pressed ? 1 : 0);
      x = pad.axes[0] || 0;
      y = pad.axes[1] || 0;
      // The d-pad steers as a stick pushed all the way.
      if (pressed(14)) x = -1; else if (pressed(15)) x = 1;
      if (pressed(12)) y = -1; else if (pressed(13)) y = 1;
      b0 = pressed(0);
      b1 = pressed(1);
    }
    const state = [pad ? 1 : 0, x, y, b0, b1].join();
    if (state === lastPad) return;
    lastPad = state;
    page.module._pp_web_gamepad(page.host, pad ? 1 : 0, x, y, b0, b1);
    wake();
  };
  const startGamepad = () => { if (!padPolling) pollGamepad(); };
  addEventListener('gamepadconnected', startGamepad);
  addEventListener('gamepaddisconnected', startGamepad);

  let syncing = false;
  let syncAgain = false;
  const hooks = {
    wake: null,
    attachHost: (host) => { page.host = host; },
    present: (rgba, width, height, area, machineMs) => {
      page.area = area;
      // A test that times the frames sets frameLog to an array.
      page.frameLog?.push([performance.now(), machineMs]);
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      drawCrt();
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
      page.frames++;
    },
    playSamples: (samples) => {
      const audio = page.audio;
      if (!audio) return;
      const sounds = samples.some((s) => s !== 0);
      if (page.soundResting) {
        // Silence costs the resting graph nothing; a tone wakes it (the page has had its
        // gesture, so the browser lets it), on a fresh schedule just ahead of its clock.
        if (!sounds) return;
        page.soundResting = false;
        audio.resume();
        page.nextSoundTime = 0;
      } else if (audio.state !== 'running') {
        return;
      }
      const now = audio.currentTime;
      // Behind the audio clock, or far ahead of it after a stall: start again just ahead.
      if (page.nextSoundTime < now + 0.01 || page.nextSoundTime > now + 0.5) {
        page.nextSoundTime = now + SOUND_LEAD_S;
      }
      // Silence needs no node, only its time.
      if (sounds) {
        const buffer = audio.createBuffer(1, samples.length, SAMPLE_RATE_HZ);
        const channel = buffer.getChannelData(0);
        for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.connect(page.output);
        source.start(page.nextSoundTime);
        page.soundChunks++;
      }
      page.nextSoundTime += samples.length / SAMPLE_RATE_HZ;
      if (sounds) {
        page.soundEnd = page.nextSoundTime;
        restSoundWhenPlayedOut();
      }
    },
    syncSaves: () => {
      // A story forgotten keeps nothing, not even what the program writes while the page goes.
      if (page.forgotten) return;
      if (syncing) {
        syncAgain = true;
        return;
      }
      syncing = true;
      page.module.FS.syncfs(false, (error) => {
        syncing = false;
        if (error) fail('Your saved games could not be stored: ' + error);
        else page.savesSynced++;
        if (syncAgain) {
          syncAgain = false;
          hooks.syncSaves();
        }
      });
    },
    programEnded: (status) => {
      page.ended = status;
      page.host = 0;
      hooks.syncSaves();
      setStatus('The story has ended' + (status ? ' (status ' + status + ')' : '') + '.');
      hooks.offerPlayAgain?.();
    },
  };
  addEventListener('pagehide', () => { if (page.module) hooks.syncSaves(); });
  installWords(page, hooks);
  // The zoomed picture follows the pointer the program draws.
  const wordsPointerPlace = hooks.pointerPlace;
  hooks.pointerPlace = (row, column, zone) => {
    page.pointerCell = { row, column };
    page.pointerZone = zone;
    wordsPointerPlace?.(row, column, zone);
    page.followCell(row, column);
  };
  installPointing(page, hooks);
  installSigns(page, hooks);
  installButtons(page, hooks);
  installMenu(page, hooks);

  // The story's data files: a folder served at ?story=URL/ (or story/ next to the page when
  // the build holds no story), listed in its files.json, as [name, bytes].
  const fetchStory = async (base) => {
    if (new URL(base, location.href).origin !== location.origin) {
      throw new Error('a story is loaded only from this site');
    }
    const list = await fetch(base + 'files.json');
    if (!list.ok) throw new Error('the story\'s file list ' + base + 'files.json is missing');
    const names = await list.json();
    return Promise.all(names.map(async (name) => {
      if (!DOS_NAME.test(name)) throw new Error('not a DOS file name in the story: ' + name);
      const response = await fetch(base + name);
      if (!response.ok) throw new Error('the story file ' + name + ' is missing');
      return [name, new Uint8Array(await response.arrayBuffer())];
    }));
  };
  // A story the player gave the page, kept in this browser under its key (?own=KEY).
  const keptStory = async (key) => {
    const story = await ownStory.load(key);
    if (!story) throw new Error('this browser no longer keeps that story; pick it again');
    setStatus('Playing ' + story.title + ', kept in this browser');
    return story.files;
  };

  // "Forget this story": after the player agrees, the story and its saves leave this browser
  // and the page goes back to the demo. Offered even when the story cannot start.
  const attachForget = (key) => {
    const button = document.getElementById('forget-story');
    button.hidden = false;
    button.addEventListener('click', async () => {
      if (!confirm('Forget this story and its saved games? This browser will no longer keep ' +
        'them; you can pick the story again to play it from the start.')) {
        return;
      }
      page.forgotten = true;
      const saveDb = '/saves-' + key;
      // The save folder's open database would hold up its deletion.
      const idbfs = page.module.FS.filesystems.IDBFS;
      idbfs.dbs[saveDb]?.close();
      delete idbfs.dbs[saveDb];
      try {
        await ownStory.forget(key, saveDb);
      } catch (error) {
        page.forgotten = false;
        fail('The story could not be forgotten: ' + error.message +
          '; the browser\'s site settings can clear its storage');
        return;
      }
      const next = new URLSearchParams(location.search);
      next.delete('own');
      location.search = next.toString();
    });
  };

  // The program in a module of its own: after its end, "Play again" starts a fresh one on the
  // same saves.
  const savesSettled = async () => {
    while (syncing) await new Promise((done) => setTimeout(done, 20));
  };
  const launch = () => savesSettled().then(() => createPanelplay({
    page: hooks,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  })).then(async (M) => {
    page.module = M;
    page.ended = null;
    showNotice('');
    const FS = M.FS;
    const own = params.get('own');
    const served = params.get('story') || (M._pp_web_has_demo() ? null : 'story/');
    page.story = own ? 'own' : served ? 'served' : 'demo';
    document.getElementById('demo-story').hidden = page.story === 'demo';
    FS.mkdir('/data');
    const startFiles = () => page.module.UTF8ToString(
      page.module._pp_web_start_files(adapterChoice.value.charCodeAt(0))).split(' ');
    // Another story can be picked even when this one cannot start (once: "Play again" starts
    // the program anew, not the page).
    if (!page.ownStoryAttached) ownStory.attach({
      startFiles,
      play: (key) => {
        const next = new URLSearchParams(location.search);
        next.delete('story');
        next.set('own', key);
        location.search = next.toString();
      },
      say: (text) => {
        setStatus(text);
        showNotice(text);
      },
    });
    if (own && !page.ownStoryAttached) attachForget(own);
    page.ownStoryAttached = true;
    const files = own ? await keptStory(own) : served ? await fetchStory(served) : null;
    // A story checked for another adapter may lack this one's file: say so rather than wait at
    // the disk-error prompt for ever.
    const missing = files ? ownStory.missingFiles(files.map(([name]) => name), startFiles()) : [];
    if (missing.length > 0) {
      throw new Error('it lacks the first episode\'s ' + missing.join(' ') +
        ' for this display adapter');
    }
    for (const [name, bytes] of files ?? []) FS.writeFile('/data/' + name, bytes);
    // Each story's saves in a storage of their own, keyed by its files; the demo's in /save.
    if (files) page.saveDir = '/saves-' + ownStory.storyKey(files);
    FS.mkdir(page.saveDir);
    FS.mount(FS.filesystems.IDBFS, {}, page.saveDir);
    await new Promise((resolve, reject) => FS.syncfs(true, (e) => (e ? reject(e) : resolve())));
    if (!own) setStatus('');
    // The names of the story's object zones, for the place buttons (a zip keeps DOS's upper
    // case).
    const zoneFile = files?.find(([name]) => name.toUpperCase() === 'ZONES.TXT');
    page.setZoneNames?.(!files ? M.UTF8ToString(M._pp_web_demo_zone_names())
      : zoneFile ? new TextDecoder().decode(zoneFile[1]) : '');
    canvas.focus();
    startGamepad();
    M.callMain([adapterChoice.value, files ? 'folder' : 'demo', page.saveDir]);
  }).catch((error) => fail('The story could not start: ' + error.message));
  page.playAgain = launch;
  launch();
}
