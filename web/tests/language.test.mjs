// The page's words in the player's language (web/site/translate.js), in Debian's Chromium: a
// French browser gets the page in French, English stays as it is written, a language chosen in
// Options is kept and the page comes back in it, and the program gets the same catalogue.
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

async function openPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
  assert.equal(await page.evaluate(() => window.panelplay.error), null);
  return { page, errors };
}

const words = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  showText: document.getElementById('show-text').textContent,
  canvas: document.getElementById('picture').getAttribute('aria-label'),
  help: document.getElementById('help').textContent.replace(/\s+/g, ' ').trim(),
}));

describe('the page\'s language', () => {
  test('the shipped languages are po/LINGUAS\'s', () => {
    const script = readFileSync(join(root, 'web/site/translate.js'), 'utf8');
    const offered = [...script.matchAll(/\['([a-z]{2})', '[^']+'\]/g)].map((m) => m[1]);
    const linguas = readFileSync(join(root, 'po/LINGUAS'), 'utf8').split('\n').filter(Boolean);
    assert.deepEqual(offered, ['en', ...linguas]);
  });

  test('an English browser gets the page as written', async () => {
    const context = await browser.newContext({ locale: 'en-US' });
    const { page, errors } = await openPage(context);
    const shown = await words(page);
    assert.equal(shown.lang, 'en');
    assert.equal(shown.showText, 'Show text');
    assert.equal(shown.canvas, 'The story\'s screen: click it, then play with the keyboard');
    assert.ok(shown.help.startsWith('Point and click, or tap; drag a finger'), shown.help);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a French browser gets it in French, the program too; Options keeps another language',
    async () => {
      const context = await browser.newContext({ locale: 'fr-FR' });
      const { page, errors } = await openPage(context);
      const shown = await words(page);
      assert.equal(shown.lang, 'fr');
      assert.equal(shown.showText, 'Afficher le texte');
      assert.equal(shown.canvas,
        'L\'écran de l\'histoire : cliquez dessus, puis jouez au clavier');
      assert.ok(shown.help.startsWith('Montrez et cliquez'), shown.help);
      assert.equal(await page.title(), 'panelplay');
      // The program's C library finds the same catalogue by LANG.
      assert.deepEqual(await page.evaluate(() => {
        const M = window.panelplay.module;
        return [M.ENV.LANG, M.FS.stat('/locale/fr/LC_MESSAGES/panelplay.mo').size > 0];
      }), ['fr.UTF-8', true]);

      // The demo in French: the text after the title is its translation's.
      const canvas = page.locator('#picture');
      await canvas.press(' ');
      await page.waitForFunction(() => window.panelplay.words.texts.some(
        (text) => text.includes('Pointez avec la souris')), null, { timeout: 20000 });

      // The menu in French, and its Options' choice of language.
      await page.getByRole('button', { name: 'Menu', exact: true }).first().click();
      await page.locator('#menu').getByRole('button', { name: 'Options' }).click();
      const choice = page.locator('#language');
      assert.equal(await choice.inputValue(), 'fr');
      assert.ok(await page.locator('#menu').getByRole('button', { name: 'Retour' }).isVisible());
      await Promise.all([page.waitForEvent('load'), choice.selectOption('de')]);
      await page.waitForFunction(() => window.panelplay?.frames > 0 || window.panelplay?.error);
      assert.equal((await words(page)).showText, 'Text zeigen');
      // Kept: a page opened later in this browser is German too.
      const { page: later } = await openPage(context);
      assert.equal((await words(later)).lang, 'de');
      assert.deepEqual(errors, []);
      await context.close();
    });
});
