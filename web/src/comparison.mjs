// What changed hands between two records, as `senki-export diff` tells it:
// the drawn provinces whose owner code differs, and each owner's provinces
// at both records with what it gained and lost, largest change first. Owner
// codes past the palette count like any other.

import { recordDateText } from './calendar.mjs';

/**
 * @typedef {{ owner: number, atFrom: number, atTo: number, gained: number, lost: number }} OwnerBalance
 * @typedef {{ changed: { province: number, fromOwner: number, toOwner: number }[], owners: OwnerBalance[] }} Holdings
 */

/**
 * @param {ArrayLike<number>} fromOwners
 * @param {ArrayLike<number>} toOwners
 * @param {number[]} provinces the drawn provinces
 * @returns {Holdings}
 */
export function compareOwners(fromOwners, toOwners, provinces) {
    /** @type {Holdings['changed']} */
    const changed = [];
    /** @type {Map<number, OwnerBalance>} */
    const balances = new Map();
    /** @param {number} owner */
    const balance = (owner) => {
        let found = balances.get(owner);
        if (!found) {
            found = { owner, atFrom: 0, atTo: 0, gained: 0, lost: 0 };
            balances.set(owner, found);
        }
        return found;
    };
    for (const p of provinces) {
        const before = fromOwners[p], after = toOwners[p];
        ++balance(before).atFrom;
        ++balance(after).atTo;
        if (before !== after) {
            changed.push({ province: p, fromOwner: before, toOwner: after });
            ++balance(before).lost;
            ++balance(after).gained;
        }
    }
    // Ties stay in the order of the owner codes.
    const owners = [...balances.values()].sort((a, b) => a.owner - b.owner).sort((a, b) =>
        Math.abs(b.gained - b.lost) - Math.abs(a.gained - a.lost) ||
        (b.gained + b.lost) - (a.gained + a.lost) ||
        b.atTo - a.atTo);
    return { changed, owners };
}

/**
 * The two dates of a comparison, as its picture and the hover name them.
 * @param {number} from
 * @param {number} to
 */
export function comparisonDates(from, to) {
    return `${recordDateText(from)} → ${recordDateText(to)}`;
}
