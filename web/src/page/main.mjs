// The page: opens a player's save (or the war it carries), shows it, and
// offers the comparison and the exports; `window.senki` scripts the same.

import assets from 'senki:assets';
import coreBytes from 'senki:core';
import workerSource from 'senki:export-worker';
import template from '../../senki.html';
import { parseRecord, recordDateText, recordFileText } from '../calendar.mjs';
import { warEventsJson } from '../chronicle.mjs';
import { caughtHalfWritten, coreModule, startCore } from '../core.mjs';
import { ownerNamesOfPageData } from '../core_names.mjs';
import { kFormatMetas } from '../exports/meta.mjs';
import { format, uiFacts } from '../facts.mjs';
import { givenText } from '../given_value.mjs';
import { pngOf } from '../exports/png.mjs';
import { Painter, scaledSharp } from '../core_painter.mjs';
import { SaveRefusal, readSave } from '../save_reader.mjs';
import { warOfPageData } from '../war_page_data.mjs';
import { ChroniclePanel } from './chronicle_panel.mjs';
import { ComparisonPanel } from './comparison_panel.mjs';
import { element, elementOf, showNotice } from './dom.mjs';
import { ExportBridge } from './export_bridge.mjs';
import { ExportPanel, runningText } from './export_panel.mjs';
import { chooseFile, saveBlob } from './file_saving.mjs';
import { wireGoToDate } from './go_to_date.mjs';
import { LegendPanel } from './legend_panel.mjs';
import { MapView } from './map_view.mjs';
import { NamesController } from './names_controller.mjs';
import { wireNavigationKeys } from './navigation_keys.mjs';
import { Opener } from './opener.mjs';
import { Player } from './player.mjs';
import { ProvinceTip } from './province_tip.mjs';
import { RecordAddress } from './record_address.mjs';
import { keepLastSave, lastSave, recall, remember } from './save_memory.mjs';
import { saveKey } from './save_key.mjs';
import { Timeline } from './timeline.mjs';
import { ValueChart } from './value_chart.mjs';
import { Viewer } from './viewer.mjs';
import { showWarTitle, wireWarHeader } from './war_header.mjs';
import { wireFrontLinesToggle } from './front_lines_toggle.mjs';

/**
 * @import { War } from '../war.mjs'
 * @import { FileDestination } from './export_bridge.mjs'
 */

// The base map's pixels, as the PNG holds them: it carries no colour
// profile or gamma, and nothing is converted on the way.
/** @param {string} base64 */
async function baseMapPixels(base64) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context)
        throw new Error('the browser gives the page no canvas to draw the map in');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: bitmap.width, height: bitmap.height, rgba: data };
}

// What the page's HTML export needs to write this page again.
function pageParts() {
    return {
        template,
        policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.getAttribute('content') ?? '',
        style: document.querySelector('style')?.textContent ?? '',
        script: document.querySelector('script[type="module"]')?.textContent ?? '',
    };
}

// Every rule of the history below runs in the core.
await startCore(coreBytes);

const kRememberAfter = 400; // milliseconds of quiet before what is shown is kept for the save

class Page {
    /**
     * @param {{ width: number, height: number, rgba: Uint8ClampedArray }} base the base map's pixels
     * @param {Painter} painter
     */
    constructor(base, painter) {
        this.painter = painter;
        this.exportWorker = new ExportBridge(workerSource, {
            base, pieces: assets.pieces, palette: assets.palette, letters: assets.letters,
            pageParts: pageParts(), core: coreModule(),
        });
        this.viewer = new Viewer(painter, (war) => this.exportWorker.findEvents(war));
        this.mapView = new MapView(this.viewer, assets.letters);
        this.player = new Player(this.viewer);
        this.address = new RecordAddress(this.viewer);
        new Timeline(this.viewer);
        new ProvinceTip(this.viewer, this.mapView);
        this.names = new NamesController(this.viewer, () => this.name);
        new LegendPanel(this.viewer, (owner) => void this.names.nameOwner(owner));
        new ValueChart(this.viewer);
        new ChroniclePanel(this.viewer);
        wireFrontLinesToggle(this.viewer);
        new ComparisonPanel(this.viewer, () => this.saveComparison());
        wireNavigationKeys(this.viewer, this.player, this.mapView);
        wireWarHeader(this.viewer);
        wireGoToDate(this.viewer);
        this.opener = new Opener((file, how) => this.openFromPage(file, how), (handle) => void keepLastSave(handle));
        this.name = 'senki';
        /** @type {string | null} the file name of the save shown, null for a war that came otherwise */
        this.fileName = null;
        /** @type {string | null} what the page remembers the save shown by */
        this.key = null;
        this.rememberTimer = 0;
        /** @type {number | null} the record last shown that 「前回の続き」 offers, kept until another is shown */
        this.offeredRecord = null;
        this.exports = new ExportPanel({
            exportFile: (options, signal, progress, destination) => this.exportFile(options, signal, progress, destination),
            war: () => this.viewer.war,
            changes: () => this.viewer.changes,
            name: () => this.name,
            letters: assets.letters,
            changed: () => this.rememberSoon(),
        });
        this.viewer.addEventListener('record', () => {
            this.exports.recordShown(this.viewer.record);
            this.offeredRecord = null;
            this.rememberSoon();
        });
        this.mapView.addEventListener('zoom', () => this.rememberSoon());
        element('map-frame').addEventListener('scroll', () => this.rememberSoon(), { passive: true });
        this.player.speeds.addEventListener('change', () => this.rememberSoon());
        this.exportWorker.abilities.then(({ unavailable, scales, shares }) => {
            this.exports.markUnavailable(unavailable);
            this.exports.takeAbilities({ scales, shares });
        }, (/** @type {Error} */ error) => {
            this.exports.markUnavailable(Object.fromEntries(kFormatMetas.map(({ format }) => [format, error.message])));
        });
    }

    /**
     * Shows `war`, named `title` in the header, from `record` (the address's
     * record, or its first when there is none), at `zoom` (the largest
     * whole zoom that fits by default).
     * @param {War} war
     * @param {string} title
     * @param {{ record?: number, zoom?: import('./map_view.mjs').ZoomChoice }} how
     */
    showWar(war, title, { record, zoom = 'auto' } = {}) {
        this.player.stop();
        element('welcome').hidden = true;
        element('viewer').hidden = false;
        element('panels').hidden = false;
        this.mapView.setZoom(zoom);
        this.viewer.showWar(war, record ?? this.address.take(war).record ?? war.first);
        this.exports.takeWar(war);
        showWarTitle(title);
    }

    // Keeps what is shown of the save, once the player has paused a moment.
    rememberSoon() {
        clearTimeout(this.rememberTimer);
        if (this.key)
            this.rememberTimer = window.setTimeout(() => this.rememberNow(), kRememberAfter);
    }

    rememberNow() {
        clearTimeout(this.rememberTimer);
        if (!this.key || !this.viewer.war)
            return;
        const { choice, zoom } = this.mapView;
        remember(this.key, {
            record: this.offeredRecord ?? this.viewer.record,
            zoom: choice === 'fit' ? 'fit' : choice === 'auto' ? undefined : zoom,
            view: this.mapView.view,
            speed: Number(this.player.speeds.value),
            exports: this.exports.settings(),
        });
    }

    /**
     * Shows the war of the save `fileName` as it was left: its zoom, the map
     * where it was, the speed and the export's choices; the record the
     * address names, or else its first with the record last shown offered.
     * @param {War} war
     * @param {string} fileName
     * @param {string[]} notes said before the offer
     */
    showSave(war, fileName, notes) {
        this.rememberNow(); // the save shown before, as it was left
        this.key = null;
        const key = fileName ? saveKey(fileName, war) : null;
        const kept = key ? recall(key) : {};
        const address = this.address.take(war);
        if (address.problem)
            notes.push(address.problem);
        const zoom = kept.zoom === 'fit' || typeof kept.zoom === 'number' ? kept.zoom : 'auto';
        this.showWar(war, fileName, { record: address.record ?? war.first, zoom });
        if (kept.view)
            this.mapView.view = kept.view;
        if (typeof kept.speed === 'number' && uiFacts.kSpeeds.includes(kept.speed))
            this.player.speeds.value = String(kept.speed);
        if (kept.exports)
            this.exports.restore(kept.exports);
        this.key = key;
        const last = kept.record;
        const offer = address.record === null && typeof last === 'number' && last > war.first && last <= war.last;
        // Kept as the record last shown until the player shows another.
        this.offeredRecord = offer ? last : null;
        const said = notes.join(' ');
        if (offer) {
            showNotice(`${said ? `${said} ` : ''}前回は ${recordDateText(last)} を表示していました。`, address.problem !== null,
                { label: `前回の続き（${recordDateText(last)}）`, run: () => this.viewer.show(last) });
        } else {
            showNotice(said, address.problem !== null);
        }
        this.rememberSoon();
    }

    // Reads `file` and shows its war; throws a SaveRefusal (the war on screen
    // kept) when it cannot be shown. A reload keeps the history on screen
    // when the save is caught half written: its last record cut where the
    // history shown had none; a file of another name read again is another
    // save, and opened as such.
    /**
     * @param {Blob | File} file
     * @param {{ reload?: boolean, others?: number }} how
     */
    async openSave(file, { reload = false, others = 0 } = {}) {
        const { war } = await readSave(file);
        const name = file instanceof File ? file.name : '';
        /** @type {string[]} */
        const notes = [];
        if (reload && this.viewer.war && this.fileName !== null) {
            if (name === this.fileName) {
                if (caughtHalfWritten(war, this.viewer.war))
                    throw new SaveRefusal('half-written', uiFacts.kHalfWrittenMessage);
                this.rememberNow();
                this.key = saveKey(name, war);
                this.viewer.replaceWar(war);
                showNotice(format(uiFacts.kReloadedMessage, recordDateText(war.last), war.count));
                return;
            }
            notes.push(`「${name}」は「${this.fileName}」とは別のセーブのため、新しく開きました。`);
            void keepLastSave(null);
        }
        if (others > 0)
            notes.push(`開けるのは一度に一つです。「${name}」を開き、ほかの ${others} 個は開いていません。`);
        if (this.exports.running)
            notes.push(runningText(this.exports.running));
        this.fileName = name;
        this.name = name.replace(/\.[^.]*$/, '') || 'senki';
        this.names.takeSave(name, war);
        this.showSave(war, name, notes);
    }

    /**
     * The page's own way to open: every failure shown in the page, with the
     * file's name.
     * @param {File | null} file
     * @param {{ reload?: boolean, refusal?: string, others?: number }} how
     */
    async openFromPage(file, { reload = false, refusal, others = 0 } = {}) {
        if (refusal || !file) {
            showNotice(refusal ?? '', true);
            return false;
        }
        // A names file dropped or chosen is taken as one; the save shown stays.
        if (/\.json$/i.test(file.name)) {
            await this.names.openFile(file);
            return false;
        }
        try {
            await this.openSave(file, { reload, others });
            return true;
        } catch (error) {
            const refused = error instanceof SaveRefusal ? error : null;
            let reason = refused?.message ?? `読み込めませんでした: ${/** @type {Error} */ (error).message}`;
            if (refused?.kind === 'no-history')
                reason = `「${file.name}」は開けません: ${reason}`;
            showNotice(reload && refused?.kind !== 'half-written' ? `${uiFacts.kHalfWrittenMessage} (${reason})` : reason,
                true);
            return false;
        }
    }

    // Saves the comparison's picture, at the zoom shown (whole pixels), as a
    // PNG named by its dates, and says so beside the comparison.
    async saveComparison() {
        const { comparison } = this.viewer;
        if (!comparison)
            return;
        const name = `${this.name}-${recordFileText(comparison.from)}-${recordFileText(comparison.to)}.png`;
        const chosen = await chooseFile({ description: 'PNG', mime: 'image/png', extension: 'png' }, name)
            .catch(() => undefined);
        if (chosen === undefined)
            return; // the player closed the picker
        const { width, height } = this.painter;
        const zoom = Math.max(1, Math.round(this.mapView.zoom));
        // The map on screen, out of the module's memory: the PNG is made while the core runs on.
        const shown = scaledSharp(this.painter.picture(), width, height, zoom).slice();
        const blob = await pngOf(shown, width * zoom, height * zoom);
        const { text } = await saveBlob(blob, name, chosen);
        const result = element('compare-result');
        result.textContent = text;
        result.hidden = false;
    }

    /**
     * @param {Record<string, unknown>} options
     * @param {AbortSignal | null} signal
     * @param {(done: number) => void} progress
     * @param {FileDestination | null} destination
     */
    async exportFile(options, signal, progress, destination = null) {
        const war = this.viewer.war;
        if (!war)
            throw new Error('書き出す戦記がありません');
        const defaults = options.format === 'png' ? { from: this.viewer.record } : {};
        const { names, events } = this.viewer;
        return this.exportWorker.exportWar(war, { ...defaults, ...options }, { names, events }, signal, progress,
            destination);
    }

    // The scripting interface, as the README describes it.
    api() {
        return {
            open: async (/** @type {unknown} */ blob) => {
                try {
                    if (!(blob instanceof Blob))
                        throw new Error(`開くのはファイル（Blob）です（${givenText(blob)}）`);
                    await this.openSave(blob);
                    await this.viewer.eventsFound;
                } catch (error) {
                    showNotice(/** @type {Error} */ (error).message, true);
                    throw error;
                }
                this.opener.forget();
            },
            show: (/** @type {unknown} */ record) => {
                const war = this.viewer.war;
                if (!war)
                    throw new Error('開いている戦記がありません');
                if (typeof record === 'string')
                    this.viewer.show(parseRecord(record, war.last));
                else if (typeof record === 'number' && Number.isInteger(record))
                    this.viewer.show(record);
                else
                    throw new Error(`記録は番号（整数）か 1940/03/上旬 のような日付で指定してください（${givenText(record)}）`);
                return this.viewer.record;
            },
            estimate: (/** @type {unknown} */ options) => {
                const war = this.viewer.war;
                if (!war)
                    throw new Error('開いている戦記がありません');
                if (typeof options !== 'object' || options === null)
                    throw new Error(`書き出しの設定はオブジェクトで指定してください（${givenText(options)}）`);
                return this.exports.estimate(/** @type {Record<string, unknown>} */ (options));
            },
            exportFile: async (/** @type {unknown} */ options) => {
                if (typeof options !== 'object' || options === null)
                    throw new Error(`書き出しの設定はオブジェクトで指定してください（${givenText(options)}）`);
                const { signal, onProgress, ...rest } = /** @type {Record<string, unknown>} */ (options);
                if (signal !== undefined && !(signal instanceof AbortSignal))
                    throw new Error(`signal は AbortSignal で指定してください（${givenText(signal)}）`);
                if (onProgress !== undefined && typeof onProgress !== 'function')
                    throw new Error(`onProgress は関数で指定してください（${givenText(onProgress)}）`);
                const progress = /** @type {((done: number) => void) | undefined} */ (onProgress);
                return this.exportFile(rest, signal ?? null, progress ?? (() => {}));
            },
            // The war's events, as `senki-export chronicle --json` prints them.
            chronicle: () => {
                if (!this.viewer.war)
                    throw new Error('開いている戦記がありません');
                return warEventsJson(this.viewer.events, this.viewer.names);
            },
            // The names in force; given a names file's object or Blob, a promise of them once they are in force.
            names: (/** @type {unknown[]} */ ...book) => (book.length === 0 ? this.names.current()
                : this.names.setFromScript(book[0]).then(() => this.names.current())),
        };
    }
}

async function start() {
    try {
        const base = await baseMapPixels(assets.baseMap);
        const page = new Page(base, new Painter(base, assets.pieces, assets.palette));
        window.senki = page.api();
        const data = element('war-data').textContent?.trim();
        if (data) {
            const { war, zoom, names } = warOfPageData(data);
            page.names.takePage(ownerNamesOfPageData(names));
            const address = page.address.take(war);
            page.showWar(war, element('title').textContent ?? '', { record: address.record ?? war.first, zoom });
            showNotice(address.problem ?? '', address.problem !== null);
        } else {
            element('welcome').hidden = false;
            await offerLastSave(page);
        }
        document.body.classList.add('ready'); // the page is up: a test waits for this
    } catch (error) {
        showNotice(`このページを表示できませんでした: ${/** @type {Error} */ (error).message}`, true);
    }
}

// The save opened last, where the browser kept its handle: opened again at
// once when the browser still lets the page read it, else offered with a
// button, whose click lets the browser ask the player.
/** @param {Page} page */
async function offerLastSave(page) {
    const handle = await lastSave().catch(() => null);
    if (!handle || page.viewer.war)
        return;
    const state = await handle.queryPermission?.({ mode: 'read' }).catch(() => 'prompt') ?? 'prompt';
    if (state === 'granted' && await page.opener.reopen(handle))
        return;
    const button = elementOf('reopen', HTMLButtonElement);
    button.textContent = `前回のセーブ「${handle.name}」を開く`;
    button.hidden = false;
    button.onclick = async () => {
        const asked = await handle.requestPermission?.({ mode: 'read' }).catch(() => 'denied') ?? 'granted';
        if (asked !== 'granted') {
            showNotice(`「${handle.name}」を読む許可がありません。「開く...」で選んでください`, true);
            return;
        }
        if (await page.opener.reopen(handle))
            button.hidden = true;
    };
}

void start();
