// The page: opens a player's save (or the war it carries), shows it, and
// offers the comparison and the exports; `window.senki` scripts the same.

import assets from 'senki:assets';
import workerSource from 'senki:export-worker';
import template from '../../senki.html';
import { parseRecord, recordDateText } from '../calendar.mjs';
import { warEventsJson } from '../chronicle.mjs';
import { kFormatMetas } from '../exports/meta.mjs';
import { format, uiFacts } from '../facts.mjs';
import { givenText } from '../given_value.mjs';
import { pngOf } from '../exports/png.mjs';
import { Painter, scaledSharp } from '../painter.mjs';
import { SaveRefusal, readSave } from '../save_reader.mjs';
import { warOfHistory } from '../war.mjs';
import { warOfPageData } from '../war_page_data.mjs';
import { ownerNamesOfPageData } from '../names.mjs';
import { ChroniclePanel } from './chronicle_panel.mjs';
import { ComparisonPanel } from './comparison_panel.mjs';
import { element, showNotice } from './dom.mjs';
import { ExportBridge } from './export_bridge.mjs';
import { ExportPanel } from './export_panel.mjs';
import { LegendPanel } from './legend_panel.mjs';
import { MapView } from './map_view.mjs';
import { NamesController } from './names_controller.mjs';
import { wireNavigationKeys } from './navigation_keys.mjs';
import { Opener } from './opener.mjs';
import { Player } from './player.mjs';
import { ProvinceTip } from './province_tip.mjs';
import { RecordAddress } from './record_address.mjs';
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

class Page {
    /**
     * @param {{ width: number, height: number, rgba: Uint8ClampedArray }} base the base map's pixels
     * @param {Painter} painter
     */
    constructor(base, painter) {
        this.painter = painter;
        this.exportWorker = new ExportBridge(workerSource, {
            base, pieces: assets.pieces, palette: assets.palette, border: assets.border, letters: assets.letters,
            pageParts: pageParts(),
        });
        this.viewer = new Viewer(painter);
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
        wireNavigationKeys(this.viewer, this.player);
        wireWarHeader(this.viewer);
        this.opener = new Opener((file, how) => this.openFromPage(file, how));
        this.name = 'senki';
        this.exports = new ExportPanel({
            exportFile: (options, signal, progress, destination) => this.exportFile(options, signal, progress, destination),
            war: () => this.viewer.war,
            name: () => this.name,
        });
        this.viewer.addEventListener('record', () => this.exports.recordShown(this.viewer.record));
        this.exportWorker.abilities.then(({ unavailable, scales }) => {
            this.exports.markUnavailable(unavailable);
            this.exports.takeScales(scales);
        }, (/** @type {Error} */ error) => {
            this.exports.markUnavailable(Object.fromEntries(kFormatMetas.map(({ format }) => [format, error.message])));
        });
    }

    /**
     * Shows `war`, named `title` in the header, from `record` (the address's
     * record, or its first when there is none), at `zoom`.
     * @param {War} war
     * @param {string} title
     * @param {{ record?: number, zoom?: number }} how
     */
    showWar(war, title, { record, zoom = this.mapView.zoom } = {}) {
        this.player.stop();
        element('welcome').hidden = true;
        element('viewer').hidden = false;
        element('panels').hidden = false;
        this.mapView.setZoom(zoom);
        this.viewer.showWar(war, record ?? this.address.wanted() ?? war.first);
        this.exports.takeWar(war);
        showWarTitle(title);
    }

    // Reads `file` and shows its war; throws a SaveRefusal (the war on screen
    // kept) when it cannot be shown. A reload keeps the history on screen
    // when the save is caught half written: its last record cut where the
    // history shown had none.
    /**
     * @param {Blob | File} file
     * @param {boolean} reload
     */
    async openSave(file, reload) {
        const { historyArea } = await readSave(file);
        const war = warOfHistory(historyArea);
        if (reload && this.viewer.war) {
            if (war.trailingBytes > 0 && this.viewer.war.trailingBytes === 0)
                throw new SaveRefusal('half-written', uiFacts.kHalfWrittenMessage);
            this.viewer.replaceWar(war);
            showNotice(format(uiFacts.kReloadedMessage, recordDateText(war.last), war.count));
            return;
        }
        const name = file instanceof File ? file.name : '';
        this.name = name.replace(/\.[^.]*$/, '') || 'senki';
        this.names.takeSave(name, war);
        this.showWar(war, name, { record: war.first });
        showNotice(this.exports.running ? `「${this.exports.running}」の書き出しは続いています` : '');
    }

    /**
     * The page's own way to open: every failure shown in the page.
     * @param {File | null} file
     * @param {{ reload?: boolean, refusal?: string }} how
     */
    async openFromPage(file, { reload = false, refusal } = {}) {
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
            await this.openSave(file, reload);
            return true;
        } catch (error) {
            const refused = error instanceof SaveRefusal ? error : null;
            const reason = refused?.message ?? `読み込めませんでした: ${/** @type {Error} */ (error).message}`;
            showNotice(reload && refused?.kind !== 'half-written' ? `${uiFacts.kHalfWrittenMessage} (${reason})` : reason,
                true);
            return false;
        }
    }

    // Offers the comparison's picture, at the zoom shown, as a PNG.
    async saveComparison() {
        const { comparison } = this.viewer;
        if (!comparison)
            return;
        const { width, height } = this.painter;
        const { pixels, zoom } = this.mapView;
        const blob = await pngOf(scaledSharp(pixels, width, height, zoom), width * zoom, height * zoom);
        this.exports.offer(blob, `${this.name}-${comparison.from}-${comparison.to}.png`);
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
                    await this.openSave(blob, false);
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
            // The names in force; given a names file's object or Blob, a promise of them once they are in force.
            chronicle: () => {
                if (!this.viewer.war)
                    throw new Error('開いている戦記がありません');
                return warEventsJson(this.viewer.events, this.viewer.names);
            },
            names: (/** @type {unknown[]} */ ...book) => (book.length === 0 ? this.names.current()
                : this.names.setFromScript(book[0]).then(() => this.names.current())),
        };
    }
}

async function start() {
    try {
        const base = await baseMapPixels(assets.baseMap);
        const page = new Page(base, new Painter(base, assets.pieces, assets.palette, assets.border));
        window.senki = page.api();
        const data = element('war-data').textContent?.trim();
        if (data) {
            const { war, zoom, names } = warOfPageData(data);
            page.names.takePage(ownerNamesOfPageData(names));
            page.showWar(war, element('title').textContent ?? '', { zoom });
        } else {
            element('welcome').hidden = false;
        }
        document.body.classList.add('ready'); // the page is up: a test waits for this
    } catch (error) {
        showNotice(`このページを表示できませんでした: ${/** @type {Error} */ (error).message}`, true);
    }
}

void start();
