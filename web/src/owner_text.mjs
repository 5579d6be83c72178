// How the window and the page name owners and what they hold.

import { format, mapFacts } from './facts.mjs';

/**
 * "所有者 5", as a list or a table names an owner by its code.
 * @param {number} owner
 */
export function ownerName(owner) {
    return format(mapFacts.kOwnerNameText, owner);
}

/**
 * "9 州", an owner's provinces as the legend counts them.
 * @param {number} count
 */
export function provinceCountText(count) {
    return format(mapFacts.kProvinceCountText, count);
}
