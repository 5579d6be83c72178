// The land mask made ready for the areas: the framed boxes of the pieces
// drawn apart, islands for the seeds left in the sea, the picture's bottom
// frame line, inlets that the warp draws out into slivers filled, specks of
// land and small lakes cleaned away, and seeded islands too small to paint
// grown.

import { BOXES } from './places.mjs';
import { H, N, W, components } from './raster.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */

// [x0, y0, x1, y1]: the Norwegian coast; the Sea of Azov, which the warp draws
// as a sliver that would cut the Kuban off from every province.
const FILL_INLETS = [[200, 0, 300, 50], [500, 183, 559, 203]];

/**
 * Shapes `land` in place; gives the box interiors (the piece index of each
 * pixel, -1 outside every box) and the frame lines.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 * @param {boolean} debug
 */
export function shapeLand(pieces, land, debug) {
  const { boxOf, frame } = frameBoxes(pieces, land);
  raiseIslands(pieces, land, debug);
  // The bottom row is a frame line of the whole picture.
  for (let x = 0; x < W; x++) frame[(H - 1) * W + x] = 1;
  fillInlets(land);
  cleanSpecksAndLakes(pieces, land, boxOf, frame);
  growSmallIslands(pieces, land, boxOf, frame);
  return { boxOf, frame };
}

/**
 * Boxes and their margins are sea, the boxes framed where the picture's edge
 * does not close them.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 */
function frameBoxes(pieces, land) {
  const boxOf = new Int32Array(N).fill(-1); // piece index of the box interior
  const frame = new Uint8Array(N);
  pieces.forEach((p, pi) => {
    const box = BOXES[p.key];
    if (!box) return;
    const [x0, y0, x1, y1] = box.rect;
    for (let y = Math.max(0, y0 - 3); y <= Math.min(H - 1, y1 + 3); y++) {
      for (let x = Math.max(0, x0 - 3); x <= Math.min(W - 1, x1 + 3); x++) land[y * W + x] = 0;
    }
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const edge = (x === x0 && x0 > 0) || (x === x1 && x1 < W - 1) || (y === y0 && y0 > 0) || (y === y1 && y1 < H - 1);
        if (edge) frame[y * W + x] = 1;
        else boxOf[y * W + x] = pi;
      }
    }
  });
  return { boxOf, frame };
}

/**
 * The seeds left in the sea get islands.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 * @param {boolean} debug
 */
function raiseIslands(pieces, land, debug) {
  const islandRadius = 6.5;
  pieces.forEach((p) => {
    if (BOXES[p.key] || land[p.y * W + p.x]) return;
    if (debug) console.log(`island for ${p.key}`);
    for (let y = Math.floor(p.y - islandRadius); y <= p.y + islandRadius; y++) {
      for (let x = Math.floor(p.x - islandRadius); x <= p.x + islandRadius; x++) {
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        if ((x - p.x) ** 2 + (y - p.y) ** 2 <= islandRadius ** 2) land[y * W + x] = 1;
      }
    }
  });
}

/**
 * Fjords that the warp draws out into long gashes are filled: within the
 * given rectangles, sea that a 5 x 5 square cannot reach becomes land.
 * @param {Uint8Array} land
 */
function fillInlets(land) {
  for (const [x0, y0, x1, y1] of FILL_INLETS) {
    const r = 2;
    /**
     * @param {number} cx
     * @param {number} cy
     */
    const fits = (cx, cy) => {
      for (let dy = -r; dy <= r; dy++) {
        for (let dx = -r; dx <= r; dx++) {
          const x = cx + dx; const y = cy + dy;
          if (x < 0 || y < 0 || x >= W || y >= H) continue;
          if (land[y * W + x]) return false;
        }
      }
      return true;
    };
    const reached = new Uint8Array(N);
    for (let cy = y0 - r; cy <= y1 + r; cy++) {
      for (let cx = x0 - r; cx <= x1 + r; cx++) {
        if (cx < 0 || cy < 0 || cx >= W || cy >= H || !fits(cx, cy)) continue;
        for (let dy = -r; dy <= r; dy++) {
          for (let dx = -r; dx <= r; dx++) {
            const x = cx + dx; const y = cy + dy;
            if (x >= 0 && y >= 0 && x < W && y < H) reached[y * W + x] = 1;
          }
        }
      }
    }
    for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) if (!reached[y * W + x]) land[y * W + x] = 1;
  }
}

/**
 * Drops specks of land, fills small lakes and inlets.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 * @param {Int32Array} boxOf
 * @param {Uint8Array} frame
 */
function cleanSpecksAndLakes(pieces, land, boxOf, frame) {
  /** @param {number} i */
  const isSea = (i) => !land[i] && boxOf[i] < 0 && !frame[i];
  const { comp, sizes } = components(isSea);
  for (let i = 0; i < N; i++) if (comp[i] >= 0 && sizes[comp[i]] < 250) land[i] = 1;
  const lc = components((i) => land[i] === 1);
  const seeded = new Set(pieces.map((p) => lc.comp[p.y * W + p.x]).filter((c) => c >= 0));
  for (let i = 0; i < N; i++) {
    const c = lc.comp[i];
    if (c >= 0 && !seeded.has(c) && lc.sizes[c] < 90) land[i] = 0;
  }
}

/**
 * Seeded islands too small to paint grow by whole rings into the sea around.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 * @param {Int32Array} boxOf
 * @param {Uint8Array} frame
 */
function growSmallIslands(pieces, land, boxOf, frame) {
  for (let round = 0; round < 6; round++) {
    const lc = components((i) => land[i] === 1);
    let grew = false;
    for (const p of pieces) {
      const c = lc.comp[p.y * W + p.x];
      if (c < 0 || lc.sizes[c] >= 110) continue;
      /** @type {number[]} */
      const add = [];
      for (let i = 0; i < N; i++) {
        if (land[i] || boxOf[i] >= 0 || frame[i]) continue;
        const x = i % W; const y = (i / W) | 0;
        let touches = false; let foreign = false;
        for (let dy = -2; dy <= 2; dy++) {
          for (let dx = -2; dx <= 2; dx++) {
            const nx = x + dx; const ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
            const o = lc.comp[ny * W + nx];
            if (o === c && Math.abs(dx) + Math.abs(dy) === 1) touches = true;
            else if (o >= 0 && o !== c) foreign = true;
          }
        }
        if (touches && !foreign) add.push(i);
      }
      for (const i of add) land[i] = 1;
      grew = grew || add.length > 0;
    }
    if (!grew) break;
  }
}
