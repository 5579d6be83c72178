// The base map's colours. The sea is a deep teal with a faint texture that no
// owner's colour comes near; nothing is pure black, and only outlines are in
// the border colour. The texture comes from fixed-seed generators, so the
// picture is the same every time.

import { mapFacts } from '../../web/src/facts.mjs';
import { BOXES } from './places.mjs';
import { H, N, STEPS4, W, mulberry32 } from './raster.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */

const { kBorderColour } = mapFacts;
const BORDER = [(kBorderColour >> 16) & 0xff, (kBorderColour >> 8) & 0xff, kBorderColour & 0xff];
const LAND = [242, 255, 232];
const LAND_SHADE = [210, 222, 202];
/** @type {[number, number][]} [base, range] a channel: the colour at noise n is base + range × n. */
const SEA = [[12, 14], [60, 20], [64, 16]];
/** @type {[number, number][]} */
const SHALLOWS = [[22, 10], [78, 10], [80, 10]];

/**
 * The picture's RGB bytes: the outlines, land colour with a shaded rim,
 * textured sea with lighter shallows along the coast.
 * @param {Uint8Array} border
 * @param {Uint8Array} coast
 * @param {Int32Array} label
 * @param {(label: number) => boolean} isSeaLabel
 * @param {Piece[]} pieces
 */
export function paint(border, coast, label, isSeaLabel, pieces) {
  const rgb = new Uint8Array(N * 3);
  const rnd = mulberry32(1939);
  // Value noise in a few octaves.
  const octaves = [[48, 0.5], [20, 0.3], [7, 0.15], [2, 0.05]].map(([cell, amp]) => {
    const gw = Math.ceil(W / cell) + 2; const gh = Math.ceil(H / cell) + 2;
    const g = Float64Array.from({ length: gw * gh }, () => rnd());
    return { cell, amp, gw, g };
  });
  /**
   * @param {number} x
   * @param {number} y
   */
  const noise = (x, y) => {
    let v = 0;
    for (const { cell, amp, gw, g } of octaves) {
      const fx = x / cell; const fy = y / cell;
      const ix = Math.floor(fx); const iy = Math.floor(fy);
      let tx = fx - ix; let ty = fy - iy;
      tx = tx * tx * (3 - 2 * tx); ty = ty * ty * (3 - 2 * ty);
      const a = g[iy * gw + ix]; const b = g[iy * gw + ix + 1];
      const c = g[(iy + 1) * gw + ix]; const d = g[(iy + 1) * gw + ix + 1];
      v += amp * (a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty);
    }
    return v;
  };
  const boxPieces = new Set(pieces.map((p, i) => (BOXES[p.key] ? i : -1)).filter((i) => i >= 0));
  /** @param {number} l */
  const seaLike = (l) => isSeaLabel(l) || (boxPieces.has(l) && BOXES[pieces[l].key].fill === 'sea');
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      /** @type {number[]} */
      let c;
      if (border[i]) c = BORDER;
      else if (seaLike(label[i])) {
        // A deep teal that no owner's colour comes near (the palette's
        // blues are light or mid, its one dark blue bluer and lighter), so
        // land of any owner never reads as water; shallows a shade lighter.
        const n = noise(x, y) + (rnd() - 0.5) * 0.12;
        c = SEA.map(([base, range]) => base + range * n);
        let near = false;
        for (const [dx, dy] of STEPS4) {
          const nx = x + dx; const ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < W && ny < H && coast[ny * W + nx]) near = true;
        }
        if (near && isSeaLabel(label[i])) c = SHALLOWS.map(([base, range]) => base + range * n);
      } else {
        let rim = false;
        for (const [dx, dy] of STEPS4) {
          const nx = x + dx; const ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < W && ny < H && border[ny * W + nx]) rim = true;
        }
        c = rim ? LAND_SHADE : LAND;
      }
      // Only outlines may be BorderColour; nothing may be pure black.
      for (let k = 0; k < 3; k++) rgb[i * 3 + k] = c === BORDER ? BORDER[k] : Math.max(8, Math.min(255, Math.round(c[k])));
    }
  }
  return rgb;
}
