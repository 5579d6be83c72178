// The page's exports as the window's share dialog offers them: format,
// range, scale, frames per record, frame rate, the last record's hold and
// title; a progress bar with a cancel button; the file offered as a download
// with its size. A format that this browser cannot make is named as such.

import { parseRecord, recordDateText } from '../calendar.mjs';
import { formatMeta, kFormatMetas } from '../exports/meta.mjs';
import { exportFacts } from '../facts.mjs';
import { element, inputElement, showNotice, sizeText } from './dom.mjs';

// Which fields each format takes.
const kMovie = ['export-from', 'export-to', 'export-scale', 'export-frames', 'export-fps', 'export-hold', 'export-title'];
const kFields = {
    png: ['export-record', 'export-scale'],
    gif: kMovie,
    mp4: kMovie,
    webm: kMovie,
    html: ['export-from', 'export-to', 'export-scale', 'export-title'],
};
const kAllFields = ['export-record', ...kMovie];

export class ExportPanel {
    // `exportFile(options, signal, progress, destination)` → Blob (null once
    // written into `destination`); `war()` the war shown;
    // `record()` the record shown; `name()` the stem of the files' names.
    constructor({ exportFile, war, record, name }) {
        this.exportFile = exportFile;
        this.war = war;
        this.record = record;
        this.name = name;
        this.controller = null; // while an export runs
        this.running = null; // the name of the file it makes
        this.nextWar = null; // the war opened meanwhile
        this.url = null;
        this.scales = {};
        const select = element('export-format');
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
            this.start();
        });
        element('export-cancel').addEventListener('click', () => this.controller?.abort());
        this.showFields();
    }

    // The largest scale of each format that this browser makes: { format: scale }.
    takeScales(scales) {
        this.scales = scales;
        this.showFields();
    }

    // Marks the formats that this browser cannot make: { format: reason }.
    markUnavailable(reasons) {
        for (const option of element('export-format').options) {
            const reason = reasons[option.value];
            if (!reason)
                continue;
            option.disabled = true;
            option.textContent += '（このブラウザでは書き出せません）';
            option.title = reason;
        }
        const select = element('export-format');
        if (select.selectedOptions[0]?.disabled)
            select.value = [...select.options].find((o) => !o.disabled).value;
        this.showFields();
    }

    // A new war: the whole of it as the range. While an export runs, the
    // range stays the export's until it ends.
    takeWar(war) {
        if (this.controller) {
            this.nextWar = war;
            return;
        }
        element('export-from').value = recordDateText(war.first);
        element('export-to').value = recordDateText(war.last);
    }

    // A PNG is of the record shown, unless another is being typed in.
    recordShown(record) {
        const field = element('export-record');
        if (document.activeElement !== field)
            field.value = recordDateText(record);
    }

    showFields() {
        const format = element('export-format').value;
        for (const id of kAllFields)
            element(id).closest('label').hidden = !kFields[format].includes(id);
        const scale = element('export-scale');
        const largest = this.scales[format] ?? formatMeta(format).maxScale;
        scale.max = String(largest);
        if (Number(scale.value) > largest)
            scale.value = String(largest);
    }

    options() {
        const format = element('export-format').value;
        const war = this.war();
        const fields = kFields[format];
        const number = (id) => Number(element(id).value);
        const record = (id) => parseRecord(element(id).value, war.last);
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
            options.title = element('export-title').value;
        return options;
    }

    async start() {
        if (this.controller)
            return;
        this.withdraw();
        let options;
        try {
            options = this.options();
        } catch (error) {
            showNotice(error.message, true);
            return;
        }
        // The file keeps the name of the save it is made from, whatever is
        // opened meanwhile.
        const name = this.fileName(options);
        this.running = name;
        const progress = element('export-progress');
        this.controller = new AbortController();
        window.addEventListener('beforeunload', warnBeforeLeaving);
        progress.value = 0;
        progress.hidden = false;
        element('export-cancel').hidden = false;
        element('export-start').disabled = true;
        let file = null;
        try {
            file = await chosenFile(formatMeta(options.format), name);
            const blob = await this.exportFile(options, this.controller.signal, (done) => {
                progress.value = done;
            }, file?.writable ?? null);
            if (file) {
                await file.writable.close();
                this.saved(file.handle.name, (await file.handle.getFile()).size);
            } else {
                this.offer(blob, name);
            }
            showNotice('');
        } catch (error) {
            await file?.writable.abort().catch(() => {}); // nothing of a movie left half made
            showNotice(error.name === 'AbortError' ? '書き出しを中止しました' : `書き出せませんでした: ${error.message}`,
                error.name !== 'AbortError');
        } finally {
            window.removeEventListener('beforeunload', warnBeforeLeaving);
            this.controller = null;
            this.running = null;
            if (this.nextWar)
                this.takeWar(this.nextWar);
            this.nextWar = null;
            progress.hidden = true;
            element('export-cancel').hidden = true;
            element('export-start').disabled = false;
        }
    }

    fileName(options) {
        const { extension } = formatMeta(options.format);
        const range = options.to === undefined ? `${options.from}` : `${options.from}-${options.to}`;
        return `${this.name()}-${range}.${extension}`;
    }

    // Offers `blob` as a download named `name`, in place of the file offered
    // before.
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

    // Says where the movie was written.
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
async function chosenFile(meta, name) {
    if (!meta.streams || typeof window.showSaveFilePicker !== 'function')
        return null;
    let handle;
    try {
        handle = await window.showSaveFilePicker({
            suggestedName: name, types: [{ description: meta.label, accept: { [meta.mime]: [`.${meta.extension}`] } }],
        });
    } catch (error) {
        if (error.name === 'AbortError')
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
function warnBeforeLeaving(event) {
    event.preventDefault();
    event.returnValue = ''; // what Chromium's older versions look for
}
