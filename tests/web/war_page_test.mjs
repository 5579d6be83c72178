// The war page's script on small hand-made inputs: the calendar, the stored
// history, the fill and the painting, and what the controls derive from them.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import * as page from '../../web/war_page.mjs';

const kBorder = 0x010101;
const kColours = { '#': kBorder, '.': 0xffffff, '~': 0x4070c0, '+': 0x010102 };

// An RGBA image from rows of characters, one pixel a character.
function image(rows) {
    const width = rows[0].length, height = rows.length;
    const rgba = new Uint8ClampedArray(4 * width * height);
    rows.forEach((row, y) => [...row].forEach((c, x) => {
        const rgb = kColours[c];
        rgba.set([(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 0xff], 4 * (y * width + x));
    }));
    return { rgba, width, height };
}

function spans(area) {
    const list = [];
    for (let i = 0; i < area.length; i += 3)
        list.push([area[i], area[i + 1], area[i + 2]]);
    return list;
}

describe('the calendar', () => {
    test('dates and captions as the viewer shows them', () => {
        const cases = [
            [0, '1939/09/下旬'], [1, '1939/10/上旬'], [6, '1939/12/下旬'], [7, '1940/01/上旬'],
            [42, '1941/06/下旬'], [(10000 - 1939) * 24 - 17, '10000/01/上旬'],
        ];
        for (const [index, text] of cases)
            assert.equal(page.recordDateText(index), text, `record ${index}`);
        assert.equal(page.recordCaption(42), 'トルメリア 戦記 1941/06/下旬');
    });
});

describe('the stored history', () => {
    const first = Array.from({ length: 110 }, (_, p) => p % 7);

    test('the first record whole, then each record\'s changes', () => {
        const bytes = Uint8Array.from([...first, 2, 30, 9, 105, 40, 0, 1, 30, 8]);
        const records = page.decodeOwners(bytes, 4);
        assert.equal(records.length, 4);
        assert.deepEqual([...records[0]], first);
        const expected = [...first];
        expected[30] = 9;
        expected[105] = 40;
        assert.deepEqual([...records[1]], expected);
        assert.deepEqual([...records[2]], expected, 'a record without changes');
        expected[30] = 8;
        assert.deepEqual([...records[3]], expected);
        assert.equal(records[0][30], first[30], 'records share no storage');
    });

    test('damaged data is refused', () => {
        const cases = [
            ['a short first record', first.slice(0, 109), 1, /no first record/],
            ['a missing count', first, 2, /ends before record 1/],
            ['a cut pair', [...first, 1, 30], 2, /ends inside record 1/],
            ['a province past the last', [...first, 1, 110, 3], 2, /names province 110/],
            ['bytes after the last record', [...first, 0, 0], 2, /bytes after its last record/],
        ];
        for (const [name, bytes, count, message] of cases)
            assert.throws(() => page.decodeOwners(Uint8Array.from(bytes), count), message, name);
    });
});

describe('the fill', () => {
    const map = image([
        '..#~~~',
        '..#~##',
        '###~#.',
        '~~~#..',
        '~~#...',
    ]);
    const fill = (x, y, border = kBorder) => spans(page.fillArea(map.rgba, map.width, map.height, [x, y], border));

    test('four neighbours up to the border colour, as row spans', () => {
        assert.deepEqual(fill(0, 0), [[0, 0, 2], [1, 0, 2]]);
        assert.deepEqual(fill(3, 1), [[0, 3, 6], [1, 3, 4], [2, 3, 4]]);
        assert.deepEqual(fill(0, 3), [[3, 0, 3], [4, 0, 2]], 'no way through a diagonal gap');
        assert.deepEqual(fill(5, 4), [[2, 5, 6], [3, 4, 6], [4, 3, 6]], 'no way through a diagonal gap');
    });

    test('no area from a border pixel or from outside the map', () => {
        for (const [x, y] of [[2, 0], [-1, 0], [0, 5], [6, 0]])
            assert.deepEqual(fill(x, y), [], `seed ${x},${y}`);
    });

    test('colours compared on 24 bits, alpha ignored', () => {
        const tinted = image(['.+.']);
        assert.deepEqual(spans(page.fillArea(tinted.rgba, 3, 1, [0, 0], kBorder)), [[0, 0, 3]], '0x010102 is no border');
        tinted.rgba[7] = 0;
        assert.deepEqual(spans(page.fillArea(tinted.rgba, 3, 1, [0, 0], 0x010102)), [[0, 0, 1]]);
    });

    test('painting: owners in order, a later piece over an earlier one, unknown owners leave the base map', () => {
        // Provinces 3 and 4 share the left area; province 4's second piece is the right area.
        const pieces = [[3, 0, 0], [4, 1, 1], [4, 5, 4], [5, 3, 0]];
        const fills = page.planFills(map.rgba, map.width, map.height, pieces, kBorder);
        const palette = [0xff0000, 0x00ff00, 0x0000ff].map(page.pixelValue);
        const base = new Uint32Array(map.rgba.buffer.slice(0));
        const owners = new Uint8Array(110);
        owners[3] = 0;
        owners[4] = 1;
        owners[5] = 33;
        const painted = page.paintMap(new Uint32Array(base.length), base, map.width, fills, owners, palette);
        const at = (x, y) => painted[y * map.width + x];
        assert.equal(at(0, 0), palette[1], 'province 4 painted after province 3');
        assert.equal(at(5, 3), palette[1], 'the second piece');
        assert.equal(at(3, 0), base[3], 'owner 33 has no colour');
        assert.equal(at(2, 0), base[2], 'borders stay');

        const provinces = page.provinceAtPixel(map.width, map.height, fills);
        assert.deepEqual([provinces[0], provinces[3], provinces[2], provinces[4 * 6 + 5]], [4, 5, -1, 4]);
        assert.deepEqual(page.paintedProvinces(pieces), [3, 4, 5]);
    });

    test('pixel values are opaque and in the byte order of ImageData', () => {
        const pixel = new Uint8Array(Uint32Array.of(page.pixelValue(0x123456)).buffer);
        assert.deepEqual([...pixel], [0x12, 0x34, 0x56, 0xff]);
    });
});

describe('what the controls show', () => {
    const palette = [0xffffff, 0xffffff, 0xff0000];
    const provinces = [28, 29, 30];
    const owners = (a, b, c, other = 0) => {
        const record = new Uint8Array(110).fill(other);
        [record[28], record[29], record[30]] = [a, b, c];
        return record;
    };
    const records = [
        owners(2, 2, 2),
        owners(0, 2, 2), // 2 → 0: red to white
        owners(1, 2, 2), // 0 → 1: white to white, the map stays
        owners(1, 2, 2, 5), // an unpainted province only
        owners(1, 40, 50), // red to the base map twice
        owners(1, 41, 50), // one base-map look for another
    ];

    test('the changes of the map, and the keys that move between them', () => {
        const changes = page.mapChanges(records, provinces, palette);
        assert.deepEqual(changes, [0, 1, 0, 0, 2, 0]);
        const moves = [[0, 1, 1], [1, 1, 4], [4, 1, 4], [5, -1, 4], [4, -1, 1], [1, -1, 1], [3, -1, 1]];
        for (const [from, direction, to] of moves)
            assert.equal(page.nearestChange(changes, from, direction), to, `${from} by ${direction}`);
    });

    test('the legend counts painted provinces, the largest first', () => {
        assert.deepEqual(page.legendEntries(records[4], provinces), [
            { owner: 1, count: 1 }, { owner: 40, count: 1 }, { owner: 50, count: 1 },
        ]);
        assert.deepEqual(page.legendEntries(records[1], provinces), [{ owner: 2, count: 2 }, { owner: 0, count: 1 }]);
    });

    test('held since: back to the first change, or to what the exporter found before the first record', () => {
        const sinceAtFirst = new Array(110).fill(12);
        assert.equal(page.heldSince(records, 20, 5, 28, sinceAtFirst), 22);
        assert.equal(page.heldSince(records, 20, 5, 29, sinceAtFirst), 25);
        assert.equal(page.heldSince(records, 20, 5, 30, sinceAtFirst), 24);
        assert.equal(page.heldSince(records, 20, 0, 30, sinceAtFirst), 12);
        assert.equal(page.heldSince(records, 20, 2, 0, sinceAtFirst), 12, 'held through every record');
    });

    test('the record of an address fragment', () => {
        const cases = [
            ['#record=3', 3], ['#record=0012', 12], ['#record=', null], ['#record=-1', null],
            ['#record=3x', null], ['#other=3', null], ['', null],
        ];
        for (const [hash, record] of cases)
            assert.equal(page.parseRecordFragment(hash), record, hash);
        assert.equal(page.parseRecordFragment(page.recordFragment(57)), 57);
    });

    test('axis labels fit beside the chart for any 32-bit value', () => {
        const cases = [[0, '0'], [-5, '-5'], [999999, '999,999'], [1234567, '123.5万'], [2147483647, '21.5億'],
            [-2147483648, '-21.5億']];
        for (const [value, label] of cases)
            assert.equal(page.axisLabel(value), label, String(value));
    });
});
