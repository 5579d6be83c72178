// Reads a save file as the program's loader does, by the loader's own rules
// in the core: the two counts of the fixed part, then only the history area
// behind it, each with Blob.slice, so that a save of any size opens as fast
// as a small one. The file carries no signature: any file longer than its
// fixed part holds a history.

import { openWar, saveLayout } from './core.mjs';
import { historyFacts } from './facts.mjs';

const { kCountsEnd, kMaxRecords } = historyFacts;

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

// The layout and the war of `file` (a Blob; a File gives its name to the
// messages), the war in the core's memory. Throws a SaveRefusal for a file
// without history, a history too large to use, or a file that cannot be read.
/** @param {Blob | File} file */
export async function readSave(file) {
    const name = file instanceof File ? file.name : 'セーブデータ';
    const layout = saveLayout(await bytesOf(file.slice(0, kCountsEnd), name), file.size);
    if (layout.refusal === 'no-history')
        throw new SaveRefusal('no-history', historyFacts.kNoHistoryMessage);
    if (layout.refusal === 'too-large')
        throw new SaveRefusal('too-large',
            `「${name}」の記録は多すぎて扱えません（${layout.records} 件、最大 ${kMaxRecords} 件）`);
    const historyArea = await bytesOf(file.slice(layout.historyOffset, file.size), name);
    const war = historyArea.length === layout.historyLength ? openWar(historyArea) : null;
    if (!war)
        throw new SaveRefusal('unreadable', `「${name}」を読み込めません（読んでいる間にファイルが変わりました）`);
    return { layout, war };
}
