// Where the map changes from one record to the next, and what the legend
// counts.

/** @import { War } from './war.mjs' */

/**
 * What a province looks like under `owner`: its palette colour, or -1 for
 * the base map's own look.
 * @param {number} owner
 * @param {number[]} palette
 */
function lookOf(owner, palette) {
    return owner < palette.length ? palette[owner] : -1;
}

// For each record of `war`, how many painted provinces look different from
// the record before: a change of owner between two owners of one colour
// leaves the map as it was. The first record counts none.
/**
 * @param {War} war
 * @param {number[]} provinces the painted provinces
 * @param {number[]} palette
 */
export function mapChanges(war, provinces, palette) {
    const changes = new Uint8Array(war.count);
    for (let r = war.first + 1; r <= war.last; ++r) {
        const before = war.ownersOf(r - 1), now = war.ownersOf(r);
        let count = 0;
        for (const p of provinces)
            if (now[p] !== before[p] && lookOf(now[p], palette) !== lookOf(before[p], palette))
                ++count;
        changes[r - war.first] = count;
    }
    return changes;
}

// The nearest record after (direction 1) or before (direction -1) `index`
// whose map differs from the record before it; `index` when there is none.
// Indexes count from the war's first record.
/**
 * @param {Uint8Array} changes as mapChanges gives them
 * @param {number} index
 * @param {1 | -1} direction
 */
export function nearestChange(changes, index, direction) {
    for (let r = index + direction; r >= 0 && r < changes.length; r += direction)
        if (changes[r] > 0)
            return r;
    return index;
}

// The owners of the painted provinces with how many provinces each holds,
// the largest first (equal counts in the order of the owner code).
/**
 * @param {ArrayLike<number>} owners a record's owner codes
 * @param {number[]} provinces the painted provinces
 */
export function legendEntries(owners, provinces) {
    /** @type {Map<number, number>} */
    const counts = new Map();
    for (const p of provinces)
        counts.set(owners[p], (counts.get(owners[p]) ?? 0) + 1);
    return [...counts]
        .map(([owner, count]) => ({ owner, count }))
        .sort((a, b) => b.count - a.count || a.owner - b.owner);
}
