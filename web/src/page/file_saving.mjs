// Where a file the page makes goes, at once and without a second click:
// into a file the player chooses where the browser lets a page write one
// (showSaveFilePicker, Chromium), else into the browser's downloads.

import { sizeText } from './dom.mjs';

/**
 * @typedef {{ handle: FileSystemFileHandle, writable: FileSystemWritableFileStream }} ChosenFile
 * @typedef {{ description: string, mime: string, extension: string }} FileKind
 */

/**
 * The file the player chooses for a file named `name` of `kind`, open for
 * writing; null where the browser offers no picker (the file then goes to
 * the downloads). Throws an AbortError when the player closes the picker.
 * Asked first, while the player's click still lets the page open a picker.
 * @param {FileKind} kind
 * @param {string} name
 * @returns {Promise<ChosenFile | null>}
 */
export async function chooseFile(kind, name) {
    if (typeof window.showSaveFilePicker !== 'function')
        return null;
    let handle;
    try {
        handle = await window.showSaveFilePicker({
            suggestedName: name, types: [{ description: kind.description, accept: { [kind.mime]: [`.${kind.extension}`] } }],
        });
    } catch (error) {
        if (/** @type {Error} */ (error).name === 'AbortError')
            throw error;
        return null; // a picker that cannot be shown here: the downloads
    }
    return { handle, writable: await handle.createWritable() };
}

/**
 * Saves `blob`: into `chosen` when the player chose a file, else as a
 * download named `name`. Says what became of it, with its size.
 * @param {Blob} blob
 * @param {string} name
 * @param {ChosenFile | null} chosen
 * @returns {Promise<{ text: string, again: (() => void) | null }>} what to tell, and a way to download it again
 */
export async function saveBlob(blob, name, chosen) {
    if (chosen) {
        await chosen.writable.write(blob);
        await chosen.writable.close();
        return { text: savedText(chosen.handle.name, blob.size), again: null };
    }
    download(blob, name);
    return { text: `${name} をダウンロードしました (${sizeText(blob.size)})`, again: () => download(blob, name) };
}

/**
 * @param {string} name
 * @param {number} bytes
 */
export function savedText(name, bytes) {
    return `${name} に保存しました (${sizeText(bytes)})`;
}

/**
 * Hands `blob` to the browser's downloads as `name`.
 * @param {Blob} blob
 * @param {string} name
 */
export function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // The download has taken the file by the time the page's next tasks run.
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
