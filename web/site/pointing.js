'use strict';
// The mouse and the fingers over the picture, as the pointing device's cells: the mouse points
// and its left button confirms, the right is Esc; a tap points and confirms; a finger held or
// dragged moves the pointer drawn a little above it and confirms where it is lifted, unless it is
// lifted off the picture; a two-finger tap is Esc.

// The grid the pointer moves on.
const GRID_ROWS = 25;
const GRID_COLUMNS = 40;
// A finger that moves this far (CSS pixels) or stays this long is dragging, not tapping.
const DRAG_AFTER_PX = 10;
const DRAG_AFTER_MS = 300;
// How far above a dragging finger its cell is, so the finger does not hide the pointer: this
// much but near the bottom edge, where it shrinks to nothing.
const ABOVE_FINGER_PX = 40;
// Two fingers down and up within this time, without dragging, are a two-finger tap.
const TWO_FINGER_TAP_MS = 500;

function installPointing(page) {
  const canvas = document.getElementById('picture');

  // The cell under a point of the viewport, or null off the game's cells. `lift` raises the point
  // (a dragging finger), kept inside the picture.
  const cellAt = (clientX, clientY, lift = 0) => {
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return null;
    if (clientX < box.left || clientX >= box.right || clientY < box.top || clientY >= box.bottom) {
      return null;
    }
    const x = (clientX - box.left) * canvas.width / box.width;
    // Raised by `lift`, less in the bottom band of twice that, so the bottom row is reached.
    const below = box.bottom - clientY;
    const raised = Math.max(0, clientY - box.top - lift * Math.min(1, below / (2 * lift)));
    const y = raised * canvas.height / box.height;
    const { area } = page;
    const column = Math.floor((x - area.x) * GRID_COLUMNS / area.w);
    const row = Math.floor((y - area.y) * GRID_ROWS / area.h);
    if (row < 0 || row >= GRID_ROWS || column < 0 || column >= GRID_COLUMNS) return null;
    return { row, column };
  };

  // What the page sent, for the tests and the curious: each { row, column, click }.
  const pointing = { fingers: 0, taps: 0, drags: 0, twoFingerTaps: 0, sent: [] };
  page.pointing = pointing;

  let pointed = null;
  const moveTo = (cell) => {
    if (!cell || (pointed && pointed.row === cell.row && pointed.column === cell.column)) return;
    pointed = cell;
    pointing.sent.push({ ...cell, click: false });
    page.point(cell.row, cell.column, false);
  };
  // A confirm at the cell, and the pointer left there for the next one.
  const clickAt = (cell) => {
    if (!cell) return;
    // Asked before the click reaches the program, which may act on it at once.
    page.confirming?.(cell.row, cell.column);
    pointing.sent.push({ ...cell, click: true });
    page.point(cell.row, cell.column, true);
    pointed = null;
    moveTo(cell);
  };

  // The mouse.
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') moveTo(cellAt(event.clientX, event.clientY));
  });
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'mouse') return;
    if (event.button === 0) clickAt(cellAt(event.clientX, event.clientY));
    if (event.button === 2) page.press('Escape');
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Fingers: each one down, where it started and whether it is dragging.
  const fingers = new Map();
  let twoFinger = null;
  const startDrag = (finger) => {
    if (finger.dragging || twoFinger) return;
    finger.dragging = true;
    pointing.drags++;
    moveTo(cellAt(finger.x, finger.y, ABOVE_FINGER_PX));
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') return;
    event.preventDefault();
    canvas.setPointerCapture?.(event.pointerId);
    const finger = { x: event.clientX, y: event.clientY, x0: event.clientX, y0: event.clientY,
      dragging: false, timer: 0 };
    finger.timer = setTimeout(() => startDrag(finger), DRAG_AFTER_MS);
    fingers.set(event.pointerId, finger);
    pointing.fingers = fingers.size;
    if (fingers.size === 2) {
      // A second finger: no drag and no tap of the first; a two-finger tap if both lift soon.
      for (const f of fingers.values()) clearTimeout(f.timer);
      const dragged = [...fingers.values()].some((f) => f.dragging);
      twoFinger = { at: performance.now(), spoilt: dragged };
    } else if (fingers.size > 2 && twoFinger) {
      twoFinger.spoilt = true;
    }
  });
  canvas.addEventListener('pointermove', (event) => {
    const finger = fingers.get(event.pointerId);
    if (!finger) return;
    event.preventDefault();
    finger.x = event.clientX;
    finger.y = event.clientY;
    const far = Math.hypot(finger.x - finger.x0, finger.y - finger.y0) > DRAG_AFTER_PX;
    if (twoFinger) {
      if (far) twoFinger.spoilt = true;
      return;
    }
    if (far) startDrag(finger);
    if (finger.dragging) moveTo(cellAt(finger.x, finger.y, ABOVE_FINGER_PX));
  });
  const lift = (event, cancelled) => {
    const finger = fingers.get(event.pointerId);
    if (!finger) return;
    clearTimeout(finger.timer);
    fingers.delete(event.pointerId);
    pointing.fingers = fingers.size;
    if (twoFinger) {
      if (fingers.size > 0) return;
      const tap = !cancelled && !twoFinger.spoilt &&
        performance.now() - twoFinger.at <= TWO_FINGER_TAP_MS;
      twoFinger = null;
      if (tap) {
        pointing.twoFingerTaps++;
        page.press('Escape');
      }
      return;
    }
    if (cancelled) return;
    // Lifted off the picture: nothing is confirmed.
    if (finger.dragging) {
      if (cellAt(event.clientX, event.clientY)) {
        clickAt(cellAt(event.clientX, event.clientY, ABOVE_FINGER_PX));
      }
      return;
    }
    pointing.taps++;
    clickAt(cellAt(event.clientX, event.clientY));
  };
  canvas.addEventListener('pointerup', (event) => lift(event, false));
  canvas.addEventListener('pointercancel', (event) => lift(event, true));
}
