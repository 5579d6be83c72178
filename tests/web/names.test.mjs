// The names file as the page reads and writes it through the core: the
// shared table of files, the check of a chosen name and colour, the names a
// war page carries, and the look of every owner.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import {
    namesPageData, namingProblem, noOwnerNames, ownerNamesOfPageData, readOwnerNames, writeOwnerNames,
} from '../../web/src/core_names.mjs';
import { nameWithin, ownerColour, ownerName, paletteWith, shortOwnerName, valueName } from '../../web/src/names.mjs';

// The game's 33 colours, from the program's own table.
import { ownerPalette as palette } from '../../web/src/province_tables.mjs';

/** The names as the shared table writes them. */
function asTable(names) {
    const owners = {};
    for (const [owner, naming] of names.owners) {
        owners[owner] = {};
        if (naming.name !== '')
            owners[owner].name = naming.name;
        if (naming.colour !== null)
            owners[owner].colour = `#${naming.colour.toString(16).padStart(6, '0')}`;
    }
    return { owners, values: names.values };
}

/** What reading `file` gives: the names as the table writes them, or the refusal. */
function reading(file) {
    try {
        return asTable(readOwnerNames(file));
    } catch (error) {
        return { refused: error.message };
    }
}

test('the palette is the program\'s 33 colours', () => {
    assert.equal(palette.length, 33);
    assert.equal(palette[8], 0x326598);
});

test('the shared table of names files: the names, or the refusal word for word; the file written, and read back', () => {
    const table = JSON.parse(readFileSync(new URL('shared/names_cases.json', import.meta.url), 'utf8'));
    for (const c of table.cases) {
        const text = c.text.join('\n');
        // As text, and as the bytes of the file.
        for (const file of [text, new TextEncoder().encode(text)]) {
            const read = reading(file);
            if (c.refused !== undefined) {
                assert.deepEqual(read, { refused: c.refused }, c.name);
                continue;
            }
            assert.deepEqual(read, c.names, c.name);
        }
        if (c.refused !== undefined)
            continue;
        const names = readOwnerNames(text);
        if (c.written)
            assert.equal(writeOwnerNames(names), c.written.join('\n'), `${c.name}: written`);
        assert.deepEqual(readOwnerNames(writeOwnerNames(names)), names, `${c.name}: what is written reads back`);
    }
});

test('a file\'s bytes that are no UTF-8 are refused at their line', () => {
    const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) => (typeof part === 'string' ? [...new TextEncoder().encode(part)] : part)));
    const head = '{"senki": "names", "version": 1,\n "owners": {\n';
    for (const name of [[0x61, 0xff], [0xed, 0xa0, 0x80], [0x5c, 0xed]])
        assert.deepEqual(reading(bytes(head, '"3": {"name": "', name, '"}}}')), { refused: '3 行目: JSON として読めません' }, `${name}`);
});

test('a name and a colour chosen on the page keep the rules of the file', () => {
    const names = noOwnerNames();
    names.owners.set(3, { name: '北方連合', colour: 0x123456 });
    assert.equal(namingProblem(names, 21, { name: 'Northland', colour: 0x3a6ea5 }), null);
    assert.equal(namingProblem(names, 3, { name: '北方連合', colour: 0x654321 }), null, 'its own colour changed');
    assert.equal(namingProblem(names, 8, { name: '', colour: 0x326598 }), null, 'its palette colour');
    assert.equal(namingProblem(names, 21, { name: '', colour: 0x123456 }),
        '所有者 21 の色 #123456 は所有者 3 がすでに地図で使っています');
    assert.equal(namingProblem(names, 3, { name: '', colour: 0xc0c0c0 }), null, 'code 3 gave its colour up');
    for (const name of ['a'.repeat(41), 'North\u202eland'])
        assert.equal(namingProblem(names, 21, { name, colour: null }),
            '所有者 21 の名前は 1〜40 文字の、改行などを含まない文字列にしてください');
    assert.equal(namingProblem(names, 40, { name: 'N', colour: 0x010101 }), '所有者 40 は地図に色を持たないため、色は付けられません');
    assert.equal(namingProblem(names, 5, { name: 'N', colour: 0x010101 }), '所有者 5 の色 #010101 は地図の境界線の色です');
    assert.equal(names.owners.get(21), undefined, 'nothing is changed');
});

test('the name field holds forty characters as the file counts them, cut where they were put, never inside a pair', () => {
    const e = '😀';
    const cases = [
        ['forty emoji, eighty UTF-16 units', e.repeat(40), 80, e.repeat(40), 80],
        ['one more typed at the end', e.repeat(41), 82, e.repeat(40), 80],
        ['two letters typed after the first', `${e}ab${e.repeat(39)}`, 4, e.repeat(40), 2],
        ['a letter, an emoji and a letter pasted over the limit', `${e}a${e}b${e.repeat(38)}`, 6, `${e}a${e.repeat(38)}`, 3],
        ['text before the cursor beyond the limit: cut at the end', `ab${e.repeat(40)}`, 0, `ab${e.repeat(38)}`, 0],
    ];
    for (const [name, text, cursor, held, heldCursor] of cases)
        assert.deepEqual(nameWithin(text, cursor), { text: held, cursor: heldCursor }, name);
});

test('a names file of tens of thousands of keys is refused at the first wrong one by its line', () => {
    const keys = Array.from({ length: 41_664 }, (_, code) => `"${code}": {"name": "N"}`);
    const file = `{"senki": "names", "version": 1, "owners": {\n${keys.join(',\n')}}}`;
    assert.deepEqual(reading(file), { refused: '258 行目: "256" は所有者の番号 (0〜255) ではありません' });
});

test('the look of an owner: its name, the code where there is room, its colour; and the values\' names', () => {
    const names = readOwnerNames('{"senki": "names", "version": 1, "owners": {"3": {"colour": "#123456"}, '
        + '"21": {"name": "北方連合", "colour": "#3a6ea5"}}, "values": ["工業力"]}');
    assert.deepEqual([ownerName(names, 21), ownerName(names, 3), ownerName(names, 7)], ['北方連合 (21)', '所有者 3', '所有者 7']);
    assert.deepEqual([shortOwnerName(names, 21), shortOwnerName(names, 3)], ['北方連合', '所有者 3']);
    assert.deepEqual([ownerColour(names, 21, palette), ownerColour(names, 3, palette), ownerColour(names, 8, palette),
        ownerColour(names, 33, palette)], [0x3a6ea5, 0x123456, 0x326598, null]);
    assert.deepEqual([valueName(names, 0), valueName(names, 1), valueName(names, 2)], ['工業力', '値 2', '値 3']);
    const colours = paletteWith(names, palette);
    assert.deepEqual([colours[3], colours[21], colours[4], colours.length], [0x123456, 0x3a6ea5, palette[4], 33]);
});

// Each text is filled in one pass: what a name holds is never read as a place for another value.
test('a name holding %N is shown as it is written', () => {
    const cases = [['50%1', 21, '50%1 (21)'], ['%2%1', 7, '%2%1 (7)'], ['100%', 9, '100% (9)']];
    for (const [name, owner, shown] of cases) {
        const names = noOwnerNames();
        names.owners.set(owner, { name, colour: null });
        assert.equal(ownerName(names, owner), shown, name);
    }
});

test('a names file larger than the program reads is refused before it is read; one at the limit is read', () => {
    const file = '{"senki": "names", "version": 1}';
    const padded = (size) => new TextEncoder().encode(file + ' '.repeat(size - file.length));
    assert.deepEqual(reading(padded(1_000_001)), { refused: '名前ファイルが大きすぎます (1000000 バイトまで)' });
    assert.deepEqual(reading(padded(1_000_000)), { owners: {}, values: [] });
});

test('the names a war page carries, as the program writes them, and back', () => {
    const names = readOwnerNames('{"senki": "names", "version": 1, "owners": {"100": {"name": "Neutral"}, '
        + '"21": {"colour": "#3A6EA5", "name": "Nor\\"th"}, "8": {"colour": "#abcdef"}}, "values": ["工業力"]}');
    // JsonWriter (Compact) in warPageData: owners by code, name before colour.
    assert.equal(JSON.stringify(namesPageData(names)),
        '{"owners":{"8":{"colour":"#abcdef"},"21":{"name":"Nor\\"th","colour":"#3a6ea5"},"100":{"name":"Neutral"}},"values":["工業力"]}');
    assert.deepEqual(ownerNamesOfPageData(namesPageData(names)), names);
    assert.equal(namesPageData(noOwnerNames()), undefined, 'nothing named, no block');
    assert.deepEqual(ownerNamesOfPageData(undefined), noOwnerNames());
    assert.throws(() => ownerNamesOfPageData({ owners: { 3: { colour: 'red' } } }), { message: '1 行目: 所有者 3 の色 red は #rrggbb の形ではありません' });
    assert.throws(() => ownerNamesOfPageData({ owners: { 3: { name: 'North\u202eland' } } }),
        { message: '1 行目: 所有者 3 の名前は 1〜40 文字の、改行などを含まない文字列にしてください' });
});
