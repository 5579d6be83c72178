// One war as the page replays it: the owner codes and the three chart values
// of records first..last, and since when each province has been held.

import { historyFacts } from './facts.mjs';

const { kOwnerOffset, kProvinceCount, kRecordSize, kSeriesCount, kSeriesOffset } = historyFacts;

export class War {
    /**
     * @param {object} records
     * @param {number} [records.first] the first record's number
     * @param {Uint8Array} records.owners kProvinceCount codes a record
     * @param {Int32Array[]} records.values one Int32Array a series
     * @param {Int32Array} [records.sinceAtFirst] for each province, the record from which its owner at `first` has held it
     * @param {number} [records.trailingBytes] the bytes of a cut record behind the last whole one in the save
     */
    constructor({ first = 0, owners, values, sinceAtFirst, trailingBytes = 0 }) {
        this.first = first;
        this.count = owners.length / kProvinceCount;
        this.owners = owners;
        this.values = values;
        this.sinceAtFirst = sinceAtFirst ?? new Int32Array(kProvinceCount).fill(first);
        this.trailingBytes = trailingBytes;
    }

    get last() {
        return this.first + this.count - 1;
    }

    /**
     * The owner codes of record `record` (first..last), a view into the war.
     * @param {number} record
     */
    ownersOf(record) {
        const i = record - this.first;
        return this.owners.subarray(i * kProvinceCount, (i + 1) * kProvinceCount);
    }

    /**
     * @param {number} series
     * @param {number} record
     */
    valueOf(series, record) {
        return this.values[series][record - this.first];
    }

    /**
     * The record from which the owner of `province` at `record` has held it.
     * @param {number} province
     * @param {number} record
     */
    heldSince(province, record) {
        const owner = this.owners[(record - this.first) * kProvinceCount + province];
        let i = record - this.first;
        while (i > 0 && this.owners[(i - 1) * kProvinceCount + province] === owner)
            --i;
        return i === 0 ? this.sinceAtFirst[province] : this.first + i;
    }

    /**
     * Records from..to of this war as a war of its own.
     * @param {number} from
     * @param {number} to
     */
    range(from, to) {
        const i = from - this.first, j = to - this.first + 1;
        const sinceAtFirst = Int32Array.from({ length: kProvinceCount }, (_, p) => this.heldSince(p, from));
        return new War({
            first: from,
            owners: this.owners.slice(i * kProvinceCount, j * kProvinceCount),
            values: this.values.map((series) => series.slice(i, j)),
            sinceAtFirst,
        });
    }
}

// The war of a save's history area (record 0 at its start), as the
// program's store decodes it: the values at 1, 5 and 9, the owners from 13.
/** @param {Uint8Array} historyArea */
export function warOfHistory(historyArea) {
    const count = Math.floor(historyArea.length / kRecordSize);
    const owners = new Uint8Array(count * kProvinceCount);
    const values = Array.from({ length: kSeriesCount }, () => new Int32Array(count));
    const view = new DataView(historyArea.buffer, historyArea.byteOffset, historyArea.byteLength);
    for (let r = 0; r < count; ++r) {
        const at = r * kRecordSize;
        owners.set(historyArea.subarray(at + kOwnerOffset, at + kRecordSize), r * kProvinceCount);
        for (let s = 0; s < kSeriesCount; ++s)
            values[s][r] = view.getInt32(at + kSeriesOffset + 4 * s, true);
    }
    return new War({ owners, values, trailingBytes: historyArea.length % kRecordSize });
}
