// The check of the painted picture before it is written: the painters'
// four-neighbour fill (area_fill.mjs) from every seed, on the pixels that
// are written, so that what is checked is what the program and the page
// will paint. Every seed must lie off the outlines, in an area of its own of
// 75 to 7,000 pixels; province 98 must be a framed square; the bottom row an
// outline; and no pixel pure black.

import { mapFacts } from '../../web/src/facts.mjs';
import { fillArea } from './area_fill.mjs';
import { H, N, W } from './raster.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */

const { kBorderColour } = mapFacts;

/**
 * What the picture breaks of the above (empty when nothing), a one-line
 * summary of its areas, and a report of their sizes.
 * @param {Piece[]} pieces
 * @param {Uint8Array} rgb the picture, three bytes a pixel
 * @param {Int32Array} label the area labels it was painted from
 * @param {(label: number) => boolean} isSeaLabel
 */
export function checkFills(pieces, rgb, label, isSeaLabel) {
  const rgba = new Uint8Array(N * 4).fill(0xff);
  let black = 0;
  for (let i = 0; i < N; i++) {
    rgba.set(rgb.subarray(i * 3, i * 3 + 3), i * 4);
    if (rgb[i * 3] === 0 && rgb[i * 3 + 1] === 0 && rgb[i * 3 + 2] === 0) black++;
  }
  /** @param {number} i */
  const isBorder = (i) => ((rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2]) === kBorderColour;

  // Each pixel's area (-1 on an outline), found by a fill from its first pixel.
  const area = new Int32Array(N).fill(-1);
  /** @type {number[]} */
  const sizes = [];
  /** @param {number} i */
  const areaAt = (i) => {
    if (area[i] < 0) {
      const spans = fillArea(rgba, W, H, [i % W, (i / W) | 0], kBorderColour);
      let size = 0;
      for (let k = 0; k < spans.length; k += 3) {
        area.fill(sizes.length, spans[k] * W + spans[k + 1], spans[k] * W + spans[k + 2]);
        size += spans[k + 2] - spans[k + 1];
      }
      sizes.push(size);
    }
    return area[i];
  };

  /** @type {string[]} */
  const problems = [];
  if (black) problems.push(`${black} pure black pixels`);
  /** @type {Map<number, string>} */
  const owner = new Map();
  /** @type {Record<string, number>} */
  const pieceSizes = {};
  for (const p of pieces) {
    const i = p.y * W + p.x;
    if (isBorder(i)) { problems.push(`seed ${p.key} lies on an outline`); continue; }
    const a = areaAt(i);
    if (owner.has(a)) problems.push(`seeds ${owner.get(a)} and ${p.key} share an area`);
    owner.set(a, p.key);
    pieceSizes[p.key] = sizes[a];
    if (sizes[a] < 75 || sizes[a] > 7000) problems.push(`area of ${p.key} has ${sizes[a]} pixels`);
  }
  for (let x = 0; x < W; x++) if (!isBorder((H - 1) * W + x)) problems.push(`bottom row open at x=${x}`);

  // Unseeded areas: sea areas and the odd unpainted island, each met first
  // at its first pixel.
  let seaAreas = 0; let otherAreas = 0;
  /** @type {string[]} */
  const small = [];
  for (let i = 0; i < N; i++) {
    if (isBorder(i) || area[i] >= 0) continue;
    const size = sizes[areaAt(i)];
    const isSea = isSeaLabel(label[i]);
    if (isSea) seaAreas++; else otherAreas++;
    if (!isSea || size < 20) small.push(`${isSea ? 'sea' : 'land'}:${size}@${i % W},${(i / W) | 0}`);
  }

  // Province 98 must be a framed square.
  {
    const p = /** @type {Piece} */ (pieces.find((q) => q.key === '98'));
    const a = area[p.y * W + p.x];
    let x0 = W; let y0 = H; let x1 = -1; let y1 = -1;
    for (let i = 0; i < N; i++) {
      if (area[i] !== a) continue;
      const x = i % W; const y = (i / W) | 0;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    if (x1 - x0 !== y1 - y0 || (x1 - x0 + 1) * (y1 - y0 + 1) !== sizes[a]) problems.push('province 98 is not a square');
  }

  const summary = `${sizes.length} areas, ${pieces.length} painted, ${seaAreas} sea, ${otherAreas} unpainted land`;
  const sorted = Object.entries(pieceSizes).sort((a, b) => a[1] - b[1]);
  const report = `sizes: ${sorted.map(([k, v]) => `${k}=${v}`).join(' ')}\nsmall/unpainted unseeded areas: ${small.join(' ')}`;
  return { problems, summary, report };
}
