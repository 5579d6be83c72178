// The world as the base map is drawn from: Natural Earth's 1:50m land and
// present-day countries (world-atlas), rasterised in longitude/latitude.

import { createRequire } from 'node:module';
import * as topojson from 'topojson-client';

const require = createRequire(import.meta.url);

/** @typedef {number[][]} Ring [longitude, latitude] points */
/** @typedef {(lon: number, lat: number) => number} GridLookup the code at a place, 0 outside every polygon */

const GRID = { lon0: -45, lon1: 70, lat0: 15, lat1: 82, res: 0.02 };

// Islands that are placed on their own rather than by the continental warp,
// told apart by the middle of their bounding box.
const GROUPS = [
  { code: 3, name: 'Ireland', lon: [-10.8, -5.4], lat: [51.3, 55.5] },
  { code: 2, name: 'Great Britain', lon: [-8.8, 2.0], lat: [49.8, 61.0] },
  { code: 4, name: 'Iceland', lon: [-25, -13], lat: [62.5, 67.5] },
  { code: 0, name: 'the Faroes', lon: [-8, -6], lat: [61.2, 62.6] },
];

/**
 * The polygons of a feature, each a list of rings.
 * @param {import('topojson-client').Feature} feature
 * @returns {Ring[][]}
 */
function polygonsOf(feature) {
  const g = feature.geometry;
  if (!g) return [];
  return g.type === 'Polygon' ? [g.coordinates] : g.coordinates;
}

// Rings that cross the antimeridian (Eurasia reaches over it in Chukotka)
// jump from +180 to -180; make their longitudes continuous so that each ring
// crosses every row an even number of times in one sweep.
/** @param {Ring} ring */
function unwrap(ring) {
  let shift = 0;
  return ring.map(([x, y], k) => {
    if (k > 0) {
      const prev = ring[k - 1][0];
      if (x - prev > 180) shift -= 360;
      else if (prev - x > 180) shift += 360;
    }
    return [x + shift, y];
  });
}

// Even-odd scanline fill of each code's rings into a longitude/latitude grid;
// returns a lookup (lon, lat) -> code, 0 outside every polygon.
/**
 * @param {Map<number, Ring[]>} ringsByCode
 * @param {Uint8ArrayConstructor | Uint16ArrayConstructor} ArrayType
 * @returns {GridLookup}
 */
function rasterise(ringsByCode, ArrayType) {
  const gw = Math.round((GRID.lon1 - GRID.lon0) / GRID.res);
  const gh = Math.round((GRID.lat1 - GRID.lat0) / GRID.res);
  const grid = new ArrayType(gw * gh);
  for (const [code, rings] of ringsByCode) {
    if (code === 0) continue;
    /** @type {Map<number, number[]>} */
    const rows = new Map();
    /** @type {Ring[]} */
    const copies = [];
    for (const rawRing of rings) {
      const ring = unwrap(rawRing);
      copies.push(ring);
      if (ring.some(([x]) => x < -180)) copies.push(ring.map(([x, y]) => [x + 360, y]));
      if (ring.some(([x]) => x > 180)) copies.push(ring.map(([x, y]) => [x - 360, y]));
    }
    for (const ring of copies) {
      for (let k = 0; k + 1 < ring.length; k++) {
        const [ax, ay] = ring[k];
        const [bx, by] = ring[k + 1];
        if (ay === by) continue;
        const lo = Math.min(ay, by); const hi = Math.max(ay, by);
        const r0 = Math.max(Math.ceil((lo - GRID.lat0) / GRID.res - 0.5), 0);
        const r1 = Math.min(Math.floor((hi - GRID.lat0) / GRID.res - 0.5), gh - 1);
        for (let r = r0; r <= r1; r++) {
          const lat = GRID.lat0 + (r + 0.5) * GRID.res;
          if (lat < lo || lat >= hi) continue;
          let row = rows.get(r);
          if (!row) rows.set(r, row = []);
          row.push(ax + ((lat - ay) / (by - ay)) * (bx - ax));
        }
      }
    }
    for (const [r, list] of rows) {
      const xs = list.sort((p, q) => p - q);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const c0 = Math.max(0, Math.ceil((xs[k] - GRID.lon0) / GRID.res - 0.5));
        const c1 = Math.min(gw - 1, Math.floor((xs[k + 1] - GRID.lon0) / GRID.res - 0.5));
        for (let c = c0; c <= c1; c++) grid[r * gw + c] = code;
      }
    }
  }
  return (lon, lat) => {
    const c = Math.floor((lon - GRID.lon0) / GRID.res);
    const r = Math.floor((lat - GRID.lat0) / GRID.res);
    if (c < 0 || r < 0 || c >= gw || r >= gh) return 0;
    return grid[r * gw + c];
  };
}

/**
 * Land, told apart by the group that the warp places it with: 1 for the
 * continent, the code of its group for an island of GROUPS.
 */
export function landGrid() {
  const topo = require('world-atlas/land-50m.json');
  const land = topojson.feature(topo, topo.objects.land);
  /** @type {Map<number, Ring[]>} */
  const byCode = new Map();
  for (const f of land.features) {
    for (const poly of polygonsOf(f)) {
      let x0 = Infinity; let x1 = -Infinity; let y0 = Infinity; let y1 = -Infinity;
      for (const [x, y] of poly[0]) {
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
      const cx = (x0 + x1) / 2; const cy = (y0 + y1) / 2;
      const group = GROUPS.find((gr) => cx >= gr.lon[0] && cx <= gr.lon[1] && cy >= gr.lat[0] && cy <= gr.lat[1]);
      const code = group ? group.code : 1;
      let rings = byCode.get(code);
      if (!rings) byCode.set(code, rings = []);
      rings.push(...poly);
    }
  }
  return rasterise(byCode, Uint8Array);
}

// Present-day countries, used only to make province outlines prefer running
// along real borders where a border is near.
const OPEN_BORDERS = new Set(['Morocco', 'W. Sahara', 'Algeria', 'Tunisia', 'Libya', 'Egypt']);

/** The country at each place, 1 where the seeds alone divide the land. */
export function countryGrid() {
  const topo = require('world-atlas/countries-50m.json');
  const countries = topojson.feature(topo, topo.objects.countries);
  /** @type {Map<number, Ring[]>} */
  const byCode = new Map();
  countries.features.forEach((f, k) => {
    // North Africa's long desert borders would leave one province with most
    // of the Sahara: there the seeds alone divide the land.
    const code = OPEN_BORDERS.has(f.properties.name) ? 1 : k + 2;
    byCode.set(code, [...(byCode.get(code) ?? []), ...polygonsOf(f).flat()]);
  });
  return rasterise(byCode, Uint16Array);
}
