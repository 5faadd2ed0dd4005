'use strict';
// The game's keys as buttons below the picture, for a player without a keyboard: each sends the
// key the game takes, and only while the game would take it. While a slot prompt or the quit
// prompt waits, its answers take their place; after the story's end, "Play again".

// The bits of what the game waits for (web_host.h's GameWaitBit).
const WAITS_FOR_COMMAND = 1;
const LOAD_ALLOWED = 2;
const SLOT_PROMPT = 4;
const QUIT_PROMPT = 8;
const REPLAY_RUNS = 16;

function installButtons(page, hooks) {
  const bar = document.getElementById('game-buttons');
  const canvas = document.getElementById('picture');
  page.gameWait = 0;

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
  const group = (name, buttons) => {
    const g = document.createElement('div');
    g.className = 'button-group';
    g.dataset.group = name;
    g.append(...buttons);
    return g;
  };

  const menu = button(tr('Menu'), () => page.openMenu?.(), tr('Save and load with the slots listed'));
  const commands = {
    again: key(tr('Again'), 'a', tr('Start the episode again from its beginning')),
    replay: key(tr('Replay'), 'r', tr('Replay the moves made since then')),
    save: key(tr('Save'), 's'),
    load: key(tr('Load'), 'c'),
    music: key(tr('Music'), 'F1', tr('Switch the tune off or on')),
    quit: key(tr('Quit'), 'Escape'),
  };
  const replay = group('replay', [key(tr('Slower'), 'ArrowLeft'), key(tr('Faster'), 'ArrowRight')]);
  const digits = [...Array(10).keys()].map((d) => key(String(d), String(d), tr('Slot {1}', [d])));
  const slotPrompt = group('slot', [...digits, key(tr('Cancel'), 'Escape')]);
  const quitPrompt = group('quit', [key(tr('Yes'), 'y', tr('Quit the story')), key(tr('No'), 'n')]);
  const again = group('ended', [button(tr('Play again'), () => {
    again.hidden = true;
    page.playAgain();
  })]);
  const main = group('commands', [menu, ...Object.values(commands)]);
  bar.append(main, replay, slotPrompt, quitPrompt, again);

  const show = () => {
    const bits = page.gameWait;
    const ended = page.ended !== null;
    const prompt = (bits & (SLOT_PROMPT | QUIT_PROMPT)) !== 0;
    main.hidden = ended || prompt;
    replay.hidden = ended || (bits & REPLAY_RUNS) === 0;
    slotPrompt.hidden = ended || (bits & SLOT_PROMPT) === 0;
    quitPrompt.hidden = ended || (bits & QUIT_PROMPT) === 0;
    again.hidden = !ended;
    const command = (bits & WAITS_FOR_COMMAND) !== 0;
    for (const b of Object.values(commands)) b.disabled = !command;
    commands.load.disabled = (bits & LOAD_ALLOWED) === 0;
  };
  hooks.gameWait = (bits) => {
    page.gameWait = bits;
    show();
  };
  hooks.offerPlayAgain = () => {
    page.gameWait = 0;
    show();
    again.querySelector('button').focus({ preventScroll: true });
  };
  show();
}
