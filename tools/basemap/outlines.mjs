// The outlines, in the border colour only, closed for a four-neighbour fill:
// one pixel between two areas, on the side away from a seed; the coastline
// two pixels thick, on the sea side so that narrow land keeps its pixels.

import { H, N, W, components } from './raster.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */

const SPECK = 25; // unseeded land areas smaller than this are filled in

/**
 * The outline pixels and, among them, the coastline's.
 * @param {Piece[]} pieces
 * @param {Int32Array} label
 * @param {(label: number) => boolean} isSeaLabel
 * @param {Uint8Array} frame
 */
export function drawOutlines(pieces, label, isSeaLabel, frame) {
  const seedAt = new Set(pieces.map((p) => p.y * W + p.x));
  const border = new Uint8Array(N);
  const coast = new Uint8Array(N);
  for (let i = 0; i < N; i++) if (frame[i]) border[i] = 1;
  /** @param {number} i */
  const isSeed = (i) => seedAt.has(i);
  /**
   * @param {number} i
   * @param {number} j
   */
  const markOne = (i, j) => {
    if (border[i] || border[j]) return;
    if (isSeed(i)) border[j] = 1; else border[i] = 1;
  };
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      if (frame[i]) continue;
      for (const [dx, dy] of [[1, 0], [0, 1]]) {
        const nx = x + dx; const ny = y + dy;
        if (nx >= W || ny >= H) continue;
        const j = ny * W + nx;
        if (frame[j] || label[i] === label[j]) continue;
        const si = isSeaLabel(label[i]); const sj = isSeaLabel(label[j]);
        if (si !== sj) {
          // Coastline, drawn on the sea side so that narrow land keeps its
          // pixels; a second ring is added below.
          const k = si ? i : j;
          border[k] = 1; coast[k] = 1;
        } else {
          markOne(i, j);
        }
      }
    }
  }
  // Thicken the coastline by a second ring of sea pixels.
  {
    /** @type {number[]} */
    const add = [];
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        const i = y * W + x;
        if (border[i] || !isSeaLabel(label[i])) continue;
        let ring = false;
        for (let dy = -1; dy <= 1; dy++) {
          for (let dx = -1; dx <= 1; dx++) {
            const nx = x + dx; const ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
            const j = ny * W + nx;
            if (coast[j] && dx * dy === 0) ring = true;
          }
        }
        if (ring) add.push(i);
      }
    }
    for (const i of add) { border[i] = 1; coast[i] = 1; }
  }

  // Specks of land cut off by the outlines (a pixel or two between lines)
  // become part of the outline; pockets of sea in narrow straits stay sea.
  {
    const seedArea = new Set();
    const { comp, sizes } = components((i) => !border[i]);
    for (const p of pieces) seedArea.add(comp[p.y * W + p.x]);
    for (let i = 0; i < N; i++) {
      const c = comp[i];
      if (c >= 0 && !seedArea.has(c) && sizes[c] < SPECK && !isSeaLabel(label[i])) border[i] = 1;
    }
  }
  return { border, coast };
}
