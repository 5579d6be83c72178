// How the window and the page name owners and what they hold.

import { format, mapFacts } from './facts.mjs';

/**
 * "9 州", an owner's provinces as the legend counts them.
 * @param {number} count
 */
export function provinceCountText(count) {
    return format(mapFacts.kProvinceCountText, count);
}
