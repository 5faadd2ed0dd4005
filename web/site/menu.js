'use strict';
// The page's menu, drawn by the page over the whole page (never into the game's screen), so that
// its longest list fits a phone: Save and Load with the ten slots (episode, date and the picture
// kept beside each), Options, the game's keys and Quit. Picking a slot sends the game's own keys
// through the host. The game's own slot prompt is answered from the same list. While the menu is
// open the rest of the page is inert; the slot prompt's list covers it too, but leaves the keys
// to the picture.

const SLOT_COUNT = 10;
// The picture's zoom steps: 1 fits it to the page, more makes its cells larger than that.
const ZOOMS = [1, 1.5, 2];
const OPTIONS_KEY = 'panelplay.options';
const KEY_CARD = [
  ['Arrows, Home, End, PgUp, PgDn', 'move the pointer one cell'],
  ['Enter or Space', 'confirm at the pointer'],
  ['A', 'start the episode again'],
  ['R', 'replay the moves since (Left slower, Right faster)'],
  ['S, then 0 to 9', 'save in that slot'],
  ['C, then 0 to 9', 'load that slot'],
  ['F1 or F2', 'the tune off and on'],
  ['Esc, then Y', 'quit'],
  ['Mouse', 'points; left click confirms, right click is Esc'],
  ['Finger', 'tap to confirm; hold and drag, lift to confirm; two fingers are Esc'],
];

function installMenu(page, hooks) {
  const layer = document.getElementById('menu');
  const canvas = document.getElementById('picture');
  const main = document.querySelector('main');
  const options = { volume: 100, mute: false, smooth: false, zoom: 1, crt: false };
  try {
    Object.assign(options, JSON.parse(localStorage.getItem(OPTIONS_KEY) || '{}'));
  } catch { /* options as they start */ }

  const applyOptions = () => {
    page.gain = options.mute ? 0 : options.volume / 100;
    if (page.output) page.output.gain.value = page.gain;
    canvas.classList.toggle('smooth', Boolean(options.smooth));
    if (!ZOOMS.includes(options.zoom)) options.zoom = 1;
    page.setZoom?.(options.zoom);
    page.setCrt?.(Boolean(options.crt));
    localStorage.setItem(OPTIONS_KEY, JSON.stringify(options));
  };
  applyOptions();

  // The slots as the save folder holds them, with each kept picture as a URL to free later.
  let pictureUrls = [];
  const readSlots = () => {
    pictureUrls.forEach((url) => URL.revokeObjectURL(url));
    pictureUrls = [];
    const M = page.module;
    return [...Array(SLOT_COUNT).keys()].map((slot) => {
      const [pictureName, episode, savedAt] = M.UTF8ToString(M._pp_web_slot(page.host, slot)).split('\t');
      const info = { slot, used: episode !== '', episode: Number(episode), savedAt, picture: null };
      if (info.used) {
        try {
          const bytes = M.FS.readFile(page.saveDir + '/' + pictureName);
          info.picture = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
          pictureUrls.push(info.picture);
        } catch { /* no picture kept for it */ }
      }
      return info;
    });
  };

  // The picture the host hands over once a menu save is written, kept as PNG beside the game.
  hooks.keepSlotPicture = (name, rgba, width, height) => {
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    scratch.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height),
      0, 0);
    scratch.toBlob(async (blob) => {
      if (!blob || !page.module) return;
      page.module.FS.writeFile(page.saveDir + '/' + name, new Uint8Array(await blob.arrayBuffer()));
      page.slotPicturesKept = (page.slotPicturesKept || 0) + 1;
      page.saveFailure = '';
      hooks.syncSaves();
    }, 'image/png');
  };

  const item = (text, action, enabled = true) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'menu-item';
    b.textContent = text;
    b.disabled = !enabled;
    b.addEventListener('click', action);
    return b;
  };
  // What the open layer is: 'menu', or the game's slot prompt ('save-prompt', 'load-prompt').
  let showing = null;
  const promptShown = () => showing === 'save-prompt' || showing === 'load-prompt';
  const close = () => {
    const modal = main.inert;
    showing = null;
    layer.hidden = true;
    layer.replaceChildren();
    main.inert = false;
    if (modal || document.activeElement === document.body) canvas.focus({ preventScroll: true });
  };
  // A modal layer (the menu) makes the page under it inert and takes the keys; the game's slot
  // prompt leaves the keys to the picture, where the game takes its digits and Esc as ever.
  const show = (title, items, note, modal = true) => {
    main.inert = modal;
    const heading = document.createElement('h2');
    heading.textContent = title;
    const list = document.createElement('div');
    list.className = 'menu-items';
    list.append(...items);
    layer.replaceChildren(heading, list);
    if (note) {
      const p = document.createElement('p');
      p.textContent = note;
      layer.append(p);
    }
    layer.hidden = false;
    if (modal) layer.querySelector('button:not(:disabled)')?.focus({ preventScroll: true });
  };

  const slotItem = (info, action, enabled) => {
    const b = item('', action, enabled);
    b.classList.add('slot');
    const picture = document.createElement(info.picture ? 'img' : 'span');
    picture.className = 'slot-picture';
    if (info.picture) {
      picture.src = info.picture;
      picture.alt = '';
    }
    const text = document.createElement('span');
    text.textContent = !info.used ? pageWords('slotEmpty', info.slot)
      : info.savedAt ? pageWords('slotUsedAt', info.slot, info.episode, info.savedAt)
        : pageWords('slotUsed', info.slot, info.episode);
    b.append(picture, text);
    return b;
  };
  // The ten slots and the way back; a load offers only the slots that hold a game.
  const slotList = (saving, pick, back, backText, modal = true) => {
    const slots = readSlots();
    const list = document.createElement('div');
    list.className = 'slot-list';
    list.append(...slots.map((info) => slotItem(info, () => pick(info.slot), saving || info.used)));
    const way = item(backText, back);
    way.classList.add('back');
    show(pageWords(saving ? 'saveWhich' : 'loadWhich'), [list, way], '', modal);
  };
  const slotsPage = (saving) => {
    showing = 'menu';
    slotList(saving, (slot) => {
      close();
      const M = page.module;
      if (page.host) (saving ? M._pp_web_menu_save : M._pp_web_menu_load)(page.host, slot);
      hooks.wake?.();
    }, mainPage, 'Back');
  };
  // The game's own slot prompt, answered through the session: a slot's digit, or Cancel (Esc).
  page.openSlotPrompt = (saving) => {
    const prompt = saving ? 'save-prompt' : 'load-prompt';
    if (showing === prompt) return;
    showing = prompt;
    slotList(saving, (slot) => {
      close();
      page.answer(ACTION.slotDigit, slot);
    }, () => {
      close();
      page.answer(ACTION.cancel);
    }, pageWords('cancel'), false);
  };
  page.closeSlotPrompt = () => {
    if (promptShown()) close();
  };
  const optionsPage = () => {
    const volume = document.createElement('label');
    volume.className = 'menu-item';
    volume.textContent = 'Volume ';
    const slider = document.createElement('input');
    slider.type = 'range';
    slider.min = '0';
    slider.max = '100';
    slider.step = '10';
    slider.value = String(options.volume);
    slider.addEventListener('input', () => {
      options.volume = Number(slider.value);
      applyOptions();
    });
    volume.append(slider);
    const toggle = (text, name, on, off) => item(`${text}: ${options[name] ? on : off}`, () => {
      options[name] = !options[name];
      applyOptions();
      optionsPage();
    });
    const zoom = item(`${pageWords('zoom')}: ${options.zoom === 1 ? pageWords('zoomFit')
      : options.zoom + '×'}`, () => {
      options.zoom = ZOOMS[(ZOOMS.indexOf(options.zoom) + 1) % ZOOMS.length];
      applyOptions();
      optionsPage();
    });
    show('Options', [volume, toggle('Sound', 'mute', 'off', 'on'),
      toggle('Scaling', 'smooth', 'smooth', 'sharp'), zoom,
      toggle(pageWords('crt'), 'crt', pageWords('on'), pageWords('off')), item('Back', mainPage)]);
  };
  const keysPage = () => {
    const card = document.createElement('dl');
    card.className = 'key-card';
    for (const [keys, what] of KEY_CARD) {
      const dt = document.createElement('dt');
      dt.textContent = keys;
      const dd = document.createElement('dd');
      dd.textContent = what;
      card.append(dt, dd);
    }
    show('Keys', [card, item('Back', mainPage)]);
  };
  const mainPage = () => {
    showing = 'menu';
    const bits = page.gameWait || 0;
    const command = (bits & WAITS_FOR_COMMAND) !== 0;
    const load = (bits & LOAD_ALLOWED) !== 0;
    show('Menu', [
      item('Save', () => slotsPage(true), command),
      item('Load', () => slotsPage(false), load),
      item('Options', optionsPage),
      item('Keys', keysPage),
      // The game's own quit, which asks before it ends.
      item('Quit', () => {
        close();
        page.press('Escape');
      }, command),
      item('Back to the game', close),
    ], page.saveFailure || (!command ? pageWords('loadNotNow')
      : !load ? pageWords('loadInDialogue') : ''));
  };
  // What became of a save or a load, said over the picture; a failed save is said in the menu
  // too, until a save succeeds.
  hooks.slotOutcome = (kind, slot, made, episode) => {
    const saved = kind === 0;
    if (saved) page.saveFailure = made ? '' : pageWords('notSavedShort', slot);
    page.say(pageWords(saved ? (made ? 'savedIn' : 'notSaved') : (made ? 'loaded' : 'notLoaded'),
      slot, episode), !made);
  };

  page.openMenu = () => {
    if (!page.host) return;
    mainPage();
  };
  page.menuOpen = () => !layer.hidden;
  layer.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    // Esc at the game's slot prompt is its Cancel.
    if (promptShown()) page.answer(ACTION.cancel);
    close();
  });
}
