// The core's painting as the page calls it, and what the controls and the
// comparison derive from the owners, on small hand-made maps.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { axisLabel, linePoints } from '../../web/src/chart_lines.mjs';
import { compareOwners } from '../../web/src/comparison.mjs';
import { legendEntries, mapChanges, nearestChange } from '../../web/src/map_changes.mjs';
import { Painter, scaledSharp } from '../../web/src/core_painter.mjs';
import { mapFacts } from '../../web/src/facts.mjs';
import { pixelValue, rgbOfPixel } from '../../web/src/pixels.mjs';
import { War } from '../../web/src/war.mjs';

const kColours = { '#': mapFacts.kBorderColour, '.': 0xffffff, '~': 0x4070c0, '+': 0x010102 };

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

// A record's owners: provinces 1, 2... held by the codes given, the rest by 0.
const record = (...owners) => Object.assign(new Uint8Array(110), Object.fromEntries(owners.map((o, i) => [i + 1, o])));

// The pixels of `picture` (of `map`'s size) for which `is` holds, as rows of '*' and '.'.
const rows = (map, picture, is) => Array.from({ length: map.height }, (_, y) => Array.from({ length: map.width },
    (_, x) => (is(picture[y * map.width + x]) ? '*' : '.')).join(''));

describe('the painting', () => {
    const map = image([
        '..#~~~',
        '..#~##',
        '###~#.',
        '~~~#..',
        '~~#...',
    ]);
    const red = pixelValue(0xff0000);

    test('a piece fills its four-neighbour area up to the border colour', () => {
        // Province 1 alone, seeded at `x`, `y`, painted red.
        const area = (x, y) => rows(map, new Painter(map, [[1, x, y]], [0xff0000]).paint(record(0)), (p) => p === red);
        assert.deepEqual(area(0, 0), ['**....', '**....', '......', '......', '......']);
        assert.deepEqual(area(3, 1), ['...***', '...*..', '...*..', '......', '......']);
        assert.deepEqual(area(0, 3), ['......', '......', '......', '***...', '**....'], 'no way through a diagonal gap');
        assert.deepEqual(area(5, 4), ['......', '......', '.....*', '....**', '...***'], 'no way through a diagonal gap');
        for (const [x, y] of [[2, 0], [-1, 0], [0, 5], [6, 0]])
            assert.deepEqual(area(x, y).join(''), '.'.repeat(30), `no area from ${x},${y}`);
    });

    test('colours compared on 24 bits, alpha ignored', () => {
        const near = image(['.+.']);
        assert.deepEqual(rows(near, new Painter(near, [[1, 0, 0]], [0xff0000]).paint(record(0)), (p) => p === red),
            ['***'], '0x010102 is no border');
        const clear = image(['.#.']);
        clear.rgba[7] = 0;
        assert.deepEqual(rows(clear, new Painter(clear, [[1, 0, 0]], [0xff0000]).paint(record(0)), (p) => p === red),
            ['*..'], 'a border pixel of any alpha');
    });

    test('owners in order, a later piece over an earlier one, unknown owners leave the base map, muted provinces', () => {
        // Provinces 3 and 4 share the left area; province 4's second piece is the right area.
        const pieces = [[3, 0, 0], [4, 1, 1], [4, 5, 4], [5, 3, 0]];
        const painter = new Painter(map, pieces, [0xff0000, 0x00ff00, 0x0000ff]);
        const base = new Uint32Array(map.rgba.buffer);
        const owners = record(0, 0, 0, 1, 33);
        const painted = painter.paint(owners);
        const at = (x, y) => painted[y * map.width + x];
        assert.equal(at(0, 0), pixelValue(0x00ff00), 'province 4 painted after province 3');
        assert.equal(at(5, 3), pixelValue(0x00ff00), 'the second piece');
        assert.equal(at(3, 0), base[3], 'owner 33 has no colour');
        assert.equal(at(2, 0), base[2], 'borders stay');
        const muted = painter.paint(owners, (province) => province === 4);
        assert.equal(muted[0], pixelValue(0xaaffaa), 'two thirds of the way to white');
        assert.deepEqual([painter.provinceAt(0, 0), painter.provinceAt(3, 0), painter.provinceAt(2, 0),
            painter.provinceAt(5, 4), painter.provinceAt(6, 0)], [4, 5, -1, 4, -1]);
        assert.deepEqual(painter.provinces, [3, 4, 5]);
        assert.throws(() => painter.paint(new Uint8Array(5)), RangeError, 'a record holds every province\'s owner');
        assert.throws(() => new Painter(map, [[110, 0, 0]], []), RangeError, 'no such province');
    });

    test('the area that changed between two records: where the picture\'s colours differ', () => {
        const painter = new Painter(map, [[3, 0, 0], [4, 5, 4], [5, 3, 0], [6, 1, 1]], [0xff0000, 0x00ff00]);
        const owners = (a, b, c) => record(0, 0, a, b, c, 0);
        const cases = [
            [owners(0, 0, 0), owners(0, 1, 0), { x: 3, y: 2, width: 3, height: 3 }],
            [owners(0, 1, 40), owners(40, 1, 0), { x: 3, y: 0, width: 3, height: 3 }],
            [owners(0, 1, 40), owners(0, 1, 41), { x: 0, y: 0, width: 0, height: 0 }],
            [owners(0, 0, 0), owners(1, 0, 0), { x: 0, y: 0, width: 0, height: 0 }], // under province 6, painted later
        ];
        for (const [before, after, area] of cases)
            assert.deepEqual(painter.changedArea(before, after), area);
    });

    test('sharp scaling', () => {
        assert.deepEqual([...scaledSharp(Uint32Array.of(1, 2, 3, 4), 2, 2, 2)],
            [1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4]);
        const painter = new Painter(map, [[1, 0, 0]], [0xff0000]);
        const twice = scaledSharp(painter.paint(record(0)), 6, 5, 2);
        assert.deepEqual([twice[0], twice[13], twice[4]], [red, red, pixelValue(mapFacts.kBorderColour)], 'the picture where it lies');
    });
});

describe('what the controls and the comparison show', () => {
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
    const war = new War({
        first: 20,
        owners: Uint8Array.from(records.flatMap((r) => [...r])),
        values: [0, 1, 2].map(() => new Int32Array(6)),
    });

    test('the changes of the map, and the keys that move between them', () => {
        const changes = mapChanges(war, provinces, palette);
        assert.deepEqual([...changes], [0, 1, 0, 0, 2, 0]);
        const moves = [[0, 1, 1], [1, 1, 4], [4, 1, 4], [5, -1, 4], [4, -1, 1], [1, -1, 1], [3, -1, 1]];
        for (const [from, direction, to] of moves)
            assert.equal(nearestChange(changes, from, direction), to, `${from} by ${direction}`);
    });

    test('the legend counts painted provinces, the largest first', () => {
        assert.deepEqual(legendEntries(records[4], provinces), [
            { owner: 1, count: 1 }, { owner: 40, count: 1 }, { owner: 50, count: 1 },
        ]);
        assert.deepEqual(legendEntries(records[1], provinces), [{ owner: 2, count: 2 }, { owner: 0, count: 1 }]);
    });

    test('the comparison: changed provinces, and owners by the size of their change', () => {
        const { changed, owners: balances } = compareOwners(records[0], records[5], provinces);
        assert.deepEqual(changed, [
            { province: 28, fromOwner: 2, toOwner: 1 }, { province: 29, fromOwner: 2, toOwner: 41 },
            { province: 30, fromOwner: 2, toOwner: 50 },
        ]);
        assert.deepEqual(balances.map((b) => [b.owner, b.atFrom, b.atTo, b.gained, b.lost]), [
            [2, 3, 0, 0, 3], [1, 0, 1, 1, 0], [41, 0, 1, 1, 0], [50, 0, 1, 1, 0],
        ]);
        assert.deepEqual(compareOwners(records[2], records[3], provinces).changed, [], 'unpainted provinces are not compared');
    });

    test('the chart: axis labels that fit for any 32-bit value, and a long war thinned to its columns', () => {
        const cases = [[0, '0'], [-5, '-5'], [999999, '999,999'], [1234567, '123.5万'], [2147483647, '21.5億'],
            [-2147483648, '-21.5億']];
        for (const [value, label] of cases)
            assert.equal(axisLabel(value), label, String(value));
        const long = Int32Array.from({ length: 10000 }, (_, i) => (i === 5000 ? 100 : i % 3));
        const points = linePoints(long, [0, 100], 100, 50).split(' ');
        assert.ok(points.length <= 400, `${points.length} points`);
        assert.ok(points.includes('50.0,0.0'), 'the highest value stays');
    });
});

describe('what the map may show besides its owners', () => {
    // Four provinces: 1 and 2 above the line, 3 and 4 below it.
    const map = image([
        '.....#...',
        '.....#...',
        '.....#...',
        '#########',
        '.....#...',
    ]);
    const painter = new Painter(map, [[1, 0, 0], [2, 6, 0], [3, 0, 4], [4, 6, 4]], [0, 0x111111, 0x222222, 0x333333]);
    // Where `draw` put `colour` in the picture of `owners`, as rows of '*' and '.'.
    const drawn = (owners, draw, colour) => {
        painter.paint(owners);
        draw();
        return rows(map, painter.picture(), (p) => rgbOfPixel(p) === colour);
    };

    test('a front line: each outline pixel with provinces of two owners among its eight neighbours', () => {
        // 1 and 2 held by one owner, 3 and 4 by others: the line between 1 and 2 is no front.
        const owners = record(1, 1, 2, 3);
        assert.deepEqual(drawn(owners, () => painter.drawFrontLines(owners), mapFacts.kFrontLineColour), [
            '.........',
            '.........',
            '.........',
            '*********',
            '.....*...',
        ]);
        const none = record(1, 1, 1, 1);
        assert.deepEqual(drawn(none, () => painter.drawFrontLines(none), mapFacts.kFrontLineColour).join(''),
            '.'.repeat(45), 'one owner, no front');
    });

    test('a province ringed: its pixels with a side-neighbour outside it; the event\'s ring a dark line inside that', () => {
        const owners = record(1, 2, 3, 3);
        assert.deepEqual(drawn(owners, () => painter.drawOutlines([1], 0xff0000), 0xff0000), [
            '*****....',
            '*...*....',
            '*****....',
            '.........',
            '.........',
        ]);
        assert.deepEqual(drawn(owners, () => painter.drawEventRing([1]), mapFacts.kEventRingLightColour), [
            '*****....',
            '*...*....',
            '*****....',
            '.........',
            '.........',
        ]);
        assert.deepEqual(drawn(owners, () => painter.drawEventRing([1]), mapFacts.kEventRingDarkColour), [
            '.........',
            '.***.....',
            '.........',
            '.........',
            '.........',
        ]);
    });

    test('a painter in other colours shares the map and leaves the first one\'s colours as they were', () => {
        const other = painter.withPalette([0, 0x445566, 0x222222, 0x333333]);
        assert.equal(rgbOfPixel(other.paint(record(1, 1, 1, 1))[0]), 0x445566);
        assert.equal(rgbOfPixel(painter.paint(record(1, 1, 1, 1))[0]), 0x111111);
        assert.equal(other.handle, painter.handle);
    });
});
