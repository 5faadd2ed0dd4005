'use strict';
// Signs the page draws over the picture, never into the game's screen: a brief ring where a tap
// or click at a move hits no live zone, and "Places", which outlines every live zone for two
// seconds. Both ask the program, without changing it, what its zones are at that moment.

const NOTHING_SIGN_MS = 500;
const PLACES_SIGN_MS = 2000;
// The screen the zones' rectangles are given on.
const ZONE_SPACE = { w: 320, h: 200 };

function installSigns(page) {
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('picture');
  page.signs = { nothing: 0, places: 0 };

  // A sign over a rectangle of the game's screen (in ZONE_SPACE pixels), in the picture's own
  // proportions so that it stays put whatever the picture's size.
  const sign = (kind, left, top, width, height, ms) => {
    const { area } = page;
    const x = (px) => `${(area.x + px * area.w / ZONE_SPACE.w) * 100 / canvas.width}%`;
    const y = (px) => `${(area.y + px * area.h / ZONE_SPACE.h) * 100 / canvas.height}%`;
    const s = document.createElement('div');
    s.className = 'sign ' + kind;
    Object.assign(s.style, { left: x(left), top: y(top), width: `calc(${x(left + width)} - ${x(left)})`,
      height: `calc(${y(top + height)} - ${y(top)})` });
    screen.append(s);
    setTimeout(() => s.remove(), ms);
  };

  // A confirm about to be given at a cell: at a move, a cell in no live zone gets the ring.
  page.confirming = (row, column) => {
    if (!page.host || (page.gameWait & WAITS_FOR_COMMAND) === 0) return;
    if (page.module._pp_web_zone_at(page.host, row, column) >= 0) return;
    page.signs.nothing++;
    sign('nothing', column * 8 - 4, row * 8 - 4, 16, 16, NOTHING_SIGN_MS);
  };

  page.showPlaces = () => {
    if (!page.host) return;
    page.signs.places++;
    const lines = page.module.UTF8ToString(page.module._pp_web_live_zones(page.host));
    for (const line of lines.split('\n').filter(Boolean)) {
      const [, left, top, right, bottom] = line.split(' ').map(Number);
      sign('place', left, top, right - left + 1, bottom - top + 1, PLACES_SIGN_MS);
    }
  };
}
