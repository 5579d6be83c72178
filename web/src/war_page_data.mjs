// The war that a war page carries, as one JSON object, written by the
// program's `senki-export html` and by the page's own export to the same
// bytes:
//   chart      the three values of every record of the range
//   first      the first record of the range; last, the last
//   heldSince  for each province, the record from which its owner at `first`
//              has held it, looking back over the whole war
//   names      the player's names and colours of the owners and the values'
//              names, when there are any (core_names.mjs, namesPageData)
//   owners     base64 of the first record's owner codes, then for each later
//              record the number of provinces whose owner changed and a
//              (province, new owner) byte pair for each
//   zoom       the zoom the page opens at
// The keys stand in the order of their names, as the program writes them.

import { historyFacts } from './facts.mjs';
import { namesPageData } from './core_names.mjs';
import { War } from './war.mjs';

/** @import { OwnerNames, PageNames } from './core_names.mjs' */

const { kProvinceCount, kSeriesCount } = historyFacts;

/** @param {Uint8Array} bytes */
function base64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
}

/** @param {string} text */
function bytesOfBase64(text) {
    const binary = atob(text);
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

/**
 * The owner codes of records first..last of `war` in their stored form.
 * @param {War} war
 * @param {number} first
 * @param {number} last
 */
export function encodeOwnerChanges(war, first, last) {
    const bytes = [...war.ownersOf(first)];
    for (let r = first + 1; r <= last; ++r) {
        const before = war.ownersOf(r - 1), now = war.ownersOf(r);
        const changes = [];
        for (let p = 0; p < kProvinceCount; ++p)
            if (now[p] !== before[p])
                changes.push(p, now[p]);
        bytes.push(changes.length / 2, ...changes);
    }
    return Uint8Array.from(bytes);
}

/**
 * One Uint8Array of owner codes for `count` records from their stored form.
 * @param {Uint8Array} bytes
 * @param {number} count
 */
export function decodeOwnerChanges(bytes, count) {
    if (count < 1 || bytes.length < kProvinceCount)
        throw new Error('the history has no first record');
    const owners = new Uint8Array(count * kProvinceCount);
    owners.set(bytes.subarray(0, kProvinceCount));
    let at = kProvinceCount;
    for (let r = 1; r < count; ++r) {
        if (at >= bytes.length)
            throw new Error(`the history ends before record ${r}`);
        const changes = bytes[at++];
        if (at + 2 * changes > bytes.length)
            throw new Error(`the history ends inside record ${r}`);
        owners.copyWithin(r * kProvinceCount, (r - 1) * kProvinceCount, r * kProvinceCount);
        for (let i = 0; i < changes; ++i, at += 2) {
            if (bytes[at] >= kProvinceCount)
                throw new Error(`record ${r} names province ${bytes[at]}`);
            owners[r * kProvinceCount + bytes[at]] = bytes[at + 1];
        }
    }
    if (at !== bytes.length)
        throw new Error('the history has bytes after its last record');
    return owners;
}

/**
 * The data of a war page for records first..last of `war`, in `names`.
 * @param {War} war
 * @param {number} first
 * @param {number} last
 * @param {number} zoom
 * @param {OwnerNames} names
 */
export function warPageData(war, first, last, zoom, names) {
    const from = first - war.first, to = last - war.first + 1;
    // The data stands in a <script> element: a name holding "</script>" or
    // "<!--" must not end it, so every '<' (only ever in a string) is escaped.
    return JSON.stringify({
        chart: war.values.map((series) => [...series.subarray(from, to)]),
        first,
        heldSince: Array.from({ length: kProvinceCount }, (_, p) => war.heldSince(p, first)),
        last,
        names: namesPageData(names),
        owners: base64(encodeOwnerChanges(war, first, last)),
        zoom,
    }).replaceAll('<', '\\u003c');
}

// The war and the zoom of a war page's data; throws on data that does not
// hold together.
/** @param {string} text */
export function warOfPageData(text) {
    /** @type {{ first: number, last: number, chart: number[][], heldSince: number[], names?: PageNames, owners: string,
     *            zoom: number }} */
    const data = JSON.parse(text);
    const count = data.last - data.first + 1;
    if (!Number.isInteger(data.first) || data.first < 0 || !(count >= 1))
        throw new Error(`the page names records ${data.first} to ${data.last}`);
    if (!Array.isArray(data.chart) || data.chart.length !== kSeriesCount || data.chart.some((s) => s.length !== count))
        throw new Error('the chart does not hold a value of each record');
    if (!Array.isArray(data.heldSince) || data.heldSince.length !== kProvinceCount)
        throw new Error('the page does not say since when each province is held');
    const war = new War({
        first: data.first,
        owners: decodeOwnerChanges(bytesOfBase64(data.owners), count),
        values: data.chart.map((series) => Int32Array.from(series)),
        sinceAtFirst: Int32Array.from(data.heldSince),
    });
    return { war, zoom: data.zoom, names: data.names };
}
