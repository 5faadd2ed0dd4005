'use strict';
// The story's words beside the canvas, for a screen reader, a reader who wants them larger and a
// listener: the texts of the current turn in an aria-live region (hidden until "Show text"), a
// dialogue's answers as buttons that point at and confirm them through the pointing device, and
// "Read aloud" through the browser's speech synthesis. It draws nothing on the canvas.

// Where the program showed a text (platform::TextPlace) and a dialogue's stages.
const PLACE_END = 4;
const STAGE_CONFIRMED = 2;
// Zone 5 confirms the answer on screen; entering it says that answer.
const CONFIRM_ZONE = 5;
// What each zone does, as buttons name them: the answers' zones only in a dialogue, the others
// only outside one; 7 to 11 are the episode's objects.
const ZONE_NAMES = ['Previous answer', 'Next answer', 'Previous person', 'Next person', 'Talk',
  'Confirm the answer', 'Meet'];
const DIALOGUE_ZONES = new Set([0, 1, 5]);

// What the page itself says, in one place: each entry is the English, {1}, {2} standing for
// what is filled in (pageWords fills them).
const PAGE_WORDS = {
  lookAt: 'Look at the {1}',
  look: 'Look ({1})',
  continue: 'Continue',
  continueTitle: 'Go on: the game waits for a key',
  playAgain: 'Play again',
  playAgainTitle: 'Start the story again from its title page',
  quitStory: 'Quit',
  quitStoryTitle: 'Close the story',
  yes: 'Yes',
  yesTitle: 'Quit the story',
  no: 'No',
  noTitle: 'Go back to the story',
  cancel: 'Cancel',
  saveWhich: 'Save in which slot?',
  loadWhich: 'Load which slot?',
  slotUsed: '{1}  Episode {2}',
  slotUsedAt: '{1}  Episode {2}  {3}',
  slotEmpty: '{1}  empty',
  savedIn: 'Saved in slot {1}',
  notSaved: 'Slot {1} was not saved: this browser\'s storage refused it.',
  notSavedShort: 'Slot {1} was not saved.',
  loaded: 'Loaded slot {1}: episode {2}',
  notLoaded: 'Slot {1} holds no saved game: nothing was loaded.',
  loadInDialogue: 'Load waits until the conversation is over: answer first.',
  loadNotNow: 'Save and load: when the game waits for a choice.',
  storyEnded: 'The end of the story.',
  quitAsk: 'Quit the story?',
  places: 'Places',
  placesTitle: 'Show where the picture answers a tap, for two seconds',
  zoom: 'Zoom',
  zoomFit: 'fit',
  crt: 'CRT look',
  on: 'on',
  off: 'off',
};
// An entry of PAGE_WORDS with its {1}, {2}, ... filled in, in the page's language where the page
// has a translation's tr (numbered arguments, as the C++ side's Tr).
function pageWords(name, ...args) {
  const english = PAGE_WORDS[name];
  if (typeof tr === 'function') return tr(english, args);
  return english.replace(/\{(\d)\}/g, (_, n) => String(args[Number(n) - 1]));
}
// A zone's name as the kit wrote it (post-office) as a button says it (post office).
const spokenZoneName = (name) => name.replace(/[-_]+/g, ' ').trim();

function installWords(page, hooks) {
  const region = document.getElementById('story-text');
  const choiceList = document.getElementById('choices');
  const placeList = document.getElementById('places');
  const showText = document.getElementById('show-text');
  const readAloud = document.getElementById('read-aloud');
  const canvas = document.getElementById('picture');
  const synth = window.speechSynthesis;

  const words = {
    texts: [],        // every text shown, in order, as the transcript has them
    dialogue: null,   // the open dialogue: { current, choices, cells }
    zones: [],        // the live zones: { zone, row, column }
    episode: 0,       // whose zones they are
    // The story's object zones' names beside its data (zones.txt): by episode, zone to name.
    zoneNames: new Map(),
    placesShown: new Set(),  // every place button's name offered so far, for the curious
    reading: false,
    voice: null,
    refused: false,
  };
  page.words = words;

  // A key, a click or a button of the player's: the next text starts a new turn.
  let acted = false;
  const act = () => { acted = true; };
  canvas.addEventListener('keydown', act);
  canvas.addEventListener('pointerdown', act);

  // Said as one sentence (a line break is not a pause) without the '>' before an answer.
  const spoken = (text) => text.split('\n').map((line) => line.replace(/^[> ]+/, ''))
    .filter(Boolean).join(' ');
  const say = (text, interrupt) => {
    if (!words.reading || !synth) return;
    if (interrupt) synth.cancel();
    const utterance = new SpeechSynthesisUtterance(spoken(text));
    if (words.voice) utterance.voice = words.voice;
    utterance.lang = words.voice?.lang || document.documentElement.lang || 'en';
    synth.speak(utterance);
  };

  hooks.showWords = (place, text) => {
    const shown = place === PLACE_END ? 'The end. Press Escape to close the story.' : text;
    words.texts.push(shown);
    if (acted) {
      acted = false;
      region.replaceChildren();
      synth?.cancel();
    }
    const paragraph = document.createElement('p');
    paragraph.textContent = shown;
    region.append(paragraph);
    say(shown, false);
  };

  // The answers as buttons; pressing one steps to it with the previous or next zone and
  // confirms it, each a click of the pointing device as a player's mouse would give.
  const press = (index) => {
    const d = words.dialogue;
    if (!d || !page.host) return;
    act();
    const click = ([row, column]) => page.point(row, column, true);
    const [previous, next, confirm] = [d.cells.slice(0, 2), d.cells.slice(2, 4), d.cells.slice(4, 6)];
    for (let i = d.current; i < index; i++) click(next);
    for (let i = d.current; i > index; i--) click(previous);
    click(confirm);
    canvas.focus();
  };
  const showChoices = () => {
    const d = page.promptWaits?.() ? null : words.dialogue;
    if (!d) {
      choiceList.replaceChildren();
      choiceList.hidden = true;
      return;
    }
    const buttons = choiceList.querySelectorAll('button');
    const same = buttons.length === d.choices.length &&
      [...buttons].every((b, i) => b.textContent === d.choices[i]);
    if (!same) {
      choiceList.replaceChildren(...d.choices.map((choice, i) => {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = choice;
        button.addEventListener('click', () => press(i));
        item.append(button);
        return item;
      }));
    }
    choiceList.querySelectorAll('button').forEach((b, i) => {
      if (i === d.current) b.setAttribute('aria-current', 'true');
      else b.removeAttribute('aria-current');
    });
    choiceList.hidden = false;
  };
  // An object zone's button: named by what it looks at where the story's zones.txt names it.
  const zoneLabel = (zone) => {
    if (zone < ZONE_NAMES.length) return ZONE_NAMES[zone];
    const name = words.zoneNames.get(words.episode)?.get(zone);
    return name ? pageWords('lookAt', spokenZoneName(name)) :
      pageWords('look', zone - ZONE_NAMES.length + 1);
  };
  // Outside a dialogue, the places a confirm acts on as buttons: each points there and confirms.
  // None while a prompt of the game's waits (its answers are the buttons then).
  const showPlaces = () => {
    const prompt = page.promptWaits?.() ?? false;
    const places = words.dialogue || prompt ? [] :
      words.zones.filter((z) => !DIALOGUE_ZONES.has(z.zone));
    placeList.replaceChildren(...places.map((z) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = zoneLabel(z.zone);
      words.placesShown.add(button.textContent);
      button.addEventListener('click', () => {
        if (!page.host) return;
        act();
        page.point(z.row, z.column, true);
        canvas.focus();
      });
      item.append(button);
      return item;
    }));
    placeList.hidden = places.length === 0;
  };
  hooks.liveZones = (zones, episode = 0) => {
    words.zones = zones;
    words.episode = episode;
    showPlaces();
  };
  // zones.txt's lines, "EPISODE ZONE NAME"; any other line is passed over.
  page.setZoneNames = (text) => {
    words.zoneNames = new Map();
    for (const line of (text || '').split('\n')) {
      const match = /^(\d+) (\d+) (\S.*)$/.exec(line);
      if (!match) continue;
      const [episode, zone] = [Number(match[1]), Number(match[2])];
      if (!words.zoneNames.has(episode)) words.zoneNames.set(episode, new Map());
      words.zoneNames.get(episode).set(zone, match[3]);
    }
    showPlaces();
  };
  page.waitListeners.push(() => {
    showChoices();
    showPlaces();
  });
  hooks.showDialogue = (stage, current, choices, cells) => {
    words.dialogue = stage === STAGE_CONFIRMED ? null : { current, choices, cells };
    showChoices();
    showPlaces();
  };

  let zone = -1;
  hooks.pointerPlace = (row, column, newZone) => {
    if (newZone === zone) return;
    zone = newZone;
    const d = words.dialogue;
    if (d && zone === CONFIRM_ZONE) say('choose: ' + d.choices[d.current], true);
  };

  showText.addEventListener('click', () => {
    const shown = showText.getAttribute('aria-pressed') !== 'true';
    showText.setAttribute('aria-pressed', String(shown));
    region.classList.toggle('visually-hidden', !shown);
  });

  // Voices may come after the page has loaded; the page's language picks one.
  const pickVoice = () => {
    const voices = synth?.getVoices() ?? [];
    const lang = (document.documentElement.lang || 'en').toLowerCase();
    words.voice = voices.find((v) => v.lang.toLowerCase().startsWith(lang)) || voices[0] || null;
  };
  if (synth) {
    pickVoice();
    synth.addEventListener('voiceschanged', pickVoice);
  } else {
    readAloud.disabled = true;
    readAloud.title = 'This browser cannot read aloud';
  }
  // Speech starts from this click, as browsers allow it only after the player did something.
  readAloud.addEventListener('click', () => {
    words.reading = readAloud.getAttribute('aria-pressed') !== 'true';
    readAloud.setAttribute('aria-pressed', String(words.reading));
    if (!synth) return;
    synth.cancel();
    if (!words.reading) return;
    say('Reading aloud.', true);
    // A browser that refuses speech fails quietly: nothing is speaking or waiting.
    setTimeout(() => {
      words.refused = words.reading && !synth.speaking && !synth.pending;
      if (words.refused) readAloud.title = 'The browser did not start reading aloud';
    }, 1000);
  });
}
