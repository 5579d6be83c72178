// The war told: the shared table of small wars and the events the program
// finds in them, told with the player's names; dates of events; a war that
// starts later than record 0; the chronicle of the war shown, and never of
// the war before; and the time of a long war's chronicle.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { eventDates, findWarEvents, warEventsJson } from '../../web/src/chronicle.mjs';
import { noOwnerNames, readOwnerNames } from '../../web/src/core_names.mjs';
import { historyFacts } from '../../web/src/facts.mjs';
import { Viewer } from '../../web/src/page/viewer.mjs';
import { ownerPalette as palette } from '../../web/src/province_tables.mjs';
import { War } from '../../web/src/war.mjs';

const { kProvinceCount } = historyFacts;

// The war of a case: record 0 from `start`, then one record per change.
function warOf({ start, changes }) {
    const owners = new Uint8Array((changes.length + 1) * kProvinceCount);
    const now = new Uint8Array(kProvinceCount).fill(start.all);
    for (const [province, owner] of Object.entries(start.provinces ?? {}))
        now[Number(province)] = owner;
    owners.set(now);
    changes.forEach((change, i) => {
        for (const [province, owner] of Object.entries(change))
            now[Number(province)] = owner;
        owners.set(now, (i + 1) * kProvinceCount);
    });
    return new War({ owners, values: [new Int32Array(changes.length + 1), new Int32Array(changes.length + 1), new Int32Array(changes.length + 1)] });
}

// The player's names of a case, through a names file as the program reads them.
function namesOf(c) {
    if (!c.names)
        return noOwnerNames();
    return readOwnerNames(JSON.stringify({ senki: 'names', version: 1, owners: c.names.owners }));
}

test('the shared table of wars: the events the program finds, told as it tells them', () => {
    const table = JSON.parse(readFileSync(new URL('shared/chronicle_cases.json', import.meta.url), 'utf8'));
    for (const c of table.cases) {
        const events = warEventsJson(findWarEvents(warOf(c)), namesOf(c));
        assert.deepStrictEqual(events, c.events, c.name);
        // The keys in the order the program prints them.
        assert.equal(JSON.stringify(events), JSON.stringify(c.events), `${c.name}: the order of the keys`);
    }
});

test('the dates of an event: one record, or the first and the last, the year left out in the same year', () => {
    const cases = [[0, 0, '1939/09/下旬'], [1, 3, '1939/10/上旬–11/上旬'], [5, 8, '1939/12/上旬–1940/01/下旬'],
        [12, 13, '1940/03/下旬–04/上旬']];
    for (const [from, to, dates] of cases)
        assert.equal(eventDates(from, to), dates, `${from}..${to}`);
});

test('a war that starts after record 0 names the records as the history does', () => {
    // Three quiet records, then the growth and the losses of the table's turning point.
    const quiet = [{}, {}, {}];
    const changes = [{ 40: 5 }, { 41: 5 }, { 42: 5 }, { 43: 5 }, { 40: 8 }, { 41: 8 }, { 42: 8 }, { 43: 8 }];
    const whole = warOf({ start: { all: 8, provinces: { 28: 5 } }, changes: [...quiet, ...changes] });
    const alone = warOf({ start: { all: 8, provinces: { 28: 5 } }, changes });
    const shifted = findWarEvents(alone).map((e) => ({ ...e, from: e.from + 3, to: e.to + 3 }));
    assert.deepEqual(findWarEvents(whole.range(3, whole.last)), shifted);
    assert.deepEqual(shifted.map((e) => [e.kind, e.from]), [['offensive', 4], ['peak', 7], ['turning-point', 7], ['offensive', 8]]);
});

test('the viewer lists the events of the war shown only: a late answer for the war before is dropped, a failure leaves none', async () => {
    const table = JSON.parse(readFileSync(new URL('shared/chronicle_cases.json', import.meta.url), 'utf8'));
    const [first, second] = table.cases.filter((c) => findWarEvents(warOf(c)).length > 0).map(warOf);
    /** @type {Map<War, { resolve: (events: object[]) => void, reject: (error: Error) => void }>} */
    const asked = new Map();
    const painter = { palette, provinces: [], setPalette() {} };
    const viewer = new Viewer(painter, (war) => new Promise((resolve, reject) => asked.set(war, { resolve, reject })));
    const told = [];
    viewer.addEventListener('events', () => told.push(viewer.events));

    viewer.showWar(first, 0);
    const firstFound = viewer.eventsFound;
    viewer.showWar(second, 0);
    assert.deepEqual(viewer.events, [], 'nothing listed while the events are found');
    asked.get(first).resolve(findWarEvents(first));
    asked.get(second).resolve(findWarEvents(second));
    await firstFound;
    await viewer.eventsFound;
    assert.deepEqual(told, [findWarEvents(second)], 'the first war\'s answer came after the second war was shown');

    viewer.showWar(first, 0);
    asked.get(first).reject(new RangeError('Maximum call stack size exceeded'));
    await viewer.eventsFound;
    assert.deepEqual(viewer.events, []);
    assert.equal(viewer.eventsFailure, 'Maximum call stack size exceeded');
});

test('the chronicle of a war of 1,000 records with changes spread over it', () => {
    let seed = 1;
    const random = (n) => {
        seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
        return (seed >>> 16) % n;
    };
    const changes = Array.from({ length: 999 }, () => {
        const change = {};
        for (let i = random(6); i > 0; --i)
            change[28 + random(78)] = 3 + random(12);
        return change;
    });
    const war = warOf({ start: { all: 8 }, changes });
    const events = warEventsJson(findWarEvents(war), noOwnerNames());
    assert.ok(events.length > 0);
});
