// The page's exports as the window's share dialog offers them: format,
// range, scale, frames per record, frame rate, the last record's hold and
// title; a progress bar with a cancel button; the file offered as a download
// with its size. A format that this browser cannot make is named as such.

import { parseRecord, recordDateText } from '../calendar.mjs';
import { formatMeta, kFormatMetas } from '../exports/meta.mjs';
import { exportFacts } from '../facts.mjs';
import { element, elementOf, inputElement, showNotice, sizeText } from './dom.mjs';

/**
 * @import { Abilities } from '../exports/formats.mjs'
 * @import { FormatMeta } from '../exports/meta.mjs'
 * @import { War } from '../war.mjs'
 * @import { FileDestination } from './export_bridge.mjs'
 * @typedef {(options: Record<string, unknown>, signal: AbortSignal, progress: (done: number) => void,
 *            destination: FileDestination | null) => Promise<Blob | null>} ExportFile
 */

// Which fields each format takes.
/** @type {string[]} */
const kMovie = ['export-from', 'export-to', 'export-scale', 'export-frames', 'export-fps', 'export-hold', 'export-title'];
/** @type {Record<FormatMeta['format'], string[]>} */
const kFields = {
    png: ['export-record', 'export-scale'],
    gif: kMovie,
    mp4: kMovie,
    webm: kMovie,
    html: ['export-from', 'export-to', 'export-scale', 'export-title'],
};
const kAllFields = ['export-record', ...kMovie];

export class ExportPanel {
    /**
     * @param {object} page
     * @param {ExportFile} page.exportFile a Blob, or null once written into the destination
     * @param {() => War | null} page.war the war shown
     * @param {() => string} page.name the stem of the files' names
     */
    constructor({ exportFile, war, name }) {
        this.exportFile = exportFile;
        this.war = war;
        this.name = name;
        /** @type {AbortController | null} while an export runs */
        this.controller = null;
        /** @type {string | null} the name of the file it makes */
        this.running = null;
        /** @type {War | null} the war opened meanwhile */
        this.nextWar = null;
        /** @type {string | null} the address of the file offered */
        this.url = null;
        /** @type {Abilities['scales']} */
        this.scales = {};
        this.select = elementOf('export-format', HTMLSelectElement);
        const select = this.select;
        for (const meta of kFormatMetas) {
            const option = document.createElement('option');
            option.value = meta.format;
            option.textContent = meta.label;
            select.append(option);
        }
        select.addEventListener('change', () => this.showFields());
        setLimits('export-frames', exportFacts.kMaxFramesPerRecord, exportFacts.kDefaultFramesPerRecord);
        setLimits('export-fps', exportFacts.kMaxFrameRate, exportFacts.kDefaultFrameRate);
        setLimits('export-hold', exportFacts.kMaxHoldSeconds);
        element('export').addEventListener('submit', (event) => {
            event.preventDefault();
            void this.start();
        });
        element('export-cancel').addEventListener('click', () => this.controller?.abort());
        this.showFields();
    }

    /**
     * The largest scale of each format that this browser makes.
     * @param {Abilities['scales']} scales
     */
    takeScales(scales) {
        this.scales = scales;
        this.showFields();
    }

    /**
     * Marks the formats that this browser cannot make, with why.
     * @param {Abilities['unavailable']} reasons
     */
    markUnavailable(reasons) {
        const select = this.select;
        for (const option of select.options) {
            const reason = reasons[formatMeta(option.value).format];
            if (!reason)
                continue;
            option.disabled = true;
            option.textContent += '（このブラウザでは書き出せません）';
            option.title = reason;
        }
        if (select.selectedOptions[0]?.disabled)
            select.value = [...select.options].find((o) => !o.disabled)?.value ?? select.value;
        this.showFields();
    }

    // A new war: the whole of it as the range. While an export runs, the
    // range stays the export's until it ends.
    /** @param {War} war */
    takeWar(war) {
        if (this.controller) {
            this.nextWar = war;
            return;
        }
        inputElement('export-from').value = recordDateText(war.first);
        inputElement('export-to').value = recordDateText(war.last);
    }

    /**
     * A PNG is of the record shown, unless another is being typed in.
     * @param {number} record
     */
    recordShown(record) {
        const field = inputElement('export-record');
        if (document.activeElement !== field)
            field.value = recordDateText(record);
    }

    showFields() {
        const { format, maxScale } = formatMeta(this.select.value);
        for (const id of kAllFields) {
            const label = element(id).closest('label');
            if (label)
                label.hidden = !kFields[format].includes(id);
        }
        const scale = inputElement('export-scale');
        const largest = this.scales[format] ?? maxScale;
        scale.max = String(largest);
        if (Number(scale.value) > largest)
            scale.value = String(largest);
    }

    /**
     * The export asked for, as window.senki.exportFile takes it; throws with
     * the reason for a record that the war does not hold.
     * @param {War} war
     */
    options(war) {
        const { format } = formatMeta(this.select.value);
        const fields = kFields[format];
        const number = (/** @type {string} */ id) => Number(inputElement(id).value);
        const record = (/** @type {string} */ id) => parseRecord(inputElement(id).value, war.last);
        /** @type {Record<string, unknown>} */
        const options = { format };
        if (format === 'png') {
            options.from = record('export-record');
        } else {
            options.from = record('export-from');
            options.to = record('export-to');
        }
        options.scale = number('export-scale');
        if (fields.includes('export-frames')) {
            options.framesPerRecord = number('export-frames');
            options.fps = number('export-fps');
            options.holdSeconds = number('export-hold');
        }
        if (fields.includes('export-title'))
            options.title = inputElement('export-title').value;
        return options;
    }

    async start() {
        const war = this.war();
        if (this.controller || !war)
            return;
        this.withdraw();
        let options;
        try {
            options = this.options(war);
        } catch (error) {
            showNotice(/** @type {Error} */ (error).message, true);
            return;
        }
        // The file keeps the name of the save it is made from, whatever is
        // opened meanwhile.
        const name = this.fileName(options);
        this.running = name;
        const progress = elementOf('export-progress', HTMLProgressElement);
        const startButton = elementOf('export-start', HTMLButtonElement);
        this.controller = new AbortController();
        window.addEventListener('beforeunload', warnBeforeLeaving);
        progress.value = 0;
        progress.hidden = false;
        element('export-cancel').hidden = false;
        startButton.disabled = true;
        const controller = this.controller;
        /** @type {{ handle: FileSystemFileHandle, writable: FileSystemWritableFileStream } | null} */
        let file = null;
        try {
            file = await chosenFile(formatMeta(options.format), name);
            const blob = await this.exportFile(options, controller.signal, (done) => {
                progress.value = done;
            }, file?.writable ?? null);
            if (file) {
                await file.writable.close();
                this.saved(file.handle.name, (await file.handle.getFile()).size);
            } else if (blob) {
                this.offer(blob, name);
            }
            showNotice('');
        } catch (error) {
            await file?.writable.abort().catch(() => {}); // nothing of a movie left half made
            const { name: kind, message } = /** @type {Error} */ (error);
            showNotice(kind === 'AbortError' ? '書き出しを中止しました' : `書き出せませんでした: ${message}`,
                kind !== 'AbortError');
        } finally {
            window.removeEventListener('beforeunload', warnBeforeLeaving);
            this.controller = null;
            this.running = null;
            if (this.nextWar)
                this.takeWar(this.nextWar);
            this.nextWar = null;
            progress.hidden = true;
            element('export-cancel').hidden = true;
            startButton.disabled = false;
        }
    }

    /** @param {Record<string, unknown>} options */
    fileName(options) {
        const { extension } = formatMeta(options.format);
        const range = options.to === undefined ? `${options.from}` : `${options.from}-${options.to}`;
        return `${this.name()}-${range}.${extension}`;
    }

    // Offers `blob` as a download named `name`, in place of the file offered
    // before.
    /**
     * @param {Blob} blob
     * @param {string} name
     */
    offer(blob, name) {
        this.withdraw();
        this.url = URL.createObjectURL(blob);
        const link = document.createElement('a');
        link.href = this.url;
        link.download = name;
        link.textContent = `${name} を保存`;
        const result = element('export-result');
        result.replaceChildren(link, ` (${sizeText(blob.size)})`);
        result.hidden = false;
    }

    /**
     * Says where the movie was written.
     * @param {string} name
     * @param {number} bytes
     */
    saved(name, bytes) {
        const result = element('export-result');
        result.textContent = `${name} に保存しました (${sizeText(bytes)})`;
        result.hidden = false;
    }

    // Takes back the file offered, so that the browser can let it go.
    withdraw() {
        element('export-result').hidden = true;
        if (this.url)
            URL.revokeObjectURL(this.url);
        this.url = null;
    }
}

// Where a movie that streams is written as it is made: a file the player
// chooses, where the browser lets a page write one (Chromium): { handle,
// writable }. Null for a download offered once it is made. Throws an
// AbortError when the player closes the picker.
/**
 * @param {FormatMeta} meta
 * @param {string} name
 */
async function chosenFile(meta, name) {
    if (!meta.streams || typeof window.showSaveFilePicker !== 'function')
        return null;
    let handle;
    try {
        handle = await window.showSaveFilePicker({
            suggestedName: name, types: [{ description: meta.label, accept: { [meta.mime]: [`.${meta.extension}`] } }],
        });
    } catch (error) {
        if (/** @type {Error} */ (error).name === 'AbortError')
            throw error;
        return null; // a picker that cannot be shown here
    }
    return { handle, writable: await handle.createWritable() };
}

/**
 * Sets the largest value of the number field `id`, and its first value when given.
 * @param {string} id
 * @param {number} largest
 * @param {number} [first]
 */
function setLimits(id, largest, first) {
    const field = inputElement(id);
    field.max = String(largest);
    if (first !== undefined)
        field.value = String(first);
}

// Leaving or reloading the page ends a running export: the browser asks first.
/** @param {BeforeUnloadEvent} event */
function warnBeforeLeaving(event) {
    event.preventDefault();
    event.returnValue = ''; // what Chromium's older versions look for
}
