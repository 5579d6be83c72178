// The warp, picture pixel -> longitude/latitude. The seed layout is a
// stylised Europe, not one projection: every piece with a place is paired
// with it, and a thin-plate spline fitted to those pairs (and a few coast
// anchors) maps each pixel back to the world. Great Britain, Ireland and
// Iceland are placed on their own by similarity transforms.

import { ANCHORS, PLACES } from './places.mjs';

/** @typedef {import('./pieces.mjs').Piece} Piece */
/** @typedef {(x: number, y: number) => number[]} Warp pixel -> [longitude, latitude] */

const LAMBDA = 0.002; // smoothing of the spline
const LON0 = 15;
const KX = Math.cos((50 * Math.PI) / 180);

// Placed by britishWarps, not by the continental warp.
const ISLAND_PIECES = new Set(['99', '99b', '100']);

const IRELAND = { scale: 0.8, at: [14, 70] };
const ICELAND = { scale: 0.5, place: /** @type {[number, number]} */ ([-18.7, 64.9]) };

/**
 * x in A x = b, by Gauss-Jordan elimination with partial pivoting.
 * @param {number[][]} A
 * @param {number[]} b
 */
function solve(A, b) {
  const n = b.length;
  const M = A.map((row, i) => [...row, b[i]]);
  for (let c = 0; c < n; c++) {
    let p = c;
    for (let r = c + 1; r < n; r++) if (Math.abs(M[r][c]) > Math.abs(M[p][c])) p = r;
    [M[c], M[p]] = [M[p], M[c]];
    const d = M[c][c];
    if (Math.abs(d) < 1e-12) throw new Error('singular spline system');
    for (let r = 0; r < n; r++) {
      if (r === c) continue;
      const f = M[r][c] / d;
      if (f === 0) continue;
      for (let k = c; k <= n; k++) M[r][k] -= f * M[c][k];
    }
  }
  return M.map((row, i) => row[n] / row[i]);
}

/** @param {number} r2 */
const tpsU = (r2) => (r2 === 0 ? 0 : 0.5 * r2 * Math.log(r2));

/**
 * Thin-plate spline from src points to dst values (two outputs), with a small
 * smoothing term so that nearly clashing pairs bend the plane gently.
 * @param {number[][]} src
 * @param {number[][]} dst
 * @param {number} lambda
 * @returns {Warp}
 */
function fitTps(src, dst, lambda) {
  const n = src.length;
  const m = n + 3;
  const A = Array.from({ length: m }, () => new Array(m).fill(0));
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < n; j++) {
      const dx = src[i][0] - src[j][0];
      const dy = src[i][1] - src[j][1];
      A[i][j] = tpsU(dx * dx + dy * dy) + (i === j ? lambda : 0);
    }
    A[i][n] = A[n][i] = 1;
    A[i][n + 1] = A[n + 1][i] = src[i][0];
    A[i][n + 2] = A[n + 2][i] = src[i][1];
  }
  const coef = [0, 1].map((d) => solve(A, [...dst.map((v) => v[d]), 0, 0, 0]));
  const sx = Float64Array.from(src, (p) => p[0]);
  const sy = Float64Array.from(src, (p) => p[1]);
  return (x, y) => {
    const out = [coef[0][n] + coef[0][n + 1] * x + coef[0][n + 2] * y, coef[1][n] + coef[1][n + 1] * x + coef[1][n + 2] * y];
    for (let i = 0; i < n; i++) {
      const dx = x - sx[i];
      const dy = y - sy[i];
      const u = tpsU(dx * dx + dy * dy);
      out[0] += coef[0][i] * u;
      out[1] += coef[1][i] * u;
    }
    return out;
  };
}

/**
 * The continental warp, fitted to every piece with a place but the British
 * isles, and to the coast anchors.
 * @param {Piece[]} pieces
 * @returns {Warp}
 */
export function makeWarp(pieces) {
  const src = [];
  const dst = [];
  for (const p of pieces) {
    const place = PLACES[p.key];
    if (!place || ISLAND_PIECES.has(p.key)) continue;
    src.push([p.x / 100, p.y / 100]);
    dst.push([(place[0] - LON0) * KX, place[1]]);
  }
  for (const [[x, y], place] of ANCHORS) {
    src.push([x / 100, y / 100]);
    dst.push([(place[0] - LON0) * KX, place[1]]);
  }
  const f = fitTps(src, dst, LAMBDA);
  return (x, y) => {
    const [u, v] = f(x / 100, y / 100);
    return [u / KX + LON0, v];
  };
}

// Similarity (scale, turn, shift) taking geographic points to pixels, as complex
// numbers on a local equirectangular plane; returned inverted, pixel -> lon/lat.
/** @typedef {number[]} Complex [real, imaginary] */
const BRITISH_KX = Math.cos((54.5 * Math.PI) / 180);
/** @param {number[]} place */
const toPlane = ([lon, lat]) => [lon * BRITISH_KX, -lat];
/**
 * @param {Complex} a
 * @param {Complex} b
 * @returns {Complex}
 */
const cmul = (a, b) => [a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0]];
/**
 * @param {Complex} a
 * @param {Complex} b
 * @returns {Complex}
 */
const cdiv = (a, b) => {
  const d = b[0] * b[0] + b[1] * b[1];
  return [(a[0] * b[0] + a[1] * b[1]) / d, (a[1] * b[0] - a[0] * b[1]) / d];
};
/**
 * @param {Complex} a
 * @param {Complex} b
 * @returns {Complex}
 */
const csub = (a, b) => [a[0] - b[0], a[1] - b[1]];

/**
 * @param {Complex} a
 * @param {Complex} b
 * @returns {Warp}
 */
function similarityInverse(a, b) {
  return (x, y) => {
    const g = cdiv(csub([x, y], b), a);
    return [g[0] / BRITISH_KX, -g[1]];
  };
}

/**
 * Great Britain is set by its two seeds (Scotland, England); Ireland keeps
 * Britain's scale and turn, a little smaller, around its own seed.
 * @param {Piece[]} pieces
 */
export function britishWarps(pieces) {
  /** @param {string} k */
  const seed = (k) => { const p = /** @type {Piece} */ (pieces.find((q) => q.key === k)); return [p.x, p.y]; };
  const g1 = toPlane(PLACES['99']); const g2 = toPlane(PLACES['99b']);
  const p1 = seed('99'); const p2 = seed('99b');
  const a = cdiv(csub(p2, p1), csub(g2, g1));
  const b = csub(p1, cmul(a, g1));
  const ia = cmul(a, [IRELAND.scale, 0]);
  const ib = csub(IRELAND.at, cmul(ia, toPlane(PLACES['100'])));
  // Iceland stands for the far north-west power, upright, at its seed.
  const ca = [Math.hypot(a[0], a[1]) * ICELAND.scale, 0];
  const cb = csub(seed('103'), cmul(ca, toPlane(ICELAND.place)));
  return { britain: similarityInverse(a, b), ireland: similarityInverse(ia, ib), iceland: similarityInverse(ca, cb) };
}
