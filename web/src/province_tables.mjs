// The territory map's fixed tables, map/provinces.json, taken as they are:
// the program's build makes its C++ tables of the same file. The page itself
// gets them from the program, with the base map (senki-webassets); the base
// map tool and the tests read them here.

import tables from '../../map/provinces.json' with { type: 'json' };

/**
 * A table of provinces as (province, [x, y]) pairs, in increasing order.
 * @param {Record<string, number[]>} table
 * @returns {{ province: number, x: number, y: number }[]}
 */
function seedsOf(table) {
    return Object.entries(table).map(([province, [x, y]]) => ({ province: Number(province), x, y }))
        .sort((a, b) => a.province - b.province);
}

/** Where each painted province is seeded on the base map, in increasing order of province. */
export const provinceSeeds = seedsOf(tables.kProvinceSeeds.value);

/** The second piece of the provinces drawn in two parts, in increasing order of province. */
export const extraSeeds = seedsOf(tables.kExtraSeeds.value);

/** 0xRRGGBB of each owner code. */
export const ownerPalette = tables.kOwnerPalette.value.map((colour) => parseInt(colour.slice(1), 16));
