// The rules of the history that the page shares with the program, run from
// the program's own C++ built to WebAssembly (core/): where a save holds its
// history and whether it is one to open, its war, the calendar and the
// records as players name them. The module is compiled once and started in
// each thread before any of these is called: startCore on the page's thread
// (browsers compile and start a module of more than 4 KB there only
// asynchronously), startCoreNow in a worker, given the page's compiled
// module, and in Node.

import { historyFacts } from './facts.mjs';
import { War } from './war.mjs';

const { kProvinceCount, kRecordSize, kSeriesCount } = historyFacts;

/**
 * The functions of core/core_exports.cpp; a number named `at` is an address
 * in the module's memory.
 * @typedef {object} CoreExports
 * @property {WebAssembly.Memory} memory
 * @property {() => void} _initialize
 * @property {(length: number) => number} buffer
 * @property {(at: number) => void} release
 * @property {(index: number) => number} record_date_text
 * @property {(index: number) => number} record_caption
 * @property {(at: number, length: number, last: number) => number} read_record_text
 * @property {() => number} record_answer
 * @property {(at: number, length: number, fileLength: number) => number} save_layout
 * @property {() => number} layout_answer
 * @property {(rereadBytes: number, shownBytes: number) => number} caught_half_written
 * @property {(length: number) => number} history_area
 * @property {() => number} open_war
 * @property {(war: number) => number} war_records
 * @property {(war: number) => number} war_owners
 * @property {(war: number) => number} war_values
 * @property {(war: number) => number} war_trailing_bytes
 * @property {(war: number) => void} close_war
 */

/**
 * How a record is named: its number, or a date as the window shows it or as
 * players write it.
 * @typedef {{ reading: 'record' | 'not-a-record' | 'before-the-war' | 'past-the-history',
 *             record: number | null, byNumber: boolean }} RecordReading
 * @typedef {{ historyOffset: number, historyLength: number, records: number, trailingBytes: number,
 *             refusal: 'no-history' | 'too-large' | null }} SaveLayout
 */

// RecordText::Reading and the module's SaveReading, in their order.
const kReadings = /** @type {const} */ (['record', 'not-a-record', 'before-the-war', 'past-the-history']);
const kRefusals = /** @type {const} */ ([null, 'no-history', 'too-large']);
// wasi-libc's stdio names a few system calls that the core never makes; each answers ENOSYS.
const kNoSuchCall = 52;
const kInt32Max = 2 ** 31 - 1;

/** @type {WebAssembly.Module | null} */
let compiled = null;
/** @type {CoreExports | null} */
let running = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();
// A war's memory goes back to the module once the page holds the war no more.
const wars = new FinalizationRegistry((/** @type {number} */ war) => core().close_war(war));

/**
 * Starts the core on the page's thread from its bytes or its compiled module.
 * @param {BufferSource | WebAssembly.Module} source
 */
export async function startCore(source) {
    const module = source instanceof WebAssembly.Module ? source : await WebAssembly.compile(source);
    started(module, /** @type {CoreExports} */ (/** @type {unknown} */ (
        (await WebAssembly.instantiate(module, importsOf(module))).exports)));
}

/**
 * Starts the core at once, where a browser allows it (in a worker) and in Node.
 * @param {BufferSource | WebAssembly.Module} source
 */
export function startCoreNow(source) {
    const module = source instanceof WebAssembly.Module ? source : new WebAssembly.Module(source);
    started(module, /** @type {CoreExports} */ (/** @type {unknown} */ (
        new WebAssembly.Instance(module, importsOf(module)).exports)));
}

/** The compiled module, for a worker to start its own core with. */
export function coreModule() {
    if (!compiled)
        throw new Error('the core was not started');
    return compiled;
}

/**
 * @param {WebAssembly.Module} module
 * @param {CoreExports} exports
 */
function started(module, exports) {
    exports._initialize();
    compiled = module;
    running = exports;
}

/** @param {WebAssembly.Module} module */
function importsOf(module) {
    /** @type {Record<string, () => number>} */
    const wasi = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
        if (from !== 'wasi_snapshot_preview1' || kind !== 'function')
            throw new Error(`the core asks for ${from}.${name}, which the page does not give`);
        wasi[name] = () => kNoSuchCall;
    }
    return { wasi_snapshot_preview1: wasi };
}

/** The started module's functions, for the bindings of other areas (core_<area>.mjs). */
export function core() {
    if (!running)
        throw new Error('the core was not started');
    return running;
}

/** @param {number} at a NUL-terminated UTF-8 text of the module's */
export function textAt(at) {
    const bytes = new Uint8Array(core().memory.buffer, at);
    return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
}

/** @param {number} index */
function checkedRecord(index) {
    if (!Number.isSafeInteger(index) || index < 0)
        throw new RangeError(`${index} is no record's number`);
    return index;
}

/**
 * The date of record `index`, such as "1939/09/下旬".
 * @param {number} index
 */
export function recordDateText(index) {
    return textAt(core().record_date_text(checkedRecord(index)));
}

/**
 * The window's caption while record `index` is shown: "トルメリア 戦記 1939/09/下旬".
 * @param {number} index
 */
export function recordCaption(index) {
    return textAt(core().record_caption(checkedRecord(index)));
}

/**
 * What `text` names for a history of records 0 to `last` (Infinity for any).
 * @param {string} text
 * @param {number} last
 * @returns {RecordReading}
 */
export function readRecordText(text, last) {
    const bytes = encoder.encode(text);
    const at = core().buffer(Math.max(bytes.length, 1));
    try {
        new Uint8Array(core().memory.buffer, at, bytes.length).set(bytes);
        const reading = kReadings[core().read_record_text(at, bytes.length, Math.min(last, kInt32Max))];
        const answer = new DataView(core().memory.buffer, core().record_answer(), 12);
        return {
            reading,
            record: reading === 'not-a-record' ? null : answer.getFloat64(0, true),
            byNumber: answer.getInt32(8, true) !== 0,
        };
    } finally {
        core().release(at);
    }
}

/**
 * Where the history lies in a file of `fileLength` bytes whose first bytes
 * (kCountsEnd, or the whole file when it is shorter) are `head`, and why it
 * is not one to open: no whole record behind the fixed part, or more than
 * kMaxRecords.
 * @param {Uint8Array} head
 * @param {number} fileLength
 * @returns {SaveLayout}
 */
export function saveLayout(head, fileLength) {
    const at = core().buffer(Math.max(head.length, 1));
    try {
        new Uint8Array(core().memory.buffer, at, head.length).set(head);
        const refusal = kRefusals[core().save_layout(at, head.length, fileLength)];
        const answer = new Float64Array(core().memory.buffer, core().layout_answer(), 4);
        const [historyOffset, historyLength, records, trailingBytes] = answer;
        return { historyOffset, historyLength, records, trailingBytes, refusal };
    } finally {
        core().release(at);
    }
}

/**
 * Whether the war of a save read again was caught half written, where the
 * war shown was read whole: its last record cut where the shown war's were all whole.
 * @param {War} reread
 * @param {War} shown
 */
export function caughtHalfWritten(reread, shown) {
    /** @param {War} war */
    const historyBytes = (war) => war.count * kRecordSize + war.trailingBytes;
    return core().caught_half_written(historyBytes(reread), historyBytes(shown)) !== 0;
}

/**
 * The war of a save's history area (record 0 at its start), kept in the
 * module's memory: its owners and chart values are views of it. Null when
 * the area holds no whole record.
 * @param {Uint8Array} historyArea
 */
export function openWar(historyArea) {
    const at = core().history_area(historyArea.length); // may grow the memory: its buffer is taken after
    new Uint8Array(core().memory.buffer, at, historyArea.length).set(historyArea);
    const war = core().open_war();
    if (war === 0)
        return null;
    const count = core().war_records(war);
    /** @type {{ owners: Uint8Array, values: Int32Array[] }} */
    let views = { owners: new Uint8Array(0), values: [] };
    // Views of the memory's buffer are emptied when the memory grows: they
    // are taken again from the new one.
    const columns = () => {
        if (views.owners.length === 0) {
            const { buffer } = core().memory;
            const values = core().war_values(war);
            views = {
                owners: new Uint8Array(buffer, core().war_owners(war), count * kProvinceCount),
                values: Array.from({ length: kSeriesCount }, (_, s) => new Int32Array(buffer, values + 4 * s * count, count)),
            };
        }
        return views;
    };
    const opened = new War({ ...columns(), trailingBytes: core().war_trailing_bytes(war) }, columns);
    wars.register(opened, war);
    return opened;
}
