// One war as the page replays it: the owner codes and the three chart values
// of records first..last, and since when each province has been held. A
// save's war is opened by the core (core.mjs); a war page's comes from its
// data, and a range of either is a war of its own.

import { historyFacts } from './facts.mjs';

const { kProvinceCount } = historyFacts;

export class War {
    /** @type {() => { owners: Uint8Array, values: Int32Array[] }} */
    #columns;

    /**
     * @param {object} records
     * @param {number} [records.first] the first record's number
     * @param {Uint8Array} records.owners kProvinceCount codes a record
     * @param {Int32Array[]} records.values one Int32Array a series
     * @param {Int32Array} [records.sinceAtFirst] for each province, the record from which its owner at `first` has held it
     * @param {number} [records.trailingBytes] the bytes of a cut record behind the last whole one in the save
     * @param {() => { owners: Uint8Array, values: Int32Array[] }} [columns] the owners and values as they are now,
     *     for a war whose records are views of memory that may move (core.mjs)
     */
    constructor({ first = 0, owners, values, sinceAtFirst, trailingBytes = 0 }, columns = () => ({ owners, values })) {
        this.first = first;
        this.count = owners.length / kProvinceCount;
        this.#columns = columns;
        this.sinceAtFirst = sinceAtFirst ?? new Int32Array(kProvinceCount).fill(first);
        this.trailingBytes = trailingBytes;
    }

    /** The owner codes of every record, kProvinceCount a record. */
    get owners() {
        return this.#columns().owners;
    }

    /** The chart values, one Int32Array a series. */
    get values() {
        return this.#columns().values;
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
        const { owners } = this;
        const owner = owners[(record - this.first) * kProvinceCount + province];
        let i = record - this.first;
        while (i > 0 && owners[(i - 1) * kProvinceCount + province] === owner)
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
