// Where saves come from: the "開く..." button (with the File System Access
// API where the browser has it, so that the save can be followed as the
// game writes it), the file input, a file dropped anywhere on the page, and
// the "再読み込み" button where the save cannot be followed. A browser gives
// a page a file only as it was when it was chosen, so there the button asks
// for the save again and takes it as the same save read anew.

import { nextDragDepth } from '../drag_depth.mjs';
import { element, inputElement } from './dom.mjs';

/**
 * @typedef {(file: File | null, how: { reload?: boolean, refusal?: string, others?: number }) => Promise<boolean>} OpenFile
 *     reads a File and shows it (`others`: the files given with it and left unopened); reports its own failures
 *     and says whether the war was shown
 */

const kFollowInterval = 1000; // milliseconds between two looks at a followed save

export class Opener {
    /**
     * @param {OpenFile} open
     * @param {(handle: FileSystemFileHandle | null) => void} opened a save was opened anew, with its handle where there is one
     */
    constructor(open, opened) {
        this.open = open;
        this.opened = opened;
        /** @type {FileSystemFileHandle | null} a save to follow */
        this.handle = null;
        /** @type {File | null} the File last shown */
        this.file = null;
        this.followTimer = 0;
        this.reloading = false; // the file input's next file is the save read anew
        this.wire();
    }

    wire() {
        const input = inputElement('file');
        element('open').addEventListener('click', () => void this.choose());
        input.addEventListener('change', () => {
            const file = input.files?.[0];
            const reload = this.reloading;
            this.reloading = false;
            input.value = '';
            if (file)
                void this.take(file, null, reload);
        });
        element('reload').addEventListener('click', () => this.reload());

        // The overlay follows a file dragged over the page; other drags are
        // not the page's.
        let depth = 0;
        /** @param {Parameters<typeof nextDragDepth>[1]} event */
        const follow = (event) => {
            depth = nextDragDepth(depth, event);
            element('drop').hidden = depth === 0;
        };
        const carriesFiles = (/** @type {DragEvent} */ event) => event.dataTransfer?.types.includes('Files') === true;
        document.addEventListener('dragenter', (event) => {
            if (!carriesFiles(event))
                return;
            event.preventDefault();
            follow('enter');
        });
        document.addEventListener('dragleave', (event) => {
            if (carriesFiles(event))
                follow('leave');
        });
        document.addEventListener('dragover', (event) => {
            if (carriesFiles(event))
                event.preventDefault();
        });
        document.addEventListener('dragend', () => follow('end'));
        document.addEventListener('keydown', (event) => {
            if (event.key === 'Escape' && depth > 0)
                follow('escape');
        });
        document.addEventListener('drop', (event) => {
            if (!carriesFiles(event))
                return;
            event.preventDefault();
            follow('drop');
            if (event.dataTransfer)
                void this.dropped(event.dataTransfer);
        });
    }

    async choose() {
        this.reloading = false;
        if (typeof window.showOpenFilePicker !== 'function') {
            inputElement('file').click();
            return;
        }
        let handle;
        try {
            [handle] = await window.showOpenFilePicker({
                types: [{ description: 'トルメリアのセーブ', accept: { 'application/octet-stream': ['.sav'] } }],
                excludeAcceptAllOption: false,
            });
        } catch (error) {
            if (/** @type {Error} */ (error).name !== 'AbortError')
                inputElement('file').click(); // a picker that cannot be shown here: the plain one
            return;
        }
        await this.take(await handle.getFile(), handle);
    }

    /** @param {DataTransfer} transfer */
    async dropped(transfer) {
        const items = [...transfer.items].filter((i) => i.kind === 'file');
        const [item] = items;
        const file = transfer.files[0];
        if (!item || !file)
            return;
        if (item.webkitGetAsEntry?.()?.isDirectory) {
            await this.open(null, { refusal: `「${file.name}」はフォルダです。セーブファイルをドロップしてください` });
            return;
        }
        // Chromium gives a dropped file's handle too, and so a save to follow.
        const handle = item.getAsFileSystemHandle ? await item.getAsFileSystemHandle().catch(() => null) : null;
        await this.take(file, isFileHandle(handle) ? handle : null, false, items.length - 1);
    }

    /**
     * Opens the save of `handle` again, as it is now.
     * @param {FileSystemFileHandle} handle
     */
    async reopen(handle) {
        let file;
        try {
            file = await handle.getFile();
        } catch (error) {
            await this.open(null, { refusal: `「${handle.name}」を読み込めません（${/** @type {Error} */ (error).message}）` });
            return false;
        }
        return this.take(file, handle);
    }

    /**
     * @param {File} file
     * @param {FileSystemFileHandle | null} handle
     * @param {number} others the files given with it, left unopened
     */
    async take(file, handle, reload = false, others = 0) {
        const shown = await this.open(file, { reload, others });
        if (shown) {
            this.file = file;
            this.setHandle(handle);
            if (!reload)
                this.opened(handle);
        }
        return shown;
    }

    /** @param {FileSystemFileHandle | null} handle */
    setHandle(handle) {
        clearTimeout(this.followTimer);
        this.handle = handle;
        element('reload').hidden = handle !== null || this.file === null;
        if (handle && this.file)
            this.follow(signatureOf(this.file));
    }

    // Looks at the followed save now and then; once the game has written it
    // and the writing has been quiet for one look, reads it again.
    /**
     * @param {string} shown the signature of the file shown
     * @param {string} seen the signature of the file at the look before
     */
    follow(shown, seen = shown) {
        this.followTimer = window.setTimeout(() => void this.look(shown, seen), kFollowInterval);
    }

    /**
     * @param {string} shown
     * @param {string} seen
     */
    async look(shown, seen) {
        const handle = this.handle;
        if (!handle)
            return;
        let file;
        try {
            file = await handle.getFile();
        } catch {
            file = null; // gone for a moment while the game replaces it
        }
        if (handle !== this.handle)
            return;
        const now = file ? signatureOf(file) : 'gone';
        if (file && now !== shown && now === seen) {
            await this.open(file, { reload: true });
            this.file = file;
            shown = now;
        }
        if (handle === this.handle)
            this.follow(shown, now);
    }

    reload() {
        if (!this.file)
            return;
        this.reloading = true;
        inputElement('file').click();
    }

    // A war that came with the page, or from the scripting interface, is
    // followed by nothing.
    forget() {
        this.file = null;
        this.setHandle(null);
    }
}

/**
 * @param {unknown} handle
 * @returns {handle is FileSystemFileHandle}
 */
function isFileHandle(handle) {
    return typeof FileSystemFileHandle === 'function' && handle instanceof FileSystemFileHandle;
}

/** @param {File} file */
function signatureOf(file) {
    return `${file.size}:${file.lastModified}`;
}
