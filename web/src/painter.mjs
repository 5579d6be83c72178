// Paints a record's owners on the base map as the program does: each piece
// filled from its seed with four-neighbour steps up to the border colour,
// in painting order. The areas are found once; a record is then a copy of
// the base map and a fill of each area's row spans. Pictures are Uint32Array
// views of RGBA pixels, as ImageData holds them.

const kLittleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

/**
 * A 0xRRGGBB colour as one opaque pixel.
 * @param {number} rgb
 */
export function pixelValue(rgb) {
    const r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return (kLittleEndian ? (0xff << 24) | (b << 16) | (g << 8) | r : (r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
}

/**
 * A pixel back to 0xRRGGBB.
 * @param {number} pixel
 */
export function rgbOfPixel(pixel) {
    return kLittleEndian ? ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >> 16) & 0xff) : pixel >>> 8;
}

// A pixel's three colour bytes as one number below 2^24, in the pixel's own
// byte order: as unique as the colour, and one step to take.
/** @param {number} pixel */
export function colourKey(pixel) {
    return kLittleEndian ? pixel & 0xffffff : pixel >>> 8;
}

/**
 * An owner's colour muted: two thirds of the way to white. White stays white.
 * @param {number} rgb
 */
export function mutedColour(rgb) {
    let muted = 0;
    for (const shift of [16, 8, 0])
        muted |= (0xff - Math.floor((0xff - ((rgb >> shift) & 0xff)) / 3)) << shift;
    return muted;
}

// The pixels that a four-neighbour fill from `seed` reaches without entering a
// pixel of the border colour (compared on 24 bits), as row spans: a flat
// Int32Array of (y, first x, one past the last x), sorted by row and x. Empty
// for a seed outside the image or on a border pixel. `rgba` holds four bytes
// a pixel.
/**
 * @param {ArrayLike<number>} rgba
 * @param {number} width
 * @param {number} height
 * @param {[number, number]} seed
 * @param {number} borderRgb
 */
export function fillArea(rgba, width, height, seed, borderRgb) {
    const [sx, sy] = seed;
    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
        return new Int32Array(0);
    const border = [(borderRgb >> 16) & 0xff, (borderRgb >> 8) & 0xff, borderRgb & 0xff];
    /**
     * @param {number} x
     * @param {number} y
     */
    const isBorder = (x, y) => {
        const i = 4 * (y * width + x);
        return rgba[i] === border[0] && rgba[i + 1] === border[1] && rgba[i + 2] === border[2];
    };
    if (isBorder(sx, sy))
        return new Int32Array(0);

    const reached = new Uint8Array(width * height);
    /** @type {[number, number, number][]} */
    const spans = [];
    /** @type {[number, number][]} */
    const pending = [[sx, sy]];
    for (let next = pending.pop(); next; next = pending.pop()) {
        const [px, py] = next;
        if (reached[py * width + px] || isBorder(px, py))
            continue;
        let x0 = px, x1 = px + 1;
        while (x0 > 0 && !isBorder(x0 - 1, py))
            --x0;
        while (x1 < width && !isBorder(x1, py))
            ++x1;
        reached.fill(1, py * width + x0, py * width + x1);
        spans.push([py, x0, x1]);
        for (const y of [py - 1, py + 1]) {
            if (y < 0 || y >= height)
                continue;
            for (let x = x0; x < x1; ++x) {
                if (!reached[y * width + x] && !isBorder(x, y)) {
                    pending.push([x, y]);
                    while (x + 1 < x1 && !isBorder(x + 1, y))
                        ++x;
                }
            }
        }
    }
    spans.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
    return Int32Array.from(spans.flat());
}

/**
 * The provinces that the map paints, in increasing order.
 * @param {[number, number, number][]} pieces
 */
export function paintedProvinces(pieces) {
    return [...new Set(pieces.map(([province]) => province))].sort((a, b) => a - b);
}

export class Painter {
    /**
     * @param {{ width: number, height: number, rgba: Uint8ClampedArray }} base the base map
     * @param {[number, number, number][]} pieces province, x, y, in painting order
     * @param {number[]} palette 0xRRGGBB for each owner code
     * @param {number} borderRgb
     */
    constructor(base, pieces, palette, borderRgb) {
        this.width = base.width;
        this.height = base.height;
        this.base = new Uint32Array(base.rgba.buffer, base.rgba.byteOffset, base.width * base.height);
        /** @type {number[]} */
        this.palette = [];
        /** @type {number[]} */
        this.colours = [];
        /** @type {number[]} */
        this.mutedColours = [];
        this.setPalette(palette);
        this.fills = pieces.map(([province, x, y]) =>
            ({ province, spans: fillArea(base.rgba, base.width, base.height, [x, y], borderRgb) }));
        this.provinces = paintedProvinces(pieces);
        this.provinceOfPixel = new Int16Array(base.width * base.height).fill(-1);
        let covered = 0;
        for (const { province, spans } of this.fills)
            for (let i = 0; i < spans.length; i += 3) {
                this.provinceOfPixel.fill(province, spans[i] * this.width + spans[i + 1], spans[i] * this.width + spans[i + 2]);
                covered += spans[i + 2] - spans[i + 1];
            }
        // Whether no two fills reach one pixel, so that a province can be
        // painted again on its own.
        this.areasApart = covered === this.provinceOfPixel.reduce((n, p) => n + (p >= 0 ? 1 : 0), 0);
        this.frontPixels = frontPixels(base, this.provinceOfPixel, borderRgb);
    }

    /**
     * Paints owners in `palette` (0xRRGGBB for each owner code) from now on.
     * @param {number[]} palette
     */
    setPalette(palette) {
        this.palette = palette;
        this.colours = palette.map(pixelValue);
        this.mutedColours = palette.map((rgb) => pixelValue(mutedColour(rgb)));
    }

    /**
     * A painter of the same map in `palette`, sharing its areas with this one.
     * @param {number[]} palette
     * @returns {Painter}
     */
    withPalette(palette) {
        const painter = /** @type {Painter} */ (Object.assign(Object.create(Painter.prototype), this));
        painter.setPalette(palette);
        return painter;
    }

    /**
     * Draws the front lines of `owners` on `target`, a picture of the map:
     * each outline pixel that touches, among its eight neighbours, painted
     * provinces of two different owners takes `colour` (0xRRGGBB).
     * @param {ArrayLike<number>} owners
     * @param {Uint32Array} target
     * @param {number} colour
     */
    drawFrontLines(owners, target, colour) {
        const pixel = pixelValue(colour);
        const fronts = this.frontPixels;
        for (let i = 0; i < fronts.length; i += 3)
            if (owners[fronts[i + 1]] !== owners[fronts[i + 2]])
                target[fronts[i]] = pixel;
    }

    /**
     * Rings each province of `provinces` on `target` with `colour`
     * (0xRRGGBB): its pixels with a side-neighbour outside it.
     * @param {Uint32Array} target
     * @param {readonly number[]} provinces
     * @param {number} colour
     */
    drawOutlines(target, provinces, colour) {
        const pixel = pixelValue(colour);
        const { width, height } = this;
        /**
         * @param {number} x
         * @param {number} y
         * @param {number} province
         */
        const inside = (x, y, province) => x >= 0 && y >= 0 && x < width && y < height &&
            this.provinceOfPixel[y * width + x] === province;
        for (const { province, spans } of this.fills) {
            if (!provinces.includes(province))
                continue;
            for (let i = 0; i < spans.length; i += 3) {
                const y = spans[i];
                for (let x = spans[i + 1]; x < spans[i + 2]; ++x)
                    if (!inside(x - 1, y, province) || !inside(x + 1, y, province) ||
                        !inside(x, y - 1, province) || !inside(x, y + 1, province))
                        target[y * width + x] = pixel;
            }
        }
    }

    // Paints over `target`, which holds the picture of `before`, what makes
    // it the picture of `owners`: only the provinces whose look changed.
    // Gives the rectangle that changed ({ x, y, width, height }, empty when
    // none did); paints the whole picture where fills overlap.
    /**
     * @param {ArrayLike<number>} before
     * @param {ArrayLike<number>} owners
     * @param {Uint32Array} target
     */
    repaint(before, owners, target) {
        if (!this.areasApart) {
            this.paint(owners, target);
            return { x: 0, y: 0, width: this.width, height: this.height };
        }
        let x0 = this.width, y0 = this.height, x1 = 0, y1 = 0;
        for (const { province, spans } of this.fills) {
            const colour = this.colours[owners[province]];
            if (colour === this.colours[before[province]])
                continue;
            for (let i = 0; i < spans.length; i += 3) {
                const from = spans[i] * this.width + spans[i + 1], to = spans[i] * this.width + spans[i + 2];
                if (colour === undefined)
                    target.set(this.base.subarray(from, to), from);
                else
                    target.fill(colour, from, to);
                x0 = Math.min(x0, spans[i + 1]);
                x1 = Math.max(x1, spans[i + 2]);
                y0 = Math.min(y0, spans[i]);
                y1 = Math.max(y1, spans[i] + 1);
            }
        }
        return x1 > x0 ? { x: x0, y: y0, width: x1 - x0, height: y1 - y0 } : { x: 0, y: 0, width: 0, height: 0 };
    }

    /**
     * The painted province at pixel (x, y), or -1.
     * @param {number} x
     * @param {number} y
     */
    provinceAt(x, y) {
        if (x < 0 || y < 0 || x >= this.width || y >= this.height)
            return -1;
        return this.provinceOfPixel[y * this.width + x];
    }

    // Paints `owners` into `target` (width × height pixels): a copy of the
    // base map, then each fill in its owner's colour, muted for the
    // provinces for which `isMuted` says so. An owner code past the palette
    // leaves its province as the base map draws it.
    /**
     * @param {ArrayLike<number>} owners
     * @param {Uint32Array} target
     * @param {((province: number) => boolean) | null} isMuted
     */
    paint(owners, target = new Uint32Array(this.base.length), isMuted = null) {
        target.set(this.base);
        for (const { province, spans } of this.fills) {
            const owner = owners[province];
            if (owner >= this.colours.length)
                continue;
            const colour = isMuted?.(province) ? this.mutedColours[owner] : this.colours[owner];
            for (let i = 0; i < spans.length; i += 3)
                target.fill(colour, spans[i] * this.width + spans[i + 1], spans[i] * this.width + spans[i + 2]);
        }
        return target;
    }
}

/**
 * The outline pixels of the base map with the painted provinces around them
 * (among their eight neighbours), as (pixel index, province, province)
 * triples: one for each pair of provinces, the lower first.
 * @param {{ width: number, height: number, rgba: ArrayLike<number> }} base
 * @param {Int16Array} provinceOfPixel
 * @param {number} borderRgb
 */
function frontPixels({ width, height, rgba }, provinceOfPixel, borderRgb) {
    /** @type {number[]} */
    const triples = [];
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
            const i = y * width + x;
            if (((rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2]) !== borderRgb)
                continue;
            /** @type {number[]} */
            const around = [];
            for (let dy = -1; dy <= 1; ++dy)
                for (let dx = -1; dx <= 1; ++dx) {
                    if (x + dx < 0 || y + dy < 0 || x + dx >= width || y + dy >= height)
                        continue;
                    const province = provinceOfPixel[(y + dy) * width + x + dx];
                    if (province >= 0 && !around.includes(province))
                        around.push(province);
                }
            around.sort((a, b) => a - b);
            for (let a = 0; a < around.length; ++a)
                for (let b = a + 1; b < around.length; ++b)
                    triples.push(i, around[a], around[b]);
        }
    return Int32Array.from(triples);
}

// `pixels` (width × height) with every pixel repeated as a scale × scale
// square, into `out` when given.
/**
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 * @param {number} scale
 * @param {Uint32Array | null} out
 */
export function scaledSharp(pixels, width, height, scale, out = null) {
    if (scale === 1)
        return pixels;
    out ??= new Uint32Array(width * scale * height * scale);
    const row = new Uint32Array(width * scale);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x)
            row.fill(pixels[y * width + x], x * scale, (x + 1) * scale);
        for (let k = 0; k < scale; ++k)
            out.set(row, (y * scale + k) * width * scale);
    }
    return out;
}
