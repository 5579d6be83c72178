// The player's names and colours of the powers in the page, as the window
// keeps them: read from a names file (chosen with "名前ファイル...", dropped
// on the page, or given by a script), chosen for one owner in the legend,
// saved as a names file with "名前ファイルを保存", and remembered for each
// save in the browser's storage, so that the same save opened again shows
// them. A file or a choice that breaks the rules is refused with the reason
// and changes nothing.

import { givenText } from '../given_value.mjs';
import { mapFacts } from '../facts.mjs';
import { namesTooLargeText, namingProblem, noOwnerNames, readOwnerNames, writeOwnerNames } from '../core_names.mjs';
import { ownerColour } from '../names.mjs';
import { element, inputElement, showNotice } from './dom.mjs';
import { askOwnerNaming } from './naming_dialog.mjs';
import { saveKey } from './save_key.mjs';

/**
 * @import { OwnerNames } from '../names.mjs'
 * @import { War } from '../war.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

const kStoragePrefix = 'senki.names.';

/**
 * The names that a names file's bytes give; throws with the program's reason.
 * @param {Blob} file
 */
async function namesOfFile(file) {
    if (file.size > mapFacts.kMaxNamesFileBytes)
        throw new Error(namesTooLargeText());
    return readOwnerNames(new Uint8Array(await file.arrayBuffer()));
}

/**
 * Why a script's names file object cannot be read as the file that JSON
 * writes of it, or null: JSON has no way to write NaN, Infinity, a bigint,
 * a function or a symbol (it would write null, or nothing), nor an object
 * that holds itself; each is named by where it is ("owners.3.name").
 * @param {unknown} value
 * @param {string[]} where the keys down to it
 * @param {Set<object>} around the objects that hold it
 * @returns {string | null}
 */
function unwritableProblem(value, where, around = new Set()) {
    const place = where.join('.');
    if (typeof value === 'number' ? !Number.isFinite(value) : ['bigint', 'function', 'symbol'].includes(typeof value))
        return `名前ファイルの形のオブジェクトには JSON で書ける値を指定してください（${place}: ${givenText(value)}）`;
    if (typeof value !== 'object' || value === null)
        return null;
    if (around.has(value))
        return `名前ファイルの形のオブジェクトが自分自身を含んでいます（${place}）`;
    around.add(value);
    for (const [key, item] of Object.entries(value)) {
        const why = unwritableProblem(item, [...where, key], around);
        if (why !== null)
            return why;
    }
    around.delete(value);
    return null;
}

export class NamesController {
    /**
     * @param {Viewer} viewer
     * @param {() => string} saveName the name of the save shown, for the names file saved
     */
    constructor(viewer, saveName) {
        this.viewer = viewer;
        this.saveName = saveName;
        /** @type {string | null} where the names of the save shown are remembered */
        this.storageKey = null;
        /** @type {OwnerNames | null} names given before any war is shown, for the save opened next */
        this.forNextSave = null;
        const input = inputElement('names-file');
        element('names-open').addEventListener('click', () => input.click());
        input.addEventListener('change', () => {
            const file = input.files?.[0];
            input.value = '';
            if (file)
                void this.openFile(file);
        });
        element('names-save').addEventListener('click', () => this.saveFile());
    }

    /** The palette that names files are checked against: the game's. */
    get palette() {
        return this.viewer.gamePalette;
    }

    /**
     * Shows the names remembered for the save `fileName` that holds `war`, or none.
     * @param {string} fileName
     * @param {War} war
     */
    takeSave(fileName, war) {
        this.storageKey = kStoragePrefix + saveKey(fileName, war);
        if (this.forNextSave) {
            this.take(this.forNextSave);
            this.forNextSave = null;
            return;
        }
        let names = noOwnerNames();
        try {
            const kept = localStorage.getItem(this.storageKey);
            if (kept !== null)
                names = readOwnerNames(new TextEncoder().encode(kept));
        } catch {
            // Storage the browser does not give this page, or names it no longer reads: none.
        }
        this.viewer.setNames(names);
    }

    /**
     * Shows the names that a war page carries; they are remembered nowhere.
     * @param {OwnerNames} names
     */
    takePage(names) {
        this.storageKey = null;
        this.viewer.setNames(names);
    }

    /**
     * Shows `names` and remembers them with the save shown.
     * @param {OwnerNames} names
     */
    take(names) {
        this.viewer.setNames(names);
        if (this.storageKey === null) {
            if (!this.viewer.war)
                this.forNextSave = names;
            return;
        }
        try {
            if (names.owners.size === 0 && names.values.length === 0)
                localStorage.removeItem(this.storageKey);
            else
                localStorage.setItem(this.storageKey, writeOwnerNames(names));
        } catch {
            // Shown all the same; the browser keeps nothing for this page.
        }
    }

    /**
     * Reads a names file the player gave and shows its names; the reason,
     * after the file's name, when it is refused.
     * @param {File} file
     */
    async openFile(file) {
        try {
            this.take(await namesOfFile(file));
            showNotice(`名前ファイル「${file.name}」を読み込みました${this.viewer.war ? '' : '。次に開くセーブで使います'}`);
        } catch (error) {
            showNotice(`${file.name}: ${/** @type {Error} */ (error).message}`, true);
        }
    }

    /**
     * The names of `book` (a names file's object, or a Blob of the file) in
     * force; rejects with the reason, nothing changed.
     * @param {unknown} book
     */
    async setFromScript(book) {
        if (book instanceof Blob) {
            this.take(await namesOfFile(book));
            return;
        }
        if (typeof book !== 'object' || book === null || Array.isArray(book))
            throw new Error(`名前は名前ファイルの形のオブジェクトか、名前ファイル（Blob）で指定してください（${givenText(book)}）`);
        const why = unwritableProblem(book, []);
        if (why !== null)
            throw new Error(why);
        this.take(readOwnerNames(new TextEncoder().encode(JSON.stringify(book))));
    }

    /** The names in force, in the names file's shape. */
    current() {
        return JSON.parse(writeOwnerNames(this.viewer.names));
    }

    // Offers the names in force as a names file.
    saveFile() {
        const blob = new Blob([writeOwnerNames(this.viewer.names)], { type: 'application/json' });
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = `${this.saveName()}-names.json`;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
    }

    /**
     * Asks for `owner`'s name and colour until the choice keeps the rules or
     * is cancelled; an owner given neither is named no more.
     * @param {number} owner
     */
    async nameOwner(owner) {
        const { names } = this.viewer;
        const current = names.owners.get(owner) ?? { name: '', colour: null };
        const gameColour = ownerColour(noOwnerNames(), owner, this.palette);
        const naming = await askOwnerNaming(owner, current, gameColour,
            (chosen) => namingProblem(names, owner, chosen));
        if (!naming)
            return;
        const owners = new Map(names.owners);
        if (naming.name === '' && naming.colour === null)
            owners.delete(owner);
        else
            owners.set(owner, naming);
        this.take({ owners, values: names.values });
    }
}
