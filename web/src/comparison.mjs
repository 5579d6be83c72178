// What changed hands between two records, as `senki-export diff` tells it:
// the drawn provinces whose owner code differs, and each owner's provinces
// at both records with what it gained and lost, largest change first. Owner
// codes past the palette count like any other.

export function compareOwners(fromOwners, toOwners, provinces) {
    const changed = [];
    const balances = new Map();
    const balance = (owner) => {
        if (!balances.has(owner))
            balances.set(owner, { owner, atFrom: 0, atTo: 0, gained: 0, lost: 0 });
        return balances.get(owner);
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
