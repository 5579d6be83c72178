// The pictures of a movie of the war and their timing, as `senki-export
// movie` makes them: one picture a record, its map as the viewer paints it
// with the date in the corner and the title beside it, both outlined, every
// pixel a scale × scale square; each record lasts its frames at the frame
// rate, the last one held longer when asked. A movie to share may add the
// front lines, the events under way in words and the legend beside the map.

import { recordDateText } from './calendar.mjs';
import { codecFacts, exportFacts } from './facts.mjs';
import { givenText } from './given_value.mjs';
import { drawDateOverlayOutlined } from './letters.mjs';
import { captionsAt, drawCaptions } from './movie_captions.mjs';
import { drawMovieLegend } from './movie_legend.mjs';
import { scaledSharp } from './core_painter.mjs';

const {
    kMaxScale, kMaxFrameRate, kMaxFramesPerRecord, kMaxHoldSeconds, kDefaultFramesPerRecord, kDefaultFrameRate, kMinBitsPerSecond,
    kMovieLegendWidth,
} = exportFacts;
const { kMinGifDelay } = codecFacts;

/**
 * @import { WarEvent } from './chronicle.mjs'
 * @import { Letters, Shape } from './letters.mjs'
 * @import { OwnerNames } from './names.mjs'
 * @import { PageParts } from './page_file.mjs'
 * @import { Painter } from './core_painter.mjs'
 * @import { War } from './war.mjs'
 * @typedef {{ from: number, to: number, scale: number, framesPerRecord: number, fps: number, holdSeconds: number,
 *             title: string, maxBytes: number, legend: boolean, captions: boolean, chapters: boolean,
 *             frontLines: boolean }} MovieRequest maxBytes: an MP4 or WebM fits this many bytes; 0 for any size
 * @typedef {object} ExportContext what the exports draw with
 * @property {Painter} painter in the player's colours
 * @property {readonly number[]} palette the game's colours
 * @property {Letters} letters
 * @property {(text: string) => Shape} rasterise a title in the browser's letters
 * @property {PageParts} pageParts the page, to write it again with a war in it
 * @property {OwnerNames} names the player's names
 * @property {readonly WarEvent[]} events the war's events, found in the whole of it
 */

// The values of a request, each with the name a player knows it by.
/** @type {Record<keyof MovieRequest, string>} */
const kRequestNames = {
    from: '最初の記録', to: '最後の記録', scale: '拡大', framesPerRecord: '記録あたりのフレーム数', fps: 'フレームレート',
    holdSeconds: '最後の記録の延長', title: '題名', maxBytes: 'サイズの上限', legend: '凡例', captions: '字幕',
    chapters: 'チャプター', frontLines: '前線',
};
/** @type {Record<string, 'string' | 'boolean'>} the kinds of the values that are no number */
const kKinds = { title: 'string', legend: 'boolean', captions: 'boolean', chapters: 'boolean', frontLines: 'boolean' };
const kKindNames = { number: '数', string: '文字列', boolean: ' true か false ' };

/**
 * A request with its defaults filled in. Throws with the reason when a value
 * is of the wrong kind, `war` does not hold the range or a number is out of
 * its bounds.
 * @param {{ first: number, last: number }} war
 * @param {Record<string, unknown>} options as a script gives them
 * @param {number} maxScale
 * @returns {MovieRequest}
 */
export function movieRequest(war, options, maxScale = kMaxScale) {
    for (const key of Object.keys(options))
        if (!Object.hasOwn(kRequestNames, key))
            throw new Error(`「${key}」という設定はありません（${Object.keys(kRequestNames).join('、')}）`);
    for (const [key, name] of Object.entries(kRequestNames)) {
        const kind = kKinds[key] ?? 'number';
        if (options[key] !== undefined && typeof options[key] !== kind)
            throw new Error(`${name}は${kKindNames[kind]}で指定してください（${givenText(options[key])}）`);
    }
    // Each value is now of its kind, or not given.
    const given = /** @type {Partial<MovieRequest>} */ (options);
    const request = {
        from: given.from ?? war.first,
        to: given.to ?? war.last,
        scale: given.scale ?? 1,
        framesPerRecord: given.framesPerRecord ?? kDefaultFramesPerRecord,
        fps: given.fps ?? kDefaultFrameRate,
        holdSeconds: given.holdSeconds ?? 0,
        title: given.title ?? '',
        maxBytes: given.maxBytes ?? 0,
        legend: given.legend ?? false,
        captions: given.captions ?? false,
        chapters: given.chapters ?? false,
        frontLines: given.frontLines ?? false,
    };
    /**
     * @param {number} value
     * @param {number} low
     * @param {number} high
     */
    const whole = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
    if (!whole(request.from, war.first, war.last) || !whole(request.to, war.first, war.last))
        throw new Error(`記録 ${request.from}〜${request.to} はこの戦記にありません（${war.first}〜${war.last}）`);
    if (request.from > request.to)
        throw new Error('最初の記録が最後の記録より後にあります');
    if (!whole(request.scale, 1, maxScale))
        throw new Error(`拡大は 1〜${maxScale} です`);
    if (!whole(request.fps, 1, kMaxFrameRate))
        throw new Error(`フレームレートは 1〜${kMaxFrameRate} です`);
    if (!whole(request.framesPerRecord, 1, kMaxFramesPerRecord))
        throw new Error(`記録あたりのフレーム数は 1〜${kMaxFramesPerRecord} です`);
    if (!(request.holdSeconds >= 0 && request.holdSeconds <= kMaxHoldSeconds))
        throw new Error(`最後の記録の延長は 0〜${kMaxHoldSeconds} 秒です`);
    if (!(request.maxBytes >= 0 && request.maxBytes <= Number.MAX_SAFE_INTEGER))
        throw new Error(`サイズの上限は 0 以上のバイト数です（${request.maxBytes}）`);
    // Below this rate a movie of the map is not worth watching.
    const seconds = totalFrames(request) / request.fps;
    if (request.maxBytes > 0 && (request.maxBytes * 8) / seconds < kMinBitsPerSecond)
        throw new Error(`${Math.round(seconds)} 秒の動画は ${(request.maxBytes / 1e6).toFixed(1)} MB に収まりません` +
            `（毎秒 ${kMinBitsPerSecond / 1000} kbit を下回ります）`);
    return request;
}

// Why a movie of the page has no chapters, and where to get one that has.
export const kNoChaptersText = 'このページはチャプターを書き出せません（動画を書くライブラリが対応していません）。' +
    'チャプター付きの動画は senki-export movie --chapters で書き出してください';

/**
 * Why an export of `format` cannot show what `request` asks of it, or null:
 * a picture of one record and the war page show the map alone (a picture
 * may show its front lines), and only a movie has chapters, which this page
 * cannot write.
 * @param {string} format
 * @param {MovieRequest} request
 * @returns {string | null}
 */
export function contentProblem(format, request) {
    const movie = format === 'gif' || format === 'mp4' || format === 'webm';
    if (!movie && (request.legend || request.captions || (request.frontLines && format !== 'png')))
        return format === 'png' ? '凡例と字幕は動画と GIF に付けられます'
            : '戦記のページには凡例・字幕・前線を付けられません（ページの中で表示を切り替えられます）';
    if (request.chapters)
        return format === 'mp4' || format === 'webm' ? kNoChaptersText : 'チャプターは MP4 と WebM に付けられます';
    return null;
}

/** @param {MovieRequest} request */
export function recordCount(request) {
    return request.to - request.from + 1;
}

/**
 * The frames that show the last record beyond its own.
 * @param {MovieRequest} request
 */
export function holdFrames(request) {
    return Math.round(request.holdSeconds * request.fps);
}

/**
 * How many frames show the record `record` of the request.
 * @param {MovieRequest} request
 * @param {number} record
 */
export function framesOf(request, record) {
    return request.framesPerRecord + (record === request.to ? holdFrames(request) : 0);
}

/** @param {MovieRequest} request */
export function totalFrames(request) {
    return recordCount(request) * request.framesPerRecord + holdFrames(request);
}

// How long each record's picture lasts in a GIF, in hundredths of a second:
// from its first frame's time to the next picture's, both rounded, so that
// the times add up without drifting (the GIF encoder splits what one GIF
// frame cannot hold). Throws when a picture would last no time at all.
/**
 * @param {MovieRequest} request
 * @returns {number[]}
 */
export function gifDelays(request) {
    if (request.framesPerRecord * 100 < kMinGifDelay * request.fps)
        throw new Error(`GIF の1枚は ${kMinGifDelay}/100 秒より短くできません: 記録あたりのフレーム数を増やすか、フレームレートを下げてください`);
    const centisecond = (/** @type {number} */ frame) => Math.round((frame * 100) / request.fps);
    const delays = [];
    let first = 0;
    for (let record = request.from; record <= request.to; ++record) {
        const next = first + framesOf(request, record);
        delays.push(centisecond(next) - centisecond(first));
        first = next;
    }
    return delays;
}

// The size of a record's picture before scaling: the map, and the legend's
// column beside it when there is one.
/**
 * @param {Painter} painter
 * @param {boolean} withLegend
 */
export function pictureSize(painter, withLegend) {
    return { width: painter.width + (withLegend ? kMovieLegendWidth : 0), height: painter.height };
}

// Composes the pictures of records of `war`, each painted once.
export class FrameComposer {
    /**
     * @param {ExportContext} context
     * @param {War} war
     * @param {MovieRequest} request what the pictures show
     * @param {number} scale
     */
    constructor(context, war, request, scale) {
        this.context = context;
        this.war = war;
        this.request = request;
        this.scale = scale;
        const size = pictureSize(context.painter, request.legend);
        // The map with the legend beside it, when it is asked for: one
        // picture for every record, as Firefox lets a new one each record
        // pile up by gigabytes before it collects them.
        this.unscaled = request.legend ? new Uint32Array(size.width * size.height) : null;
        this.width = size.width * scale;
        this.height = size.height * scale;
    }

    // The picture of `record`, this.width × this.height pixels, in the
    // module's memory until the core is called again.
    /** @param {number} record */
    compose(record) {
        const { painter, letters, rasterise, names, palette, events } = this.context;
        const { width, height } = painter;
        const date = recordDateText(record); // of the core: before the picture's view is taken
        const owners = this.war.ownersOf(record);
        painter.paint(owners);
        if (this.request.frontLines)
            painter.drawFrontLines(owners);
        const map = { pixels: painter.picture(), width, height };
        drawDateOverlayOutlined(map, letters, date, this.request.title, rasterise);
        if (this.request.captions)
            drawCaptions(map, letters, captionsAt(events, record), names, rasterise);
        if (!this.unscaled)
            return scaledSharp(map.pixels, width, height, this.scale);

        const full = pictureSize(painter, true);
        for (let y = 0; y < height; ++y)
            this.unscaled.set(map.pixels.subarray(y * width, (y + 1) * width), y * full.width);
        drawMovieLegend({ pixels: this.unscaled, ...full }, width, owners, painter.provinces,
            { names, palette, letters, rasterise });
        return scaledSharp(this.unscaled, full.width, full.height, this.scale);
    }
}
