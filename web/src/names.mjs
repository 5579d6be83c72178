// @ts-check
// How the page shows the owners the player named (the names file is read,
// checked and written by the core: core_names.mjs): an owner's name and
// colour, the chart's values' names, and the name field's limit as a
// browser's input counts it. Colours are 0xRRGGBB numbers; `palette` is the
// game's colours of the codes the map paints (0 to 32), as the page's
// assets carry them.

import { format, mapFacts } from './facts.mjs';

/** @typedef {import('./core_names.mjs').OwnerNaming} OwnerNaming */
/** @typedef {import('./core_names.mjs').OwnerNames} OwnerNames */

const kMaxNameLength = mapFacts.kMaxOwnerNameLength;

/**
 * What a name field holds once `text` is typed or pasted, with the cursor
 * at `cursor` (UTF-16 units): at most 40 characters as the file counts them
 * (an input's maxlength counts UTF-16 units, and cuts a pair in two), what
 * is beyond cut before the cursor, where it was put.
 * @param {string} text
 * @param {number} cursor
 * @returns {{ text: string, cursor: number }}
 */
export function nameWithin(text, cursor) {
    const before = [...text.slice(0, cursor)];
    const after = [...text.slice(cursor)];
    const excess = before.length + after.length - kMaxNameLength;
    if (excess <= 0)
        return { text, cursor };
    const kept = before.slice(0, Math.max(before.length - excess, 0)).join('');
    const rest = after.slice(0, kMaxNameLength - [...kept].length).join('');
    return { text: kept + rest, cursor: kept.length };
}

/**
 * The game's palette with the colours given in `names` in place.
 * @param {OwnerNames} names
 * @param {readonly number[]} palette
 * @returns {number[]}
 */
export function paletteWith(names, palette) {
    const colours = [...palette];
    for (const [owner, naming] of names.owners)
        if (naming.colour !== null && owner < colours.length)
            colours[owner] = naming.colour;
    return colours;
}

/**
 * "北方連合 (21)" for an owner the player named, "所有者 21" otherwise.
 * @param {OwnerNames} names
 * @param {number} owner
 */
export function ownerName(names, owner) {
    const name = names.owners.get(owner)?.name ?? '';
    if (name === '')
        return format(mapFacts.kOwnerNameText, owner);
    return format(mapFacts.kOwnerNamedText, name, owner);
}

/**
 * The name alone where there is no room for the code: "北方連合", or "所有者 21".
 * @param {OwnerNames} names
 * @param {number} owner
 */
export function shortOwnerName(names, owner) {
    const name = names.owners.get(owner)?.name ?? '';
    return name === '' ? format(mapFacts.kOwnerNameText, owner) : name;
}

/**
 * The owner's colour on the map (0xRRGGBB), the player's in place of the
 * game's; null for codes that paint none.
 * @param {OwnerNames} names
 * @param {number} owner
 * @param {readonly number[]} palette
 * @returns {number | null}
 */
export function ownerColour(names, owner, palette) {
    if (owner < 0 || owner >= palette.length)
        return null;
    return names.owners.get(owner)?.colour ?? palette[owner];
}

/**
 * The chart's value `series` (0 to 2): its name, or "値 1".
 * @param {OwnerNames} names
 * @param {number} series
 */
export function valueName(names, series) {
    if (series >= 0 && series < names.values.length)
        return names.values[series];
    return format(mapFacts.kValueNameText, series + 1);
}
