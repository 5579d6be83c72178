// @ts-check
// What the page remembers of a save (the record shown, the zoom, the
// names…) is kept in the browser's storage under the save's key: its file
// name and a hash of its first records, so that the same campaign saved
// again later finds its memories, and nothing of the save leaves the machine.

import { historyFacts } from '../facts.mjs';

const { kProvinceCount } = historyFacts;
const kRecordsHashed = 4;

/**
 * The key of the save named `fileName` holding `war`: "name#hash".
 * @param {string} fileName
 * @param {{ first: number, last: number, ownersOf(record: number): Uint8Array }} war
 */
export function saveKey(fileName, war) {
    // FNV-1a over the owner codes of the first records.
    let hash = 0x811c9dc5;
    const last = Math.min(war.last, war.first + kRecordsHashed - 1);
    for (let record = war.first; record <= last; ++record) {
        const owners = war.ownersOf(record);
        for (let province = 0; province < kProvinceCount; ++province)
            hash = Math.imul(hash ^ owners[province], 0x01000193) >>> 0;
    }
    return `${fileName}#${hash.toString(16).padStart(8, '0')}`;
}
