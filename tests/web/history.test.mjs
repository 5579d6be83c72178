// A save's history as the page reads it through the core, and the war a war
// page carries.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { historyFacts } from '../../web/src/facts.mjs';
import { caughtHalfWritten, openWar, saveLayout } from '../../web/src/core.mjs';
import { War } from '../../web/src/war.mjs';
import { noOwnerNames, ownerNamesOfPageData } from '../../web/src/core_names.mjs';
import { decodeOwnerChanges, encodeOwnerChanges, warOfPageData, warPageData } from '../../web/src/war_page_data.mjs';

const { kRecordSize } = historyFacts;

function head(block720, block544) {
    const bytes = new Uint8Array(384);
    const view = new DataView(bytes.buffer);
    view.setInt32(376, block720, true);
    view.setInt32(380, block544, true);
    return bytes;
}

test('where the history lies, from the two counts and the length, and which saves are refused', () => {
    const f = 746824 + 544 * 2 + 720 * 3;
    const cases = [
        // [length, records, trailing bytes, refusal]
        [0, 0, 0, 'no-history'], [383, 0, 0, 'no-history'], [f, 0, 0, 'no-history'], [f + 122, 0, 0, 'no-history'],
        [f + 123, 1, 0, null], [f + 250, 2, 4, null],
        [f + 123 * 100000 + 5, 100000, 5, null], [f + 123 * 100001, 100001, 0, 'too-large'],
        [2 ** 40, Math.floor((2 ** 40 - f) / 123), (2 ** 40 - f) % 123, 'too-large'],
    ];
    for (const [length, records, trailing, refusal] of cases) {
        const layout = saveLayout(head(3, 2).subarray(0, Math.min(length, 384)), length);
        assert.deepEqual([layout.records, layout.trailingBytes, layout.refusal], [records, trailing, refusal], `length ${length}`);
        assert.equal(layout.historyLength > 0, records > 0);
    }
    assert.equal(saveLayout(head(2, 3), f + 123).historyOffset, 746824 + 544 * 3 + 720 * 2, 'the counts are crossed');
    assert.equal(saveLayout(head(-5, 0x7fffffff), 2 ** 50).historyOffset, 746824 + 544 * 0x7fffffff,
        'a negative count adds nothing, and no 32-bit sum overflows');
});

// Records whose values and owners tell them apart.
function historyArea(count, trailing = 0) {
    const bytes = new Uint8Array(count * kRecordSize + trailing);
    const view = new DataView(bytes.buffer);
    for (let r = 0; r < count; ++r) {
        view.setInt32(r * kRecordSize + 1, 1000 + r, true);
        view.setInt32(r * kRecordSize + 5, -1, true);
        view.setInt32(r * kRecordSize + 9, -2147483648 + r, true);
        for (let p = 0; p < 110; ++p)
            bytes[r * kRecordSize + 13 + p] = p < 30 + r ? 5 : (p % 7) + Math.floor(r / 2);
    }
    return bytes;
}

/** @param {Uint8Array} area */
function warOf(area) {
    const war = openWar(area);
    assert.ok(war, 'a war');
    return war;
}

test('records decode as the program decodes them: values at 1, 5 and 9, owners from 13', () => {
    const war = warOf(historyArea(4, 40));
    assert.deepEqual([war.first, war.last, war.count, war.trailingBytes], [0, 3, 4, 40]);
    assert.deepEqual([war.valueOf(0, 2), war.valueOf(1, 2), war.valueOf(2, 2)], [1002, -1, -2147483646]);
    assert.equal(war.ownersOf(3)[32], 5);
    assert.equal(war.ownersOf(3)[40], (40 % 7) + 1);
    assert.equal(openWar(historyArea(0, 122)), null, 'no whole record');
});

test('a war in the core\'s memory reads the same after that memory has grown', () => {
    const war = warOf(historyArea(3));
    const owners = war.ownersOf(2).slice();
    warOf(historyArea(40000)); // some megabytes more
    assert.deepEqual(war.ownersOf(2), owners);
    assert.equal(war.valueOf(0, 2), 1002);
    assert.equal(war.owners.length, 3 * 110);
});

test('a save read again is caught half written where its last record is cut and the shown one had none', () => {
    const whole = warOf(historyArea(3)), cut = warOf(historyArea(4, 40)), cutBefore = warOf(historyArea(2, 7));
    assert.equal(caughtHalfWritten(cut, whole), true);
    assert.equal(caughtHalfWritten(cut, cutBefore), false, 'cut before too: a save of its own');
    assert.equal(caughtHalfWritten(whole, cut), false);
});

test('held since: back to the last change, or to what the war knew before its first record', () => {
    const war = warOf(historyArea(6));
    assert.equal(war.heldSince(31, 5), 2, 'taken at record 2');
    assert.equal(war.heldSince(20, 5), 0, 'held through every record');
    assert.equal(war.heldSince(40, 5), 4, 'changed every second record');
    const later = war.range(3, 5);
    assert.deepEqual([later.first, later.last], [3, 5]);
    assert.equal(later.heldSince(31, 5), 2, 'reaches back before the range');
    assert.equal(later.heldSince(40, 3), 2);
});

test('a war page\'s data: the owners stored as changes, read back the same', () => {
    const war = warOf(historyArea(8));
    const names = noOwnerNames();
    names.owners.set(21, { name: '北方連合', colour: null });
    const { war: read, zoom, names: pageNames } = warOfPageData(warPageData(war, 2, 7, 3, names));
    assert.equal(zoom, 3);
    assert.deepEqual(ownerNamesOfPageData(pageNames), names, 'the names with it');
    assert.deepEqual([read.first, read.last], [2, 7]);
    for (let r = 2; r <= 7; ++r) {
        assert.deepEqual(read.ownersOf(r), war.ownersOf(r), `record ${r}`);
        assert.equal(read.valueOf(2, r), war.valueOf(2, r));
        for (const p of [20, 31, 40])
            assert.equal(read.heldSince(p, r), war.heldSince(p, r), `province ${p} at ${r}`);
    }
    const keys = Object.keys(JSON.parse(warPageData(war, 0, 1, 1, names)));
    assert.ok(keys.includes('names'));
    assert.deepEqual(keys, [...keys].sort(), 'keys in the order of their names, as the program writes them');
});

test('damaged stored owners are refused', () => {
    const first = Array.from({ length: 110 }, (_, p) => p % 7);
    const cases = [
        ['a short first record', first.slice(0, 109), 1, /no first record/],
        ['a missing count', first, 2, /ends before record 1/],
        ['a cut pair', [...first, 1, 30], 2, /ends inside record 1/],
        ['a province past the last', [...first, 1, 110, 3], 2, /names province 110/],
        ['bytes after the last record', [...first, 0, 0], 2, /bytes after its last record/],
    ];
    for (const [name, bytes, count, message] of cases)
        assert.throws(() => decodeOwnerChanges(Uint8Array.from(bytes), count), message, name);
    const war = new War({ owners: Uint8Array.from([...first, ...first]), values: [[1, 2], [3, 4], [5, 6]].map((v) => Int32Array.from(v)) });
    assert.deepEqual([...encodeOwnerChanges(war, 0, 1)], [...first, 0], 'a record without changes');
});
