// The page's exports as the window's share dialog offers them: format,
// range (by date or number), scale, frames per record, frame rate, the last
// record's hold, title, a size to fit an MP4 or WebM in, and the legend,
// captions and front lines (chapters are offered but cannot be chosen: the
// page's movie writer writes none); before it starts, the frame's size,
// the movie's length and its estimated size (the window's model); while it
// runs, a bar, the share done and the time left, with a cancel button. The
// file is saved at once, named by its dates: into the file the player
// chooses where the browser lets a page write one, else as a download. A
// format that this browser cannot make is named as such.

import { parseRecord, recordDateText, recordFileText } from '../calendar.mjs';
import { formatMeta, kFormatMetas } from '../exports/meta.mjs';
import { rasteriseTitle } from '../exports/title_letters.mjs';
import { exportFacts, format as formatText, uiFacts } from '../facts.mjs';
import { estimatedBytes } from '../core_encoders.mjs';
import { contentProblem, kNoChaptersText, movieRequest, totalFrames } from '../frames.mjs';
import { textShape } from '../letters.mjs';
import { element, elementOf, inputElement, showNotice } from './dom.mjs';
import { chooseFile, saveBlob, savedText } from './file_saving.mjs';

/**
 * @import { Abilities } from '../exports/formats.mjs'
 * @import { FormatMeta } from '../exports/meta.mjs'
 * @import { Letters } from '../letters.mjs'
 * @import { War } from '../war.mjs'
 * @import { FileDestination } from './export_bridge.mjs'
 * @typedef {(options: Record<string, unknown>, signal: AbortSignal, progress: (done: number) => void,
 *            destination: FileDestination | null) => Promise<Blob | null>} ExportFile
 * @typedef {{ width: number, height: number, seconds: number | null, bytes: number | null, records: number }} Estimate
 */

const kMapWidth = 560;
const kMapHeight = 375;
const kProgressInterval = 250; // milliseconds between two updates of the share done and the time left
const kTimeLeftAfter = 1500; // milliseconds of an export before its time left is told

// The choices that a movie to share may take, each a check box: the option
// it sets, and the formats that take it. The chapters' box stays disabled,
// with the reason beside it.
/** @type {[string, string, FormatMeta['format'][]][]} */
const kChoices = [
    ['export-legend', 'legend', ['gif', 'mp4', 'webm']],
    ['export-captions', 'captions', ['gif', 'mp4', 'webm']],
    ['export-chapters', 'chapters', ['mp4', 'webm']],
    ['export-front-lines', 'frontLines', ['png', 'gif', 'mp4', 'webm']],
];

// Which fields each format takes.
/** @type {string[]} */
const kMovie = ['export-from', 'export-to', 'export-scale', 'export-frames', 'export-fps', 'export-hold', 'export-title'];
/** @type {Record<FormatMeta['format'], string[]>} */
const kFields = {
    png: ['export-record', 'export-scale'],
    gif: kMovie,
    mp4: [...kMovie, 'export-max-size'],
    webm: [...kMovie, 'export-max-size'],
    html: ['export-from', 'export-to', 'export-scale', 'export-title'],
};
const kAllFields = ['export-record', ...kMovie, 'export-max-size'];
// The fields kept for the save between visits.
const kKeptFields = ['export-format', 'export-from', 'export-to', 'export-scale', 'export-frames', 'export-fps', 'export-hold',
    'export-title', 'export-max-size', ...kChoices.map(([id]) => id)];

/**
 * A size as the window's estimate names it: "約 480 KB", "約 1.2 MB".
 * @param {number} bytes
 */
export function aboutSizeText(bytes) {
    return bytes >= 1e6 ? formatText(uiFacts.kAboutMegabytesText, (bytes / 1e6).toFixed(1))
        : formatText(uiFacts.kAboutKilobytesText, Math.ceil(bytes / 1000));
}

/**
 * What is left of an export, as the page tells it: "約 40 秒", "約 3 分 10 秒".
 * @param {number} seconds
 */
export function timeLeftText(seconds) {
    if (seconds < 60)
        return `約 ${Math.max(1, Math.ceil(seconds))} 秒`;
    const whole = Math.round(seconds / 10) * 10;
    return `約 ${Math.floor(whole / 60)} 分${whole % 60 ? ` ${whole % 60} 秒` : ''}`;
}

/**
 * The name of the file of an export of the save named `stem`: its dates,
 * "demo-1940-05上-1941-06下.gif", or the record's for a picture.
 * @param {string} stem
 * @param {{ format: unknown, from: number, to?: number }} options
 */
export function exportFileName(stem, options) {
    const { extension } = formatMeta(options.format);
    const dates = options.to === undefined || options.to === options.from ? recordFileText(options.from)
        : `${recordFileText(options.from)}-${recordFileText(options.to)}`;
    return `${stem}-${dates}.${extension}`;
}

/**
 * What an export of `war` will make, before it is made: its frame's size,
 * the movie's length and the estimated size of its file (null where the
 * window's model tells none). Throws with the reason for options that the
 * export refuses.
 * @param {War} war
 * @param {ArrayLike<number>} changes for each record of the war, the provinces that look different from the record before
 * @param {Record<string, unknown>} options as window.senki.exportFile takes them
 * @param {number} maxScale
 * @param {readonly number[]} shares the size of this browser's movies of the format as a share of the
 *     program's, at ×1, ×2 and so on, the last for every larger scale; none where it is about the same
 * @returns {Estimate}
 */
export function estimateOf(war, changes, options, maxScale, shares = []) {
    const meta = formatMeta(options.format);
    const { format: _format, ...rest } = options;
    const request = movieRequest(war, meta.oneRecord ? { ...rest, to: rest.from } : rest, maxScale);
    const problem = contentProblem(meta.format, request);
    if (problem)
        throw new Error(problem);
    if (request.maxBytes > 0 && !meta.streams)
        throw new Error('サイズの上限を指定できるのは MP4 と WebM だけです');
    const records = request.to - request.from + 1;
    const width = (kMapWidth + (request.legend ? exportFacts.kMovieLegendWidth : 0)) * request.scale;
    const height = kMapHeight * request.scale;
    if (meta.format === 'png' || meta.format === 'html')
        return { width: kMapWidth * request.scale, height, seconds: null, bytes: null, records };
    const sized = { ...request, format: meta.format };
    const seconds = totalFrames(request) / request.fps;
    return {
        width,
        height: meta.format === 'gif' ? height : height + (height % 2), // the encoders' 4:2:0 pictures are of even height
        seconds,
        bytes: estimatedBytes(sized, changes, war.first, shares[request.scale - 1] ?? shares.at(-1) ?? 1),
        records,
    };
}

export class ExportPanel {
    /**
     * @param {object} page
     * @param {ExportFile} page.exportFile a Blob, or null once written into the destination
     * @param {() => War | null} page.war the war shown
     * @param {() => ArrayLike<number>} page.changes for each record of the war, the provinces whose look changed
     * @param {() => string} page.name the stem of the files' names
     * @param {Letters} page.letters the movies' letters, to measure a title
     * @param {() => void} page.changed the choices changed: called to keep them
     */
    constructor({ exportFile, war, changes, name, letters, changed }) {
        this.exportFile = exportFile;
        this.war = war;
        this.changes = changes;
        this.name = name;
        this.letters = letters;
        this.changed = changed;
        /** @type {AbortController | null} while an export runs */
        this.controller = null;
        /** @type {string | null} the name of the file it makes */
        this.running = null;
        /** @type {War | null} the war opened meanwhile */
        this.nextWar = null;
        /** @type {Record<string, string | boolean> | null} the choices kept for the save opened meanwhile */
        this.nextSettings = null;
        /** @type {Abilities['scales']} */
        this.scales = {};
        /** @type {Abilities['shares']} */
        this.shares = {};
        this.select = elementOf('export-format', HTMLSelectElement);
        this.result = element('export-result');
        const select = this.select;
        for (const meta of kFormatMetas) {
            const option = document.createElement('option');
            option.value = meta.format;
            option.textContent = meta.label;
            select.append(option);
        }
        for (const [id, text] of [['export-legend-text', uiFacts.kLegendOptionText],
            ['export-captions-text', uiFacts.kCaptionsOptionText], ['export-chapters-text', uiFacts.kChaptersOptionText],
            ['export-front-lines-text', uiFacts.kFrontLinesOptionText],
            ['export-max-size-label', uiFacts.kMaxSizeLabel], ['export-scale-hint', uiFacts.kSharpScaleHintText]])
            element(id).append(text);
        inputElement('export-max-size').placeholder = uiFacts.kNoMaxSizeText;
        const chapters = inputElement('export-chapters');
        chapters.disabled = true;
        chapters.checked = false;
        element('export-chapters-note').textContent = kNoChaptersText;
        select.addEventListener('change', () => {
            // A movie whose colour blurs the borders at ×1 starts at the scale that keeps them sharp.
            const scale = inputElement('export-scale');
            if (sharpScale(this.format()) > Number(scale.value))
                scale.value = String(Math.min(sharpScale(this.format()), Number(scale.max)));
            this.showFields();
        });
        setLimits('export-frames', exportFacts.kMaxFramesPerRecord, exportFacts.kDefaultFramesPerRecord);
        setLimits('export-fps', exportFacts.kMaxFrameRate, exportFacts.kDefaultFrameRate);
        setLimits('export-hold', exportFacts.kMaxHoldSeconds);
        const form = element('export');
        form.addEventListener('submit', (event) => {
            event.preventDefault();
            void this.start();
        });
        form.addEventListener('input', () => this.showEstimate());
        form.addEventListener('change', () => {
            this.showEstimate();
            this.changed();
        });
        element('export-cancel').addEventListener('click', () => this.controller?.abort());
        this.showFields();
    }

    /** @returns {FormatMeta['format']} */
    format() {
        return formatMeta(this.select.value).format;
    }

    /**
     * The largest scale of each format that this browser makes, and the
     * size of its movies as a share of the program's.
     * @param {Pick<Abilities, 'scales' | 'shares'>} abilities
     */
    takeAbilities({ scales, shares }) {
        this.scales = scales;
        this.shares = shares;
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
            this.nextSettings = null;
            return;
        }
        inputElement('export-from').value = recordDateText(war.first);
        inputElement('export-to').value = recordDateText(war.last);
        this.showEstimate();
    }

    /**
     * A PNG is of the record shown, unless another is being typed in.
     * @param {number} record
     */
    recordShown(record) {
        const field = inputElement('export-record');
        if (document.activeElement !== field) {
            field.value = recordDateText(record);
            if (this.format() === 'png')
                this.showEstimate();
        }
    }

    showFields() {
        const { format, maxScale } = formatMeta(this.select.value);
        for (const id of kAllFields) {
            const label = element(id).closest('label');
            if (label)
                label.hidden = !kFields[format].includes(id);
        }
        for (const [id, , formats] of kChoices) {
            const label = element(id).closest('label');
            if (label)
                label.hidden = !formats.includes(format);
        }
        element('export-chapters-note').hidden = !kChoices.some(([id, , formats]) => id === 'export-chapters' && formats.includes(format));
        const scale = inputElement('export-scale');
        const largest = this.scales[format] ?? maxScale;
        scale.max = String(largest);
        if (Number(scale.value) > largest)
            scale.value = String(largest);
        this.showEstimate();
    }

    /**
     * The export asked for, as window.senki.exportFile takes it; throws with
     * the reason for a record that the war does not hold. The legend,
     * captions, chapters and front lines are asked for only when chosen.
     * @param {War} war
     */
    options(war) {
        const format = this.format();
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
        if (fields.includes('export-max-size') && number('export-max-size') > 0)
            options.maxBytes = Math.round(number('export-max-size') * 1e6);
        for (const [id, option, formats] of kChoices) {
            const box = inputElement(id);
            if (formats.includes(format) && box.checked && !box.disabled)
                options[option] = true;
        }
        return options;
    }

    /**
     * What the export panel's choices will make.
     * @param {Record<string, unknown>} options
     * @returns {Estimate}
     */
    estimate(options) {
        const war = this.war();
        if (!war)
            throw new Error('書き出す戦記がありません');
        const meta = formatMeta(options.format);
        return estimateOf(war, this.changes(), options, this.scales[meta.format] ?? meta.maxScale,
            this.shares[meta.format]);
    }

    // Tells what the choices will make, or why they cannot be made; the
    // start button waits for choices that can.
    showEstimate() {
        const war = this.war();
        const text = element('export-estimate');
        const titleNote = element('export-title-note');
        const format = this.format();
        element('export-scale-hint').hidden = Number(inputElement('export-scale').value) >= sharpScale(format);
        titleNote.hidden = true;
        if (!war) {
            text.hidden = true;
            return;
        }
        text.hidden = false;
        try {
            const options = this.options(war);
            const { width, height, seconds, bytes, records } = this.estimate(options);
            const parts = [format === 'png' ? `${width} × ${height}` : `記録 ${options.from}〜${options.to}（${records} 件）`];
            if (seconds !== null && bytes !== null)
                parts.push(formatText(uiFacts.kMovieEstimateText, width, height, seconds.toFixed(1), aboutSizeText(bytes)));
            else if (format === 'html')
                parts.push(`拡大 ×${options.scale} で開くページ`);
            text.textContent = parts.join('\n');
            text.classList.remove('failure');
            elementOf('export-start', HTMLButtonElement).disabled = this.controller !== null;
            const cut = typeof options.title === 'string' && format !== 'html' ? this.titleCut(options.title, Number(options.from)) : 0;
            if (cut > 0) {
                titleNote.textContent = `題名が長いため、絵の右端で約 ${cut} ピクセル切れます`;
                titleNote.hidden = false;
            }
        } catch (error) {
            text.textContent = /** @type {Error} */ (error).message;
            text.classList.add('failure');
            elementOf('export-start', HTMLButtonElement).disabled = true;
        }
    }

    /**
     * How far the title, beside the date of `record`, reaches past the
     * map's right edge, in the map's pixels; 0 when it fits.
     * @param {string} title
     * @param {number} record
     */
    titleCut(title, record) {
        if (!title)
            return 0;
        const date = textShape(this.letters, recordDateText(record));
        const shape = textShape(this.letters, title) ?? rasteriseTitle(title);
        return Math.max(0, (date?.advance ?? 0) + this.letters.titleGap + shape.advance - kMapWidth);
    }

    /**
     * The choices, as they are kept for the save shown; none while the
     * fields are still an export's of another save that has none.
     * @returns {Record<string, string | boolean> | undefined}
     */
    settings() {
        if (this.nextWar)
            return this.nextSettings ?? undefined;
        /** @type {Record<string, string | boolean>} */
        const kept = {};
        for (const id of kKeptFields) {
            const field = element(id);
            kept[id] = field instanceof HTMLInputElement && field.type === 'checkbox' ? field.checked
                : /** @type {HTMLInputElement | HTMLSelectElement} */ (field).value;
        }
        return kept;
    }

    /**
     * Takes back the choices kept for the save; a range that the war no
     * longer holds, or a format this browser does not make, is left as it is.
     * @param {Record<string, string | boolean>} kept
     */
    restore(kept) {
        if (this.controller) {
            this.nextSettings = kept;  // once the export of another save is done
            return;
        }
        const war = this.war();
        for (const id of kKeptFields) {
            const value = kept[id];
            const field = document.getElementById(id);
            if (value === undefined || !field)
                continue;
            if (field instanceof HTMLInputElement && field.type === 'checkbox') {
                field.checked = value === true && !field.disabled;
            } else if (field === this.select) {
                const option = [...this.select.options].find((o) => o.value === value);
                if (option && !option.disabled)
                    this.select.value = String(value);
            } else if ((id === 'export-from' || id === 'export-to') && war) {
                try {
                    parseRecord(String(value), war.last);
                    /** @type {HTMLInputElement} */ (field).value = String(value);
                } catch {
                    // a range of a longer history: the whole war stays
                }
            } else if (field instanceof HTMLInputElement) {
                field.value = String(value);
            }
        }
        this.showFields();
    }

    async start() {
        const war = this.war();
        if (this.controller || !war)
            return;
        this.tell('');
        let options;
        try {
            options = this.options(war);
        } catch (error) {
            this.tell(/** @type {Error} */ (error).message, true);
            return;
        }
        // The file keeps the name of the save it is made from, whatever is
        // opened meanwhile.
        const name = exportFileName(this.name(), /** @type {{ format: string, from: number, to?: number }} */ (options));
        const meta = formatMeta(options.format);
        this.running = name;
        const progress = elementOf('export-progress', HTMLProgressElement);
        const progressText = element('export-progress-text');
        const startButton = elementOf('export-start', HTMLButtonElement);
        this.controller = new AbortController();
        const controller = this.controller;
        startButton.disabled = true;
        /** @type {import('./file_saving.mjs').ChosenFile | null} */
        let chosen;
        try {
            chosen = await chooseFile({ description: meta.label, mime: meta.mime, extension: meta.extension }, name);
        } catch {
            // The player closed the picker: nothing to make.
            this.controller = null;
            this.running = null;
            this.showEstimate();
            return;
        }
        window.addEventListener('beforeunload', warnBeforeLeaving);
        progress.value = 0;
        progress.hidden = false;
        progressText.textContent = '0 %';
        progressText.hidden = false;
        element('export-cancel').hidden = false;
        // The time left counts from the first picture made, not from the
        // wait for what the browser's encoders take.
        /** @type {number | null} */
        let started = null;
        let told = 0;
        const showProgress = (/** @type {number} */ done) => {
            progress.value = done;
            const now = performance.now();
            started ??= now;
            if (now - told < kProgressInterval && done < 1)
                return;
            told = now;
            const elapsed = now - started;
            const left = done > 0 && elapsed > kTimeLeftAfter ? `、残り ${timeLeftText(((elapsed / done) * (1 - done)) / 1000)}` : '';
            progressText.textContent = `${Math.floor(done * 100)} %${left}`;
        };
        // A movie that streams goes into the chosen file as it is made; one
        // to fit a size is made again until it fits, and saved once it does.
        const streams = chosen !== null && meta.streams === true && options.maxBytes === undefined;
        try {
            const blob = await this.exportFile(options, controller.signal, showProgress, streams ? chosen?.writable ?? null : null);
            if (streams && chosen) {
                await chosen.writable.close();
                this.tell(savedText(chosen.handle.name, (await chosen.handle.getFile()).size));
            } else if (blob) {
                const { text, again } = await saveBlob(blob, name, chosen);
                this.tell(text, false, again);
            }
        } catch (error) {
            await chosen?.writable.abort().catch(() => {}); // nothing of a file left half made
            const { name: kind, message } = /** @type {Error} */ (error);
            this.tell(kind === 'AbortError' ? uiFacts.kExportCancelledText : `書き出せませんでした: ${message}`, kind !== 'AbortError');
        } finally {
            window.removeEventListener('beforeunload', warnBeforeLeaving);
            this.controller = null;
            this.running = null;
            const { nextWar, nextSettings } = this;
            this.nextWar = null;
            this.nextSettings = null;
            if (nextWar)
                this.takeWar(nextWar);
            if (nextSettings)
                this.restore(nextSettings);
            progress.hidden = true;
            progressText.hidden = true;
            element('export-cancel').hidden = true;
            this.showEstimate();
        }
        // The notice that told of this export while another save was opened.
        if (element('notice').textContent?.startsWith(runningText(name)))
            showNotice('');
    }

    /**
     * Says what became of the last export, in the panel: `again` offers a
     * download once more, should the browser have held it back.
     * @param {string} text
     * @param {boolean} failure
     * @param {(() => void) | null} again
     */
    tell(text, failure = false, again = null) {
        const result = this.result;
        result.replaceChildren(text);
        result.classList.toggle('failure', failure);
        if (again) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = 'link';
            button.textContent = 'もう一度保存';
            button.addEventListener('click', again);
            result.append(' ', button);
        }
        result.hidden = !text;
    }
}

/**
 * What the page says of an export under way while another save is opened.
 * @param {string} name the file's
 */
export function runningText(name) {
    return `「${name}」の書き出しは続いています。`;
}

/** @param {FormatMeta['format']} format */
function sharpScale(format) {
    return format === 'mp4' || format === 'webm' ? 2 : 1;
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
