'use strict';
// The page's words in the player's language: the GNU gettext catalogues of po/, compiled at
// build time (locale/LL.mo), read here for the page's own words and handed to the program for
// its messages. The language is the one chosen in Options (kept in this browser), else the
// first of the browser's languages the page has words in, else English.

const LANGUAGE_KEY = 'panelplay.language';
// English first: the messages themselves. po/LINGUAS lists the others (a test keeps them equal).
const LANGUAGES = [['en', 'English'], ['fr', 'Français'], ['de', 'Deutsch'], ['es', 'Español']];
// The plural rules of the shipped catalogues' Plural-Forms headers, by their text.
const PLURAL_RULES = {
  '(n != 1)': (n) => (n !== 1 ? 1 : 0),
  '(n > 1)': (n) => (n > 1 ? 1 : 0),
};

const translation = {
  language: 'en',
  messages: new Map(),   // msgid (with msgctxt and msgid_plural as gettext joins them) -> forms
  plural: PLURAL_RULES['(n != 1)'],
  mo: null,              // the catalogue's bytes, for the program
};

// A compiled catalogue: a header of counts and offsets, then the messages and their
// translations as (length, offset) pairs; every read is checked against the file's size.
function readCatalogue(buffer) {
  const view = new DataView(buffer);
  if (view.byteLength < 28) throw new Error('too short for a catalogue');
  const magic = view.getUint32(0, true);
  const little = magic === 0x950412de;
  if (!little && view.getUint32(0, false) !== 0x950412de) throw new Error('not a catalogue');
  const word = (at) => {
    if (at + 4 > view.byteLength) throw new Error('a catalogue cut short');
    return view.getUint32(at, little);
  };
  const decoder = new TextDecoder('utf-8');
  const text = (table, i) => {
    const length = word(table + i * 8);
    const offset = word(table + i * 8 + 4);
    if (offset + length > view.byteLength) throw new Error('a catalogue cut short');
    return decoder.decode(new Uint8Array(buffer, offset, length));
  };
  const count = word(8);
  const originals = word(12);
  const translations = word(16);
  const messages = new Map();
  let plural = PLURAL_RULES['(n != 1)'];
  for (let i = 0; i < count; i++) {
    const id = text(originals, i).split('\0')[0];
    const forms = text(translations, i).split('\0');
    if (id === '') {
      const rule = /plural=([^;]*);/.exec(forms[0]);
      if (rule && PLURAL_RULES[rule[1].trim()]) plural = PLURAL_RULES[rule[1].trim()];
      continue;
    }
    messages.set(id, forms);
  }
  return { messages, plural };
}

// {1}, {2}... replaced by the arguments, {n} by the count; {{ is a brace.
function fillArguments(text, args, count) {
  return text.replace(/\{\{|\{(n|[0-9]{1,2})\}/g, (all, name) => {
    if (all === '{{') return '{';
    if (name === 'n') return count === undefined ? all : String(count);
    const index = Number(name);
    return index >= 1 && index <= args.length ? String(args[index - 1]) : all;
  });
}

// Marks a message for the extractor where it is a constant of a table; tr translates it where
// it is shown (the catalogue comes after the scripts are read).
function trLater(message) {
  return message;
}

function tr(message, args = []) {
  const forms = translation.messages.get(message);
  return fillArguments(forms && forms[0] ? forms[0] : message, args);
}

function trPlural(singular, plural, count, args = []) {
  const forms = translation.messages.get(singular);
  const english = count === 1 ? singular : plural;
  const form = forms ? forms[translation.plural(count)] : '';
  return fillArguments(form || english, args, count);
}

// The shipped language a browser's language tag names ("fr-CA" is French), or ''.
function shippedLanguage(tag) {
  const code = String(tag || '').toLowerCase().split(/[-_]/)[0];
  return LANGUAGES.some(([c]) => c === code) ? code : '';
}

function chosenLanguage() {
  let kept = '';
  try {
    kept = localStorage.getItem(LANGUAGE_KEY) || '';
  } catch { /* no storage: the browser's languages */ }
  if (shippedLanguage(kept)) return shippedLanguage(kept);
  for (const tag of navigator.languages || [navigator.language]) {
    if (shippedLanguage(tag)) return shippedLanguage(tag);
  }
  return 'en';
}

// The page's words as the HTML has them, put into the language: text, labels and titles.
function translatePage(root) {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const words = node.nodeValue.replace(/\s+/g, ' ').trim();
    if (words && translation.messages.has(words)) {
      const [, before, after] = /^(\s*)[\s\S]*?(\s*)$/.exec(node.nodeValue);
      node.nodeValue = before + tr(words) + after;
    }
  }
  for (const element of root.querySelectorAll('[aria-label], [title]')) {
    for (const name of ['aria-label', 'title']) {
      const value = element.getAttribute(name);
      if (value && translation.messages.has(value)) element.setAttribute(name, tr(value));
    }
  }
}

// Loads the chosen language's catalogue (English needs none) and translates the page. A
// catalogue that cannot be had leaves the page in English.
async function startWords() {
  const language = chosenLanguage();
  if (language !== 'en') {
    try {
      const response = await fetch(`locale/${language}.mo`);
      if (!response.ok) throw new Error(`${response.status}`);
      const bytes = await response.arrayBuffer();
      Object.assign(translation, readCatalogue(bytes), { language, mo: new Uint8Array(bytes) });
    } catch (error) {
      console.warn(`panelplay: no words in ${language} (${error.message}); English it is`);
    }
  }
  document.documentElement.lang = translation.language;
  translatePage(document.body);
  document.title = tr(document.title);
}

// Keeps a language for the next visit and reloads the page in it.
function chooseLanguage(code) {
  try {
    localStorage.setItem(LANGUAGE_KEY, code);
  } catch { /* not kept: for this visit only */ }
  location.reload();
}

// The program's messages in the same language: its catalogue where its C library looks.
function giveProgramTheLanguage(module) {
  if (!translation.mo) return;
  const folder = `/locale/${translation.language}/LC_MESSAGES`;
  module.FS.mkdirTree(folder);
  module.FS.writeFile(`${folder}/panelplay.mo`, translation.mo);
  module.ENV.LANG = `${translation.language}.UTF-8`;
}
