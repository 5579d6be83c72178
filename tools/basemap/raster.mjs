// The picture's size and the passes over its pixels that every step shares:
// connected components and regions grown by path length. A pixel is its
// index y × W + x.

export const W = 560;
export const H = 375;
export const N = W * H;

/** @type {[number, number, number][]} dx, dy and the length of the step */
export const STEPS8 = [[1, 0, 1], [-1, 0, 1], [0, 1, 1], [0, -1, 1], [1, 1, Math.SQRT2], [1, -1, Math.SQRT2], [-1, 1, Math.SQRT2], [-1, -1, Math.SQRT2]];
/** @type {[number, number][]} */
export const STEPS4 = [[1, 0], [-1, 0], [0, 1], [0, -1]];

/**
 * A generator of numbers in [0, 1) that gives the same ones for the same seed.
 * @param {number} seed
 */
export function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Binary heap of (priority, index) for the geodesic Voronoi passes.
class Heap {
  constructor() {
    /** @type {number[]} */
    this.p = [];
    /** @type {number[]} */
    this.v = [];
  }
  get size() { return this.p.length; }
  /**
   * @param {number} pri
   * @param {number} val
   */
  push(pri, val) {
    const { p, v } = this;
    let i = p.length;
    p.push(pri); v.push(val);
    while (i > 0) {
      const j = (i - 1) >> 1;
      if (p[j] <= pri) break;
      p[i] = p[j]; v[i] = v[j]; i = j;
    }
    p[i] = pri; v[i] = val;
  }
  pop() {
    const { p, v } = this;
    const top = v[0];
    const lp = /** @type {number} */ (p.pop()); const lv = /** @type {number} */ (v.pop());
    const n = p.length;
    if (n > 0) {
      let i = 0;
      for (;;) {
        let c = 2 * i + 1;
        if (c >= n) break;
        if (c + 1 < n && p[c + 1] < p[c]) c++;
        if (p[c] >= lp) break;
        p[i] = p[c]; v[i] = v[c]; i = c;
      }
      p[i] = lp; v[i] = lv;
    }
    return top;
  }
}

/**
 * Grows labels from the given sources over the pixels where passable() holds,
 * by path length (eight-neighbour steps), so each region stays connected.
 * @param {Int32Array} label
 * @param {{ idx: number, id: number }[]} sources
 * @param {(pixel: number) => boolean} passable
 * @param {(from: number, to: number) => number} extraCost
 */
export function growRegions(label, sources, passable, extraCost = () => 0) {
  const dist = new Float64Array(N).fill(Infinity);
  const heap = new Heap();
  for (const { idx, id } of sources) {
    dist[idx] = 0; label[idx] = id; heap.push(0, idx);
  }
  while (heap.size) {
    const i = heap.pop();
    const x = i % W; const y = (i / W) | 0;
    const d = dist[i];
    for (const [dx, dy, c] of STEPS8) {
      const nx = x + dx; const ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
      const j = ny * W + nx;
      if (!passable(j)) continue;
      const nd = d + c + extraCost(i, j);
      if (nd < dist[j]) {
        dist[j] = nd; label[j] = label[i]; heap.push(nd, j);
      }
    }
  }
  return dist;
}

/**
 * The four-neighbour components of the pixels where mask() holds: each
 * pixel's component (-1 outside the mask) and each component's size.
 * @param {(pixel: number) => boolean | number} mask
 */
export function components(mask) {
  const comp = new Int32Array(N).fill(-1);
  /** @type {number[]} */
  const sizes = [];
  /** @type {number[]} */
  const stack = [];
  for (let s = 0; s < N; s++) {
    if (!mask(s) || comp[s] >= 0) continue;
    const id = sizes.length;
    let size = 0;
    comp[s] = id; stack.push(s);
    while (stack.length) {
      const i = /** @type {number} */ (stack.pop()); size++;
      const x = i % W; const y = (i / W) | 0;
      for (const [dx, dy] of STEPS4) {
        const nx = x + dx; const ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
        const j = ny * W + nx;
        if (comp[j] < 0 && mask(j)) { comp[j] = id; stack.push(j); }
      }
    }
    sizes.push(size);
  }
  return { comp, sizes };
}
