'use strict';
// The game's screen as 640 x 480 colour indices, from a canvas screenshot or a headless frame, and
// how two of them may differ where random stars fall.

const { PNG } = require('pngjs');

const WIDTH = 640;
const HEIGHT = 480;
const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
const INDEX_OF = new Map(PALETTE.map((rgb, index) => [rgb, index]));

// Where the starfield, the about box's panel and their stars lie.
const STAR_AREA = { left: 13, top: 30, right: 613, bottom: 450 };
// The arrow's box, from its tip.
const POINTER = { width: 11, height: 17 };

class Screen {
  constructor(indices) {
    this.indices = indices;
  }
  at(x, y) {
    return this.indices[y * WIDTH + x];
  }
  equals(other) {
    return this.indices.every((value, i) => value === other.indices[i]);
  }
}

// A PNG of the screen at a whole scale. A block of scale x scale pixels that is not one of the 16
// colours throughout (a smoothed or misplaced picture) reads as -1.
function screenFromPng(data) {
  const png = PNG.sync.read(data);
  const scale = png.width / WIDTH;
  if (!Number.isInteger(scale) || png.height !== HEIGHT * scale) {
    throw new Error(`a ${png.width} x ${png.height} picture is no whole multiple of the screen`);
  }
  const rgba = png.data;
  const indices = new Int16Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      indices[y * WIDTH + x] = blockIndex(rgba, png.width, x * scale, y * scale, scale);
    }
  }
  return new Screen(indices);
}

function blockIndex(rgba, stride, left, top, scale) {
  const first = (top * stride + left) * 4;
  const rgb = (rgba[first] << 16) | (rgba[first + 1] << 8) | rgba[first + 2];
  for (let dy = 0; dy < scale; ++dy) {
    for (let dx = 0; dx < scale; ++dx) {
      const p = ((top + dy) * stride + left + dx) * 4;
      if (((rgba[p] << 16) | (rgba[p + 1] << 8) | rgba[p + 2]) !== rgb) return -1;
    }
  }
  const index = INDEX_OF.get(rgb);
  return index === undefined ? -1 : index;
}

function inside(box, x, y) {
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// How the page's screen differs from the headless frame. The headless frames are drawn with every
// random draw 0, so all stars of a field fall on its first pixel (`piles`); the page's stars fall
// anywhere on black. `fixed`: pixels that differ where no star can explain it.
function compareScreens(real, expected, { pointer, piles = [] } = {}) {
  const pointerBox = pointer &&
      { left: pointer[0], top: pointer[1], right: pointer[0] + POINTER.width,
        bottom: pointer[1] + POINTER.height };
  const fixed = [];
  let stars = 0;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      const a = real.at(x, y), b = expected.at(x, y);
      if (a === b || (pointerBox && inside(pointerBox, x, y))) continue;
      if (inside(STAR_AREA, x, y) && a > 0 && b === 0) {
        ++stars;
      } else if (!piles.some(([px, py]) => px === x && py === y)) {
        fixed.push([x, y, a, b]);
      }
    }
  }
  return { fixed, stars };
}

module.exports = { WIDTH, HEIGHT, PALETTE, screenFromPng, compareScreens };
