// The four-neighbour fill that checks the base map before it is written: the
// pixels reached from a seed without entering an outline pixel, the rule by
// which the program's painter (map/fill_plan.h) finds the areas it paints.

// The pixels that a four-neighbour fill from `seed` reaches without entering a
// pixel of the border colour (compared on 24 bits), as row spans: a flat
// Int32Array of (y, first x, one past the last x), sorted by row and x. Empty
// for a seed outside the image or on a border pixel. `rgba` holds four bytes
// a pixel.
/**
* @param {ArrayLike<number>} rgba
* @param {number} width
* @param {number} height
* @param {[number, number]} seed
* @param {number} borderRgb
*/
export function fillArea(rgba, width, height, seed, borderRgb) {
  const [sx, sy] = seed;
  if (sx < 0 || sy < 0 || sx >= width || sy >= height)
    return new Int32Array(0);
  const border = [(borderRgb >> 16) & 0xff, (borderRgb >> 8) & 0xff, borderRgb & 0xff];
  /**
  * @param {number} x
  * @param {number} y
  */
  const isBorder = (x, y) => {
    const i = 4 * (y * width + x);
    return rgba[i] === border[0] && rgba[i + 1] === border[1] && rgba[i + 2] === border[2];
  };
  if (isBorder(sx, sy))
    return new Int32Array(0);

  const reached = new Uint8Array(width * height);
  /** @type {[number, number, number][]} */
  const spans = [];
  /** @type {[number, number][]} */
  const pending = [[sx, sy]];
  for (let next = pending.pop(); next; next = pending.pop()) {
    const [px, py] = next;
    if (reached[py * width + px] || isBorder(px, py))
      continue;
    let x0 = px, x1 = px + 1;
    while (x0 > 0 && !isBorder(x0 - 1, py))
      --x0;
    while (x1 < width && !isBorder(x1, py))
      ++x1;
    reached.fill(1, py * width + x0, py * width + x1);
    spans.push([py, x0, x1]);
    for (const y of [py - 1, py + 1]) {
      if (y < 0 || y >= height)
        continue;
      for (let x = x0; x < x1; ++x) {
        if (!reached[y * width + x] && !isBorder(x, y)) {
          pending.push([x, y]);
          while (x + 1 < x1 && !isBorder(x + 1, y))
            ++x;
        }
      }
    }
  }
  spans.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  return Int32Array.from(spans.flat());
}
