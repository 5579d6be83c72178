// The territory painter of the core (core/painter_exports.cpp), the
// program's own: a record's owners on the base map, muted provinces, front
// lines, outlines and the event's ring, the province under a pixel, and
// sharp scaling. The painter keeps its picture in the module's memory; the
// page reads it through views of that memory, taken anew after each call of
// the core (a call may grow the memory, which empties the views before).

import { core } from './core.mjs';
import { historyFacts } from './facts.mjs';

const { kProvinceCount } = historyFacts;
const kPaletteSize = 33;

/**
 * The painter's functions of the module; a number named `at` is an address
 * in the module's memory.
 * @typedef {object} PainterExports
 * @property {WebAssembly.Memory} memory
 * @property {(length: number) => number} buffer
 * @property {(at: number) => void} release
 * @property {(rgba: number, width: number, height: number, pieces: number, count: number) => number} painter_new
 * @property {(painter: number) => void} painter_close
 * @property {(painter: number, owner: number, rgb: number) => void} painter_set_colour
 * @property {(painter: number, owners: number, muted: number) => number} painter_paint
 * @property {(painter: number) => number} painter_picture
 * @property {(painter: number, owners: number) => void} painter_front_lines
 * @property {(painter: number, provinces: number, count: number, rgb: number) => void} painter_outlines
 * @property {(painter: number, provinces: number, count: number) => void} painter_event_ring
 * @property {(painter: number, before: number, after: number) => number} painter_changed_area
 * @property {(painter: number, x: number, y: number) => number} painter_province_at
 * @property {(at: number, width: number, height: number, factor: number, out: number) => void} scale_sharp
 */

/** @returns {PainterExports} */
function painterCore() {
    return /** @type {PainterExports} */ (/** @type {unknown} */ (core()));
}

// Where the page writes what a call reads when it is not in the module's
// memory already: a list of provinces (32-bit numbers), two records' owners
// and muted provinces. One area for the module, taken at the first call.
const kOwnersAt = 4 * kProvinceCount;
const kMutedAt = kOwnersAt + 2 * kProvinceCount;
const kScratchBytes = kMutedAt + kProvinceCount;
/** @type {number} */
let scratch = 0;

function scratchArea() {
    if (scratch === 0)
        scratch = painterCore().buffer(kScratchBytes);
    return scratch;
}

/**
 * The address of `owners` (kProvinceCount codes) in the module's memory: the
 * war's own column where it lies there, else a copy in scratch slot `slot`.
 * @param {ArrayLike<number> & { buffer?: ArrayBufferLike, byteOffset?: number }} owners
 * @param {0 | 1} slot
 */
function ownersAt(owners, slot) {
    const { memory } = painterCore();
    // A view emptied by the memory's growth would paint as no owner's at all.
    if (owners.length !== kProvinceCount)
        throw new RangeError(`a record holds ${kProvinceCount} owners, not ${owners.length}`);
    if (owners.buffer === memory.buffer)
        return /** @type {number} */ (owners.byteOffset);
    const at = scratchArea() + kOwnersAt + slot * kProvinceCount;
    const copy = new Uint8Array(memory.buffer, at, kProvinceCount);
    copy.fill(0);
    copy.set(Array.prototype.slice.call(owners, 0, kProvinceCount));
    return at;
}

/**
 * The provinces as 32-bit numbers in scratch, and their count.
 * @param {readonly number[]} provinces
 */
function provincesAt(provinces) {
    const count = Math.min(provinces.length, kProvinceCount);
    const at = scratchArea();
    new Int32Array(painterCore().memory.buffer, at, count).set(provinces.slice(0, count));
    return { at, count };
}

/**
 * `length` bytes of the module's memory, for the page's own use until released.
 * @param {number} length
 */
function moduleBuffer(length) {
    const at = painterCore().buffer(Math.max(length, 1));
    if (at === 0)
        throw new RangeError('the page has no memory left for the map');
    return at;
}

// A painter's memory goes back to the module once the page holds it no more.
const painters = new FinalizationRegistry((/** @type {number} */ painter) => painterCore().painter_close(painter));

/**
 * The provinces that the map paints, in increasing order.
 * @param {[number, number, number][]} pieces
 */
function paintedProvinces(pieces) {
    return [...new Set(pieces.map(([province]) => province))].sort((a, b) => a - b);
}

export class Painter {
    /**
     * @param {{ width: number, height: number, rgba: Uint8ClampedArray }} base the base map
     * @param {[number, number, number][]} pieces province, x, y, in painting order
     * @param {number[]} palette 0xRRGGBB for each owner code
     */
    constructor(base, pieces, palette) {
        this.width = base.width;
        this.height = base.height;
        this.provinces = paintedProvinces(pieces);
        const rgba = moduleBuffer(base.rgba.length), triples = moduleBuffer(12 * pieces.length);
        try {
            const { buffer } = painterCore().memory;
            new Uint8Array(buffer, rgba, base.rgba.length).set(base.rgba);
            new Int32Array(buffer, triples, 3 * pieces.length).set(pieces.flat());
            this.handle = painterCore().painter_new(rgba, base.width, base.height, triples, pieces.length);
        } finally {
            painterCore().release(rgba);
            painterCore().release(triples);
        }
        if (this.handle === 0)
            throw new RangeError('the map\'s pieces name provinces that no record holds');
        scratchArea(); // taken now, so that no later call grows the memory under a war's views
        // The colours the module paints in now, shared by the painters of other palettes.
        this.shared = { palette: /** @type {number[] | null} */ (null) };
        /** @type {number[]} */
        this.palette = palette;
        painters.register(this, this.handle, this);
    }

    /**
     * Paints owners in `palette` (0xRRGGBB for each owner code) from now on.
     * @param {number[]} palette
     */
    setPalette(palette) {
        this.palette = palette;
    }

    /**
     * A painter of the same map in `palette`, sharing the module's painter with this one.
     * @param {number[]} palette
     * @returns {Painter}
     */
    withPalette(palette) {
        const painter = /** @type {Painter} */ (Object.assign(Object.create(Painter.prototype), this));
        painter.setPalette(palette);
        return painter;
    }

    /** The module's painter, in this painter's colours. */
    inColour() {
        if (this.shared.palette !== this.palette) {
            for (let owner = 0; owner < kPaletteSize; ++owner)
                painterCore().painter_set_colour(this.handle, owner, this.palette[owner] ?? 0);
            this.shared.palette = this.palette;
        }
        return this.handle;
    }

    /** The picture last painted, width × height pixels in ImageData's byte order. */
    picture() {
        const { memory, painter_picture: picture } = painterCore();
        return new Uint32Array(memory.buffer, picture(this.handle), this.width * this.height);
    }

    /** The picture as an ImageData over the module's memory, for a canvas to copy. */
    imageData() {
        const pixels = this.picture();
        return new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.byteLength), this.width,
            this.height);
    }

    // Paints `owners` into the picture: the base map, each piece in its
    // owner's colour, muted for the provinces for which `isMuted` says so. An
    // owner code past the palette leaves its province as the base map draws
    // it. Gives the picture.
    /**
     * @param {ArrayLike<number>} owners
     * @param {((province: number) => boolean) | null} isMuted
     */
    paint(owners, isMuted = null) {
        const handle = this.inColour();
        let muted = 0;
        if (isMuted) {
            muted = scratchArea() + kMutedAt;
            const flags = new Uint8Array(painterCore().memory.buffer, muted, kProvinceCount);
            for (let province = 0; province < kProvinceCount; ++province)
                flags[province] = isMuted(province) ? 1 : 0;
        }
        painterCore().painter_paint(handle, ownersAt(owners, 0), muted);
        return this.picture();
    }

    /**
     * Draws the front lines of `owners` on the picture: each outline pixel
     * that touches, among its eight neighbours, painted provinces of two
     * different owners takes the front line's colour.
     * @param {ArrayLike<number>} owners
     */
    drawFrontLines(owners) {
        painterCore().painter_front_lines(this.handle, ownersAt(owners, 0));
    }

    /**
     * Rings each province of `provinces` on the picture with `colour`
     * (0xRRGGBB): its pixels with a side-neighbour outside it.
     * @param {readonly number[]} provinces
     * @param {number} colour
     */
    drawOutlines(provinces, colour) {
        const { at, count } = provincesAt(provinces);
        painterCore().painter_outlines(this.handle, at, count, colour);
    }

    /**
     * Rings each province of `provinces` on the picture as the chronicle's
     * event is marked: a light outline with a dark line inside it.
     * @param {readonly number[]} provinces
     */
    drawEventRing(provinces) {
        const { at, count } = provincesAt(provinces);
        painterCore().painter_event_ring(this.handle, at, count);
    }

    /**
     * The rectangle in which the paintings of `before` and `owners` differ
     * ({ x, y, width, height }, empty when they look the same).
     * @param {ArrayLike<number>} before
     * @param {ArrayLike<number>} owners
     */
    changedArea(before, owners) {
        const handle = this.inColour();
        const at = painterCore().painter_changed_area(handle, ownersAt(before, 1), ownersAt(owners, 0));
        const [x, y, width, height] = new Int32Array(painterCore().memory.buffer, at, 4);
        return { x, y, width, height };
    }

    /**
     * The painted province at pixel (x, y), or -1.
     * @param {number} x
     * @param {number} y
     */
    provinceAt(x, y) {
        return painterCore().painter_province_at(this.handle, x, y);
    }
}

// The scaled picture's area in the module's memory, kept for the next one.
let scaled = { at: 0, bytes: 0 };
let unscaled = { at: 0, bytes: 0 };

/**
 * An area of at least `bytes`, `area`'s when it is large enough.
 * @param {{ at: number, bytes: number }} area
 * @param {number} bytes
 */
function areaOf(area, bytes) {
    if (area.bytes >= bytes)
        return area;
    if (area.at !== 0)
        painterCore().release(area.at);
    return { at: moduleBuffer(bytes), bytes };
}

// `pixels` (width × height) with every pixel repeated as a scale × scale
// square, in the module's memory until the next scaling; `pixels` itself for
// a scale of 1.
/**
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 * @param {number} scale
 */
export function scaledSharp(pixels, width, height, scale) {
    if (scale === 1)
        return pixels;
    const bytes = 4 * width * height;
    // Where `pixels` lie, read before an area is taken: that may grow the memory.
    const inModule = pixels.buffer === painterCore().memory.buffer;
    let at = pixels.byteOffset;
    scaled = areaOf(scaled, bytes * scale * scale);
    if (!inModule) {
        unscaled = areaOf(unscaled, bytes);
        at = unscaled.at;
        new Uint32Array(painterCore().memory.buffer, at, width * height).set(pixels.subarray(0, width * height));
    }
    painterCore().scale_sharp(at, width, height, scale, scaled.at);
    return new Uint32Array(painterCore().memory.buffer, scaled.at, width * height * scale * scale);
}
