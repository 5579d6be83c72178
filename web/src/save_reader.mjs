// Reads a save file as the program's loader does: the two counts of the
// fixed part, then only the history area behind it, each with Blob.slice, so
// that a save of any size opens as fast as a small one. The file carries no
// signature: any file longer than its fixed part holds a history.

import { historyFacts } from './facts.mjs';

const { kRecordSize, kMaxRecords, kBlock544CountOffset, kBlock720CountOffset, kCountsEnd, kFixedPartBase } = historyFacts;

// Why a save is refused.
export class SaveRefusal extends Error {
    /**
     * @param {'no-history' | 'too-large' | 'unreadable' | 'half-written'} kind
     * @param {string} message
     */
    constructor(kind, message) {
        super(message);
        this.name = 'SaveRefusal';
        this.kind = kind;
    }
}

/**
 * Where the history area begins; a count of zero or less adds nothing.
 * @param {number} block544Count
 * @param {number} block720Count
 */
export function fixedPartLength(block544Count, block720Count) {
    return kFixedPartBase + 544 * Math.max(block544Count, 0) + 720 * Math.max(block720Count, 0);
}

// Where the history lies in a file of `fileLength` bytes whose first bytes
// are `head`: { fileLength, historyOffset, historyLength, records,
// trailingBytes }. A history area shorter than one record holds nothing to
// show and counts as none (historyLength 0).
/**
 * @param {Uint8Array} head
 * @param {number} fileLength
 */
export function saveLayout(head, fileLength) {
    const layout = { fileLength, historyOffset: 0, historyLength: 0, records: 0, trailingBytes: 0 };
    if (fileLength < kCountsEnd || head.length < kCountsEnd)
        return layout;
    const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
    const offset = fixedPartLength(view.getInt32(kBlock544CountOffset, true), view.getInt32(kBlock720CountOffset, true));
    if (fileLength - offset < kRecordSize)
        return layout;
    layout.historyOffset = offset;
    layout.historyLength = fileLength - offset;
    layout.records = Math.floor(layout.historyLength / kRecordSize);
    layout.trailingBytes = layout.historyLength % kRecordSize;
    return layout;
}

/**
 * @param {Blob} blob
 * @param {string} name
 */
async function bytesOf(blob, name) {
    try {
        return new Uint8Array(await blob.arrayBuffer());
    } catch (error) {
        // A folder, a file that went away or changed since it was chosen.
        const { message, name: kind } = /** @type {Error} */ (error);
        throw new SaveRefusal('unreadable', `「${name}」を読み込めません（${message || kind}）`);
    }
}

// The layout and the history area of `file` (a Blob; a File gives its name
// to the messages). Throws a SaveRefusal for a file without history, a
// history too large to use, or a file that cannot be read.
/** @param {Blob | File} file */
export async function readSave(file) {
    const name = file instanceof File ? file.name : 'セーブデータ';
    const layout = saveLayout(await bytesOf(file.slice(0, kCountsEnd), name), file.size);
    if (layout.historyLength === 0)
        throw new SaveRefusal('no-history', historyFacts.kNoHistoryMessage);
    if (layout.records > kMaxRecords)
        throw new SaveRefusal('too-large',
            `「${name}」の記録は多すぎて扱えません（${layout.records} 件、最大 ${kMaxRecords} 件）`);
    const historyArea = await bytesOf(file.slice(layout.historyOffset, layout.fileLength), name);
    if (historyArea.length !== layout.historyLength)
        throw new SaveRefusal('unreadable', `「${name}」を読み込めません（読んでいる間にファイルが変わりました）`);
    return { layout, historyArea };
}
