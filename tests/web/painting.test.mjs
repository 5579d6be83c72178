// The fill, the painting, and what the controls and the comparison derive
// from the owners, on small hand-made maps.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { axisLabel, linePoints } from '../../web/src/chart_lines.mjs';
import { compareOwners } from '../../web/src/comparison.mjs';
import { legendEntries, mapChanges, nearestChange } from '../../web/src/map_changes.mjs';
import { Painter, fillArea, mutedColour, pixelValue, rgbOfPixel, scaledSharp } from '../../web/src/painter.mjs';
import { War } from '../../web/src/war.mjs';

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

describe('the fill', () => {
    const map = image([
        '..#~~~',
        '..#~##',
        '###~#.',
        '~~~#..',
        '~~#...',
    ]);
    const fill = (x, y, border = kBorder) => spans(fillArea(map.rgba, map.width, map.height, [x, y], border));

    test('four neighbours up to the border colour, as row spans', () => {
        assert.deepEqual(fill(0, 0), [[0, 0, 2], [1, 0, 2]]);
        assert.deepEqual(fill(3, 1), [[0, 3, 6], [1, 3, 4], [2, 3, 4]]);
        assert.deepEqual(fill(0, 3), [[3, 0, 3], [4, 0, 2]], 'no way through a diagonal gap');
        assert.deepEqual(fill(5, 4), [[2, 5, 6], [3, 4, 6], [4, 3, 6]], 'no way through a diagonal gap');
        for (const [x, y] of [[2, 0], [-1, 0], [0, 5], [6, 0]])
            assert.deepEqual(fill(x, y), [], `no area from ${x},${y}`);
    });

    test('colours compared on 24 bits, alpha ignored', () => {
        const tinted = image(['.+.']);
        assert.deepEqual(spans(fillArea(tinted.rgba, 3, 1, [0, 0], kBorder)), [[0, 0, 3]], '0x010102 is no border');
        tinted.rgba[7] = 0;
        assert.deepEqual(spans(fillArea(tinted.rgba, 3, 1, [0, 0], 0x010102)), [[0, 0, 1]]);
    });

    test('painting: owners in order, a later piece over an earlier one, unknown owners leave the base map, muted provinces', () => {
        // Provinces 3 and 4 share the left area; province 4's second piece is the right area.
        const pieces = [[3, 0, 0], [4, 1, 1], [4, 5, 4], [5, 3, 0]];
        const palette = [0xff0000, 0x00ff00, 0x0000ff];
        const painter = new Painter(map, pieces, palette, kBorder);
        const base = new Uint32Array(map.rgba.buffer);
        const owners = new Uint8Array(110);
        owners[3] = 0;
        owners[4] = 1;
        owners[5] = 33;
        const painted = painter.paint(owners);
        const at = (x, y) => painted[y * map.width + x];
        assert.equal(at(0, 0), pixelValue(0x00ff00), 'province 4 painted after province 3');
        assert.equal(at(5, 3), pixelValue(0x00ff00), 'the second piece');
        assert.equal(at(3, 0), base[3], 'owner 33 has no colour');
        assert.equal(at(2, 0), base[2], 'borders stay');
        const muted = painter.paint(owners, undefined, (province) => province === 4);
        assert.equal(muted[0], pixelValue(0xaaffaa), 'two thirds of the way to white');
        assert.deepEqual([painter.provinceAt(0, 0), painter.provinceAt(3, 0), painter.provinceAt(2, 0),
            painter.provinceAt(5, 4), painter.provinceAt(6, 0)], [4, 5, -1, 4, -1]);
        assert.deepEqual(painter.provinces, [3, 4, 5]);
    });

    test('painting again only what changed gives the picture of the new owners', () => {
        const apart = new Painter(map, [[3, 0, 0], [4, 5, 4], [5, 3, 0]], [0xff0000, 0x00ff00], kBorder);
        assert.ok(apart.areasApart);
        const owners = (a, b, c) => Object.assign(new Uint8Array(110), { 3: a, 4: b, 5: c });
        const cases = [
            [owners(0, 0, 0), owners(0, 1, 0), { x: 3, y: 2, width: 3, height: 3 }],
            [owners(0, 1, 40), owners(40, 1, 0), { x: 0, y: 0, width: 6, height: 3 }],
            [owners(0, 1, 40), owners(0, 1, 41), { x: 0, y: 0, width: 0, height: 0 }],
        ];
        for (const [before, after, area] of cases) {
            const target = apart.paint(before);
            assert.deepEqual(apart.repaint(before, after, target), area);
            assert.deepEqual(target, apart.paint(after));
        }
        const overlapping = new Painter(map, [[3, 0, 0], [4, 1, 1]], [0xff0000, 0x00ff00], kBorder);
        assert.ok(!overlapping.areasApart);
        const target = overlapping.paint(owners(0, 0, 0));
        assert.deepEqual(overlapping.repaint(owners(0, 0, 0), owners(1, 0, 0), target), { x: 0, y: 0, width: 6, height: 5 });
        assert.deepEqual(target, overlapping.paint(owners(1, 0, 0)), 'where fills overlap, the whole picture');
    });

    test('pixels: opaque, in the byte order of ImageData, and back; muted colours; sharp scaling', () => {
        const pixel = new Uint8Array(Uint32Array.of(pixelValue(0x123456)).buffer);
        assert.deepEqual([...pixel], [0x12, 0x34, 0x56, 0xff]);
        assert.equal(rgbOfPixel(pixelValue(0x123456)), 0x123456);
        assert.deepEqual([0xffffff, 0x000000, 0x326598].map(mutedColour), [0xffffff, 0xaaaaaa, 0xbbccdd]);
        assert.deepEqual([...scaledSharp(Uint32Array.of(1, 2, 3, 4), 2, 2, 2)],
            [1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4]);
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
    const painter = new Painter(map, [[1, 0, 0], [2, 6, 0], [3, 0, 4], [4, 6, 4]], [0, 0x111111, 0x222222, 0x333333],
        kBorder);
    const front = 0xd00000, mark = 0xffd000;
    // Where `draw` put `colour` in a picture of `owners`, as rows of '*' and '.'.
    const drawn = (owners, draw, colour) => {
        const picture = painter.paint(owners);
        draw(picture);
        return Array.from({ length: map.height }, (_, y) => Array.from({ length: map.width },
            (_, x) => (rgbOfPixel(picture[y * map.width + x]) === colour ? '*' : '.')).join(''));
    };

    test('a front line: each outline pixel with provinces of two owners among its eight neighbours', () => {
        // 1 and 2 held by one owner, 3 and 4 by others: the line between 1 and 2 is no front.
        const owners = [0, 1, 1, 2, 3];
        assert.deepEqual(drawn(owners, (p) => painter.drawFrontLines(owners, p, front), front), [
            '.........',
            '.........',
            '.........',
            '*********',
            '.....*...',
        ]);
        const none = [0, 1, 1, 1, 1];
        assert.deepEqual(drawn(none, (p) => painter.drawFrontLines(none, p, front), front).join(''), '.'.repeat(45),
            'one owner, no front');
    });

    test('a province ringed: its pixels with a side-neighbour outside it', () => {
        const owners = [0, 1, 2, 3, 3];
        assert.deepEqual(drawn(owners, (p) => painter.drawOutlines(p, [1], mark), mark), [
            '*****....',
            '*...*....',
            '*****....',
            '.........',
            '.........',
        ]);
    });

    test('a painter in other colours shares the map and leaves the first one\'s colours as they were', () => {
        const other = painter.withPalette([0, 0x445566, 0x222222, 0x333333]);
        assert.equal(rgbOfPixel(other.paint([0, 1, 1, 1, 1])[0]), 0x445566);
        assert.equal(rgbOfPixel(painter.paint([0, 1, 1, 1, 1])[0]), 0x111111);
        assert.equal(other.fills, painter.fills);
    });
});
