// The land mask as the warps draw it, 3 x 3 samples a pixel, and the country
// under each land pixel through the warp that drew it.

import { countryGrid } from './geography.mjs';
import { H, N, W } from './raster.mjs';

/** @typedef {import('./geography.mjs').GridLookup} GridLookup */
/** @typedef {import('./warp.mjs').Warp} Warp */
/** @typedef {{ britain: Warp, ireland: Warp, iceland: Warp }} BritishWarps */

/**
 * Whether most of the pixel (x, y), through `fn`, is land of `code`.
 * @param {GridLookup} isLand
 * @param {Warp} fn
 * @param {number} code
 * @param {number} x
 * @param {number} y
 */
function sample(isLand, fn, code, x, y) {
  let n = 0;
  for (let sy = 0; sy < 3; sy++) {
    for (let sx = 0; sx < 3; sx++) {
      const [lon, lat] = fn(x + (sx + 0.5) / 3 - 0.5, y + (sy + 0.5) / 3 - 0.5);
      if (isLand(lon, lat) === code) n++;
    }
  }
  return n >= 5;
}

/**
 * The land mask, and which of its pixels are Ireland's. Ireland wins over
 * Britain, with a strait of sea kept between them.
 * @param {GridLookup} isLand
 * @param {Warp} warp
 * @param {BritishWarps} british
 */
export function landMask(isLand, warp, british) {
  const land = new Uint8Array(N);
  const irish = new Uint8Array(N);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      if (sample(isLand, british.ireland, 3, x, y)) { irish[i] = 1; land[i] = 1; continue; }
      land[i] = sample(isLand, warp, 1, x, y) || sample(isLand, british.britain, 2, x, y) ||
        sample(isLand, british.iceland, 4, x, y) ? 1 : 0;
    }
  }
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      if (!land[i] || irish[i]) continue;
      let nearIreland = false;
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) {
          const nx = x + dx; const ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < W && ny < H && irish[ny * W + nx]) nearIreland = true;
        }
      }
      if (nearIreland) land[i] = 0;
    }
  }
  return { land, irish };
}

/**
 * The present-day country under each pixel, through the warp that drew it.
 * @param {GridLookup} isLand
 * @param {Uint8Array} irish
 * @param {Warp} warp
 * @param {BritishWarps} british
 */
export function countryUnder(isLand, irish, warp, british) {
  const countryOf = countryGrid();
  const country = new Uint16Array(N);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      const fn = irish[i] ? british.ireland : sample(isLand, british.britain, 2, x, y) ? british.britain : warp;
      const [lon, lat] = fn(x, y);
      country[i] = countryOf(lon, lat);
    }
  }
  return country;
}
