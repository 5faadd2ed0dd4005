'use strict';
// The game's keys as buttons below the picture, for a player without a keyboard: each sends the
// key the game takes, and only while the game would take it. While one of the game's prompts
// waits, its answers take their place, given through the session (the host's Answer): a slot
// list over the page at a slot prompt (menu.js), Yes and No at the quit prompt, Continue where
// any key goes on, Play again and Quit at the story's last picture; after the story's end, "Play
// again".

// The bits of what the game waits for (web_host.h's GameWaitBit).
const WAITS_FOR_COMMAND = 1;
const LOAD_ALLOWED = 2;
const SLOT_PROMPT = 4;
const QUIT_PROMPT = 8;
const REPLAY_RUNS = 16;
const KEY_WAIT = 32;
const STORY_END = 64;
const LOAD_PROMPT = 128;
const CHOICE_WAIT = 256;
const KEYS_QUEUED = 512;
// The session's answers (session::Action), as the host's Answer takes them.
const ACTION = { quit: 2, slotDigit: 6, cancel: 7, yes: 8, no: 9, anyKey: 10 };

function installButtons(page, hooks) {
  const bar = document.getElementById('game-buttons');
  const canvas = document.getElementById('picture');
  page.gameWait = 0;
  // A prompt of the game's waits for its answer, and no key given before is still on its way
  // to it.
  page.promptWaits = () => page.ended === null &&
    (page.gameWait & (SLOT_PROMPT | QUIT_PROMPT | KEY_WAIT | STORY_END)) !== 0 &&
    (page.gameWait & KEYS_QUEUED) === 0;
  // An answer of the session's: whether the host took it.
  page.answer = (action, slot = 0) => {
    if (!page.host) return false;
    const taken = page.module._pp_web_answer(page.host, action, slot) !== 0;
    hooks.wake?.();
    return taken;
  };

  const button = (text, action, title) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (title) b.title = title;
    b.addEventListener('click', () => {
      action();
      // Keys typed next go to the picture again.
      if (!page.menuOpen?.()) canvas.focus({ preventScroll: true });
    });
    return b;
  };
  const key = (text, sent, title) => button(text, () => page.press(sent), title);
  const answer = (name, action) => button(pageWords(name), () => page.answer(action),
    pageWords(name + 'Title'));
  const group = (name, buttons) => {
    const g = document.createElement('div');
    g.className = 'button-group';
    g.dataset.group = name;
    g.append(...buttons);
    return g;
  };

  const menu = button('Menu', () => page.openMenu?.(), 'Save and load with the slots listed');
  const commands = {
    again: key('Again', 'a', 'Start the episode again from its beginning'),
    replay: key('Replay', 'r', 'Replay the moves made since then'),
    save: key('Save', 's'),
    load: key('Load', 'c'),
    music: key('Music', 'F1', 'Switch the tune off or on'),
    quit: key('Quit', 'Escape'),
    places: button(pageWords('places'), () => page.showPlaces?.(), pageWords('placesTitle')),
  };
  // Why Load is greyed while the rest is not.
  const loadNote = document.createElement('p');
  loadNote.className = 'wait-note';
  const replay = group('replay', [key('Slower', 'ArrowLeft'), key('Faster', 'ArrowRight')]);
  const quitPrompt = group('quit', [answer('yes', ACTION.yes), answer('no', ACTION.no)]);
  const keyWait = group('key', [answer('continue', ACTION.anyKey)]);
  // At the last picture, Esc ends the story; Play again then starts it anew.
  const storyEnd = group('story-end', [
    button(pageWords('playAgain'), () => {
      // Set first: the program may end within the answer's wake.
      page.playAgainAtEnd = true;
      if (!page.answer(ACTION.quit)) page.playAgainAtEnd = false;
    }, pageWords('playAgainTitle')),
    answer('quitStory', ACTION.quit),
  ]);
  const again = group('ended', [button(pageWords('playAgain'), () => {
    again.hidden = true;
    page.playAgain();
  }, pageWords('playAgainTitle'))]);
  const main = group('commands', [menu, ...Object.values(commands)]);
  bar.append(main, loadNote, replay, quitPrompt, keyWait, storyEnd, again);

  const show = () => {
    const bits = page.gameWait;
    const ended = page.ended !== null;
    const prompt = page.promptWaits();
    const has = (bit) => prompt && (bits & bit) !== 0;
    // At a key's wait and the last picture the menu stays (its options), the commands go.
    main.hidden = ended || has(SLOT_PROMPT) || has(QUIT_PROMPT);
    for (const b of Object.values(commands)) b.hidden = prompt;
    replay.hidden = ended || (bits & REPLAY_RUNS) === 0;
    quitPrompt.hidden = !has(QUIT_PROMPT);
    keyWait.hidden = !has(KEY_WAIT);
    storyEnd.hidden = !has(STORY_END);
    again.hidden = !ended;
    const command = (bits & WAITS_FOR_COMMAND) !== 0;
    for (const b of Object.values(commands)) b.disabled = !command;
    commands.load.disabled = (bits & LOAD_ALLOWED) === 0;
    const reason = !main.hidden && (bits & CHOICE_WAIT) !== 0 ? pageWords('loadInDialogue') : '';
    loadNote.textContent = reason;
    loadNote.hidden = !reason;
    commands.load.title = reason;
    // The slot prompt's answers are a list over the page.
    if (has(SLOT_PROMPT)) page.openSlotPrompt?.((bits & LOAD_PROMPT) === 0);
    else page.closeSlotPrompt?.();
  };
  hooks.gameWait = (bits) => {
    page.gameWait = bits;
    show();
    for (const listener of page.waitListeners) listener(bits);
  };
  hooks.offerPlayAgain = () => {
    page.gameWait = 0;
    show();
    for (const listener of page.waitListeners) listener(0);
    if (page.playAgainAtEnd) {
      page.playAgainAtEnd = false;
      again.hidden = true;
      page.playAgain();
      return;
    }
    again.querySelector('button').focus({ preventScroll: true });
  };
  show();
}
