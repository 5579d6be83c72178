// The encoders the page shares with the program, run from the core
// (core/encoder_exports.cpp): a GIF made picture by picture in the module's
// memory and how long its frames last, a movie's size estimate, and the
// search for the data rate at which a movie fits a size.

import { core } from './core.mjs';
import { codecFacts, exportFacts } from './facts.mjs';
import { totalFrames } from './frames.mjs';

/**
 * @import { MovieRequest } from './frames.mjs'
 * @typedef {MovieRequest & { format: 'png' | 'gif' | 'mp4' | 'webm' | 'html' }} SizedRequest
 */

/**
 * The functions of core/encoder_exports.cpp; a number named `at` is an
 * address in the module's memory.
 * @typedef {object} EncoderExports
 * @property {WebAssembly.Memory} memory
 * @property {(length: number) => number} buffer
 * @property {(at: number) => void} release
 * @property {(width: number, height: number, scale: number, title: number, titleLength: number) => number} gif_start
 * @property {(gif: number, pixels: number, stride: number, centiseconds: number) => number} gif_add
 * @property {(gif: number) => number} gif_finish
 * @property {(gif: number) => number} gif_bytes
 * @property {(gif: number) => number} gif_length
 * @property {(gif: number) => void} gif_close
 * @property {(centiseconds: number) => number} gif_frame_delays
 * @property {() => number} gif_delays
 * @property {(format: number, scale: number, framesPerRecord: number, frameRate: number, frames: number, records: number,
 *             changedProvinces: number, pictureWidth: number, mapWidth: number, share: number) => number} estimated_movie_bytes
 * @property {(targetBytes: number, seconds: number) => number} rate_search_start
 * @property {(search: number) => number} rate_search_bits_per_second
 * @property {(search: number, bytes: number) => number} rate_search_take
 * @property {(search: number) => number} rate_search_goes_on
 * @property {(search: number) => number} rate_search_best_bytes
 * @property {(search: number) => number} rate_search_tries
 * @property {(search: number) => void} rate_search_close
 */

function encoders() {
    return /** @type {EncoderExports} */ (/** @type {unknown} */ (core()));
}

const kTooManyColours = 1; // the module's GifStep::TooManyColours
const encoder = new TextEncoder();

/**
 * The delays of the GIF frames that show a picture for `centiseconds`.
 * @param {number} centiseconds
 * @returns {number[]}
 */
export function gifFrameDelays(centiseconds) {
    const count = encoders().gif_frame_delays(centiseconds);
    return [...new Int32Array(encoders().memory.buffer, encoders().gif_delays(), count)];
}

// An animated GIF as `senki-export` writes one, of canvas pictures (RGBA
// pixels) width × height, each pixel written as a scale × scale square.
export class GifFile {
    /**
     * @param {number} width
     * @param {number} height
     * @param {string} title
     * @param {number} scale
     */
    constructor(width, height, title = '', scale = 1) {
        const { buffer, release, gif_start } = encoders();
        const bytes = encoder.encode(title);
        const at = buffer(Math.max(bytes.length, 1));
        try {
            new Uint8Array(encoders().memory.buffer, at, bytes.length).set(bytes);
            this.gif = gif_start(width, height, scale, at, bytes.length);
        } finally {
            release(at);
        }
        if (this.gif === 0)
            throw new Error(`GIF は ${width * scale} × ${height * scale} ピクセルにできません`);
        this.width = width;
        this.height = height;
        this.pixels = buffer(width * height * 4);
    }

    /**
     * Adds a picture (RGBA pixels, width × height) shown for `centiseconds`.
     * @param {Uint32Array} pixels
     * @param {number} centiseconds
     */
    addPicture(pixels, centiseconds) {
        const { memory, gif_add } = encoders();
        new Uint32Array(memory.buffer, this.pixels, this.width * this.height).set(pixels);
        if (gif_add(this.gif, this.pixels, this.width * 4, centiseconds) === kTooManyColours)
            throw tooManyColours();
    }

    // The whole file; the module's memory goes back with it.
    finish() {
        const { memory, gif_finish, gif_bytes, gif_length } = encoders();
        try {
            if (gif_finish(this.gif) !== 0)
                throw new Error('the GIF could not be finished');
            return new Uint8Array(memory.buffer, gif_bytes(this.gif), gif_length(this.gif)).slice();
        } finally {
            this.close();
        }
    }

    // Gives the module's memory back, the file left unfinished.
    close() {
        if (this.gif === 0)
            return;
        encoders().gif_close(this.gif);
        encoders().release(this.pixels);
        this.gif = 0;
    }
}

function tooManyColours() {
    return new Error(`この動画の色は GIF に収まりません（最大 ${codecFacts.kMaxGifColours} 色）`);
}

const kMapWidth = 560;
// The formats the estimate tells, as the module's EstimatedFormat numbers them.
const kEstimatedFormats = { mp4: 0, webm: 1, gif: 2 };

/**
 * The bytes the movie of `request` will take, within about a third either
 * way, from `changes` (for each record of the war from `first`, the
 * provinces that look different from the record before); a size to fit in
 * is taken as it is. Null for a format the estimate does not tell (PNG, HTML).
 * @param {SizedRequest} request
 * @param {ArrayLike<number>} changes
 * @param {number} first the war's first record
 * @param {number} share the size of this browser's movies of the format as a share of the program's
 */
export function estimatedBytes(request, changes, first = 0, share = 1) {
    if ((request.format === 'mp4' || request.format === 'webm') && request.maxBytes)
        return request.maxBytes;
    const format = kEstimatedFormats[/** @type {keyof kEstimatedFormats} */ (request.format)];
    if (format === undefined)
        return null;
    let changed = 0;
    for (let record = request.from + 1; record <= request.to; ++record)
        changed += changes[record - first];
    const pictureWidth = kMapWidth + (request.legend ? exportFacts.kMovieLegendWidth : 0);
    return encoders().estimated_movie_bytes(format, request.scale, request.framesPerRecord, request.fps,
        totalFrames(request), request.to - request.from + 1, changed, pictureWidth, kMapWidth, share);
}

// Searches go back to the module once the page holds them no more.
const searches = new FinalizationRegistry((/** @type {number} */ search) => encoders().rate_search_close(search));

// The data rate at which an MP4 or WebM lands within a size, found as the
// program finds it (export/rate_search.h), in at most kMaxRateTries tries.
export class RateSearch {
    /**
     * For a movie of `seconds` that must fit in `targetBytes`.
     * @param {number} targetBytes
     * @param {number} seconds
     */
    constructor(targetBytes, seconds) {
        this.search = encoders().rate_search_start(targetBytes, seconds);
        searches.register(this, this.search);
    }

    /** The rate of the next try, in bits a second (whole bytes a second). */
    bitsPerSecond() {
        return encoders().rate_search_bits_per_second(this.search);
    }

    /**
     * Takes what the try at bitsPerSecond() came to. True when that movie is
     * the best so far that fits: the caller keeps it, and drops the one kept
     * before.
     * @param {number} bytes
     */
    take(bytes) {
        return encoders().rate_search_take(this.search, bytes) !== 0;
    }

    /** Whether another try is worth making. */
    get goesOn() {
        return encoders().rate_search_goes_on(this.search) !== 0;
    }

    /** The size of the best movie that fits, 0 while none does. */
    get bestBytes() {
        return encoders().rate_search_best_bytes(this.search);
    }

    get tries() {
        return encoders().rate_search_tries(this.search);
    }
}
