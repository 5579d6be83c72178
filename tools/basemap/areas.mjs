// The areas of the map, as a label for each pixel: the provinces, geodesic
// Voronoi cells of the seeds inside their land, where a step across a
// present-day border costs extra so that outlines follow real borders where
// one is near; unseeded land; and the sea split into sea areas the same way
// around well-spread sea sites.

import { BOXES } from './places.mjs';
import { N, W, components, growRegions, mulberry32 } from './raster.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */

const SEA_AREA_COUNT = 26;
const BORDER_PENALTY = 30; // path cost, in pixels, of crossing a real border

/**
 * Each pixel's label: a piece's index for its province or box, then labels of
 * unpainted land, then of sea areas, which isSeaLabel() tells apart.
 * @param {Piece[]} pieces
 * @param {Uint8Array} land
 * @param {Int32Array} boxOf
 * @param {Uint8Array} frame
 * @param {Uint16Array} country
 */
export function labelAreas(pieces, land, boxOf, frame, country) {
  // Provinces: geodesic Voronoi cells of the seeds inside their land.
  const label = new Int32Array(N).fill(-1);
  /** @type {{ idx: number, id: number }[]} */
  const landPieces = [];
  pieces.forEach((p, pi) => {
    if (!BOXES[p.key]) landPieces.push({ idx: p.y * W + p.x, id: pi });
  });
  growRegions(label, landPieces, (j) => land[j] === 1,
    (i, j) => (country[i] !== country[j] && country[i] && country[j] ? BORDER_PENALTY : 0));
  let nextId = pieces.length;
  {
    // Land that no seed reaches (islands without a province) stays unpainted land.
    const { comp, sizes } = components((i) => land[i] === 1 && label[i] < 0);
    const ids = sizes.map(() => nextId++);
    for (let i = 0; i < N; i++) if (comp[i] >= 0) label[i] = ids[comp[i]];
  }
  for (let i = 0; i < N; i++) if (boxOf[i] >= 0) label[i] = boxOf[i];

  // Sea areas: geodesic Voronoi cells of well-spread sea sites.
  const seaBase = nextId;
  /** @param {number} i */
  const sea = (i) => !land[i] && boxOf[i] < 0 && !frame[i];
  {
    const rnd = mulberry32(7);
    /** @type {number[]} */
    let sites = [];
    /** @type {number[]} */
    const seaPixels = [];
    for (let i = 0; i < N; i++) if (sea(i)) seaPixels.push(i);
    // Farthest-point sampling, then a few Lloyd steps.
    const dmin = new Float64Array(seaPixels.length).fill(Infinity);
    let pick = seaPixels[Math.floor(rnd() * seaPixels.length)];
    for (let k = 0; k < SEA_AREA_COUNT; k++) {
      sites.push(pick);
      const px = pick % W; const py = (pick / W) | 0;
      let best = -1; let bestD = -1;
      for (let s = 0; s < seaPixels.length; s++) {
        const i = seaPixels[s];
        const dx = (i % W) - px; const dy = ((i / W) | 0) - py;
        const d = dx * dx + dy * dy;
        if (d < dmin[s]) dmin[s] = d;
        if (dmin[s] > bestD) { bestD = dmin[s]; best = i; }
      }
      pick = best;
    }
    for (let iter = 0; iter < 6; iter++) {
      const sl = new Int32Array(N).fill(-1);
      growRegions(sl, sites.map((idx, k) => ({ idx, id: k })), sea);
      const sx = new Float64Array(sites.length); const sy = new Float64Array(sites.length); const sn = new Float64Array(sites.length);
      for (const i of seaPixels) {
        const k = sl[i]; if (k < 0) continue;
        sx[k] += i % W; sy[k] += (i / W) | 0; sn[k]++;
      }
      sites = sites.map((old, k) => {
        if (!sn[k]) return old;
        const cx = sx[k] / sn[k]; const cy = sy[k] / sn[k];
        let best = old; let bd = Infinity;
        for (const i of seaPixels) {
          if (sl[i] !== k) continue;
          const d = ((i % W) - cx) ** 2 + (((i / W) | 0) - cy) ** 2;
          if (d < bd) { bd = d; best = i; }
        }
        return best;
      });
    }
    growRegions(label, sites.map((idx, k) => ({ idx, id: seaBase + k })), sea);
    nextId = seaBase + sites.length;
    const { comp } = components((i) => sea(i) && label[i] < 0);
    for (let i = 0; i < N; i++) if (comp[i] >= 0) label[i] = nextId + comp[i];
  }
  /** @param {number} l */
  const isSeaLabel = (l) => l >= seaBase;
  return { label, isSeaLabel };
}
