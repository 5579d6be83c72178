// An animated GIF as `senki-export` writes one: one global palette holding
// every colour of the movie, so that each colour comes out exact, and one
// entry kept free to mark the pixels that did not change since the picture
// before; each picture only as large as the rectangle that changed, shown for
// its own number of hundredths of a second, looping for ever, the title as a
// comment before the end. gifenc does the compression.

import lzwEncode from 'gifenc/src/lzwEncode.js';
import createStream from 'gifenc/src/stream.js';

import { codecFacts } from './facts.mjs';
import { colourKey, pixelValue, rgbOfPixel } from './pixels.mjs';

const { kMaxGifColours } = codecFacts;

/** @typedef {{ x: number, y: number, width: number, height: number }} Area */

const kHashSize = 5003; // as gifenc's own encoder sizes its tables

export class GifFile {
    /**
     * A file of pictures `width` × `height` given at their own size and
     * written with every pixel a scale × scale square: what changed is found
     * at their own size, a scale² of the work.
     * @param {number} width
     * @param {number} height
     * @param {number[]} palette the 0xRRGGBB colours of the pictures, at most kMaxGifColours
     * @param {string} title
     * @param {number} scale
     */
    constructor(width, height, palette, title = '', scale = 1) {
        if (palette.length < 1 || palette.length > kMaxGifColours)
            throw new Error(`GIF の色は 1〜${kMaxGifColours} 色です（${palette.length} 色）`);
        this.width = width;
        this.height = height;
        this.scale = scale;
        this.title = title;
        this.transparent = palette.length; // the free entry
        this.stream = createStream(1 << 16);
        /** @type {Uint8Array | null} */
        this.previous = null;
        this.tables = { accum: new Uint8Array(256), htab: new Int32Array(kHashSize), codetab: new Int32Array(kHashSize) };
        this.writeHeader(palette);
    }

    /** @param {...number} values */
    byte(...values) {
        for (const value of values)
            this.stream.writeByte(value);
    }

    /** @param {number} value */
    short(value) {
        this.byte(value & 0xff, (value >> 8) & 0xff);
    }

    /** @param {string} ascii */
    text(ascii) {
        this.byte(...[...ascii].map((c) => c.charCodeAt(0)));
    }

    /** @param {number[]} palette */
    writeHeader(palette) {
        this.text('GIF89a');
        this.short(this.width * this.scale);
        this.short(this.height * this.scale);
        this.byte(0xf7, 0, 0); // a global table of 256 colours, eight bits a channel
        for (let i = 0; i < 256; ++i) {
            const rgb = palette[i] ?? 0;
            this.byte((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
        }
        this.byte(0x21, 0xff, 11);
        this.text('NETSCAPE2.0');
        this.byte(3, 1, 0, 0, 0); // loop for ever
    }

    // Adds a picture of palette indexes (width × height), shown for the
    // hundredths of `delays`, one GIF frame each: the frames after the first
    // only say that nothing changes. Where the caller knows that nothing
    // changed outside `within`, only that is looked at.
    /**
     * @param {Uint8Array} indexes
     * @param {number[]} delays
     * @param {Area | null} within
     */
    addPicture(indexes, delays, within = null) {
        const { previous, scale } = this;
        const unchanged = Uint8Array.of(this.transparent);
        const area = previous ? changedArea(previous, indexes, this.width, this.height, within)
            : { x: 0, y: 0, width: this.width, height: this.height };
        if (area) {
            // The rows of the area, each pixel a scale × scale square; a pixel
            // as it was before is left to the picture beneath.
            const { x, y, width, height } = area;
            const part = new Uint8Array(width * scale * height * scale);
            const row = new Uint8Array(width * scale);
            for (let r = 0; r < height; ++r) {
                const at = (y + r) * this.width + x;
                for (let c = 0; c < width; ++c) {
                    const index = previous?.[at + c] === indexes[at + c] ? this.transparent : indexes[at + c];
                    row.fill(index, c * scale, (c + 1) * scale);
                }
                for (let k = 0; k < scale; ++k)
                    part.set(row, (r * scale + k) * width * scale);
            }
            this.writeFrame({ x: x * scale, y: y * scale, width: width * scale, height: height * scale }, part,
                delays[0], previous !== null);
        } else {
            // A picture holds at least one pixel.
            this.writeFrame({ x: 0, y: 0, width: 1, height: 1 }, unchanged, delays[0], true);
        }
        for (const delay of delays.slice(1))
            this.writeFrame({ x: 0, y: 0, width: 1, height: 1 }, unchanged, delay, true);
        if (!previous || !area)
            this.previous = previous ?? indexes.slice();
        else
            for (let r = area.y; r < area.y + area.height; ++r)
                previous.set(indexes.subarray(r * this.width + area.x, r * this.width + area.x + area.width), r * this.width + area.x);
    }

    // One GIF frame: `part` (palette indexes) in `area`, kept for the next
    // frame to draw over; the free entry transparent where `overPrevious`.
    /**
     * @param {Area} area
     * @param {Uint8Array} part
     * @param {number} centiseconds
     * @param {boolean} overPrevious
     */
    writeFrame(area, part, centiseconds, overPrevious) {
        this.byte(0x21, 0xf9, 4, (1 << 2) | (overPrevious ? 1 : 0));
        this.short(centiseconds);
        this.byte(overPrevious ? this.transparent : 0, 0);
        this.byte(0x2c);
        this.short(area.x);
        this.short(area.y);
        this.short(area.width);
        this.short(area.height);
        this.byte(0);
        const { accum, htab, codetab } = this.tables;
        lzwEncode(area.width, area.height, part, 8, this.stream, accum, htab, codetab);
    }

    // The whole file.
    finish() {
        if (this.title) {
            const bytes = new TextEncoder().encode(this.title);
            this.byte(0x21, 0xfe);
            for (let at = 0; at < bytes.length; at += 255) {
                const part = bytes.subarray(at, at + 255);
                this.byte(part.length);
                this.stream.writeBytesView(part);
            }
            this.byte(0);
        }
        this.byte(0x3b);
        return this.stream.bytes();
    }
}

// The smallest rectangle that holds every pixel that differs between two
// pictures, looking `within` an area when given one (nothing outside it
// differs); null when none does.
/**
 * @param {Uint8Array} before
 * @param {Uint8Array} after
 * @param {number} width
 * @param {number} height
 * @param {Area | null} within
 * @returns {Area | null}
 */
export function changedArea(before, after, width, height, within = null) {
    const { x: left, y: top, width: across, height: down } = within ?? { x: 0, y: 0, width, height };
    let x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (let y = top; y < top + down; ++y) {
        const row = y * width;
        let first = -1, last = -1;
        for (let x = left; x < left + across; ++x)
            if (before[row + x] !== after[row + x]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first >= 0) {
            x0 = Math.min(x0, first);
            x1 = Math.max(x1, last);
            y0 = Math.min(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0)
        return null;
    return { x: x0, y: y0, width: x1 - x0 + 1, height: y1 - y0 + 1 };
}

// The colours of a movie's pictures and, once they are all known, their
// palette indexes: a table with a slot for every colour, so that a pixel is
// looked up in one step (the sea's texture changes colour at nearly every
// pixel, which a Map would take a lookup each for).
export class ColourTable {
    constructor() {
        this.slots = new Uint8Array(1 << 24); // 0: not seen; then 1, or the palette index + 1
        /** @type {number[]} 0xRRGGBB, in the order first seen */
        this.colours = [];
    }

    // Takes the colours of `pixels` (Uint32Array of RGBA pixels, `width`
    // a row), those in `area` when given; false once there are more than a
    // GIF can hold. A run of one colour is looked up once.
    /**
     * @param {Uint32Array} pixels
     * @param {number} width
     * @param {Area | null} area
     */
    add(pixels, width = pixels.length, area = null) {
        const { slots, colours } = this;
        const { x, y, width: across, height: down } = area ?? { x: 0, y: 0, width, height: pixels.length / width };
        let last = -1;
        for (let r = y; r < y + down; ++r) {
            for (let i = r * width + x, end = i + across; i < end; ++i) {
                const pixel = pixels[i];
                if (pixel === last)
                    continue;
                last = pixel;
                const key = colourKey(pixel);
                if (slots[key] === 0) {
                    slots[key] = 1;
                    colours.push(rgbOfPixel(pixel));
                    if (colours.length > kMaxGifColours)
                        return false;
                }
            }
        }
        return true;
    }

    // The palette of the colours taken, in the order of their values (as the
    // program's), each slot now holding its index.
    palette() {
        const palette = [...this.colours].sort((a, b) => a - b);
        palette.forEach((rgb, index) => {
            this.slots[colourKey(pixelValue(rgb))] = index + 1;
        });
        return palette;
    }

    /**
     * The palette index of every pixel, after palette(): into `into` when
     * given, those in `area` (of rows `width` long) alone when given one. A
     * run of one colour is looked up once.
     * @param {Uint32Array} pixels
     * @param {Uint8Array} into
     * @param {number} width
     * @param {Area | null} area
     */
    indexes(pixels, into = new Uint8Array(pixels.length), width = pixels.length, area = null) {
        const { slots } = this;
        const { x, y, width: across, height: down } = area ?? { x: 0, y: 0, width, height: pixels.length / width };
        let last = -1, index = 0;
        for (let r = y; r < y + down; ++r) {
            for (let i = r * width + x, end = i + across; i < end; ++i) {
                const pixel = pixels[i];
                if (pixel !== last) {
                    const slot = slots[colourKey(pixel)];
                    if (slot === 0)
                        throw new Error('GIF のパレットにない色があります');
                    last = pixel;
                    index = slot - 1;
                }
                into[i] = index;
            }
        }
        return into;
    }
}
