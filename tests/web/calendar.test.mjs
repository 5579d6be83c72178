// Dates as the window shows them, and a record as a player names it.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import * as calendar from '../../web/src/calendar.mjs';

test('dates and captions as the viewer shows them, and back', () => {
    const cases = [
        [0, '1939/09/下旬'], [1, '1939/10/上旬'], [6, '1939/12/下旬'], [7, '1940/01/上旬'],
        [42, '1941/06/下旬'], [(10000 - 1939) * 24 - 17, '10000/01/上旬'],
    ];
    for (const [index, text] of cases) {
        assert.equal(calendar.recordDateText(index), text, `record ${index}`);
        assert.equal(calendar.readRecordText(text, Infinity).record, index, text);
    }
    assert.equal(calendar.recordCaption(42), 'トルメリア 戦記 1941/06/下旬');
    // A file's name carries the date without slashes: the month's half as its first letter.
    assert.deepEqual([0, 1, 42, 10000].map(calendar.recordFileText), ['1939-09下', '1939-10上', '1941-06下', '2356-05下']);
});

// The table that the program's reader is held to as well.
test('records named as players name them, read as the program reads them', () => {
    const table = JSON.parse(readFileSync(new URL('shared/record_texts.json', import.meta.url), 'utf8'));
    // A text is a string, or a list of strings and runs joined.
    const textOf = (text) => (typeof text === 'string' ? text
        : text.map((part) => (typeof part === 'string' ? part : part.repeat.repeat(part.times))).join(''));
    for (const c of table.cases) {
        const text = textOf(c.text);
        const name = JSON.stringify(c.text);
        const start = performance.now();
        const read = calendar.readRecordText(text, table.last);
        assert.ok(performance.now() - start < 50, `${name} read at once`);
        assert.equal(read.reading, c.reading, name);
        if (c.record !== null)
            assert.equal(read.record, c.record, name);
    }
});

test('a record by its number or its date, within the war', () => {
    assert.equal(calendar.parseRecord('12', 40), 12);
    assert.equal(calendar.parseRecord(' 1940/03/上旬 ', 40), 11);
    assert.equal(calendar.parseRecord('1940/3', 40), 11);
    const refused = [['41', /記録 41 はありません（記録は 1939\/09\/下旬 から 1941\/05\/下旬 まで、0〜40）/],
        ['1941/06/上旬', /1941\/06\/上旬 の記録はありません/], ['1939/05', /1939\/05 は開戦より前です/],
        ['1940/13', /「1940\/13」は日付でも記録の番号でもありません（記録は/], ['-1', /記録 -1 はありません/],
        ['', /「」は日付でも/], ['1940/2/30', /「1940\/2\/30」は日付でも/],
        [`1940/03${' '.repeat(120000)}`, /「1940\/03 {57}…」は日付でも記録の番号でもありません（/]];
    for (const [text, reason] of refused)
        assert.throws(() => calendar.parseRecord(text, 40), reason, text.slice(0, 20));
});

test('the record of an address fragment, by number or by date', () => {
    const cases = [
        ['#record=3', 3], ['#record=0012', 12], ['#record=1940/03/上旬', 11], ['#record=1940/3', 11],
        ['#record=1940/03/%E4%B8%8A%E6%97%AC', 11], ['#record=', null], ['#record=-1', null],
        ['#record=3x', null], ['#record=%E4', null], ['#other=3', null], ['', null],
    ];
    for (const [hash, record] of cases)
        assert.equal(calendar.parseRecordFragment(hash), record, hash);
    assert.equal(calendar.parseRecordFragment(calendar.recordFragment(57)), 57);
});
