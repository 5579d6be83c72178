// The pieces the base map is drawn for, from the territory map's own tables
// (map/provinces.json), so that the map and the painting can never drift
// apart: every painted province, then the second pieces of the provinces
// drawn in two parts. A piece's key is its province, "b" added for a second
// piece.

import { extraSeeds, provinceSeeds } from '../../web/src/province_tables.mjs';

/** @typedef {{ key: string, province: number, x: number, y: number }} Piece */

/** @returns {Piece[]} */
export function readPieces() {
  return [
    ...provinceSeeds.map(({ province, x, y }) => ({ key: String(province), province, x, y })),
    ...extraSeeds.map(({ province, x, y }) => ({ key: `${province}b`, province, x, y })),
  ];
}
