// The date written into the movies' pictures, in the program's own letters:
// `letters` holds, for each letter, its advance and its pixels as the program
// draws them (x from the pen, y from the top of the text cell), so the page's
// pictures carry the same date pixel for pixel. A title with a letter that
// the set lacks is drawn by `rasterise(text)`, which gives the same shape.

import { exportFacts } from './facts.mjs';
import { pixelValue } from './pixels.mjs';

const kWhite = pixelValue(0xffffff);
// The text cell's height, as the program's overlay font has it.
export const kCellHeight = exportFacts.kDateCellHeight;

/**
 * @typedef {{ advance: number, pixels: number[] }} Shape a line's advance, and its pixels as x, y pairs
 * @typedef {object} Letters
 * @property {Record<string, Shape>} glyphs each letter of the set
 * @property {number} bottomMargin the rows from the text cell's top to the picture's bottom
 * @property {number} titleGap the pixels between the date and the title
 * @property {number} outline the outline's 0xRRGGBB
 * @typedef {{ pixels: Uint32Array, width: number, height: number }} Picture
 */

// The shape of `text` in the program's letters, or null when one is missing.
// The advances add up in fractions of a pixel and each letter stands at the
// whole pixel nearest its pen, as the program lays a line out.
/**
 * @param {Letters} letters
 * @param {string} text
 * @returns {Shape | null}
 */
export function textShape(letters, text) {
    /** @type {number[]} */
    const pixels = [];
    let pen = 0;
    for (const letter of text) {
        const glyph = letters.glyphs[letter];
        if (!glyph)
            return null;
        const left = Math.round(pen);
        for (let i = 0; i < glyph.pixels.length; i += 2)
            pixels.push(left + glyph.pixels[i], glyph.pixels[i + 1]);
        pen += glyph.advance;
    }
    return { advance: Math.round(pen), pixels };
}

// Sets the pixels of `shape` at (left, top) in `colour`, within rows top +
// rows[0] to top + rows[1] of the picture.
/**
 * @param {Picture} picture
 * @param {Shape} shape
 * @param {number} left
 * @param {number} top
 * @param {number} colour a pixel
 * @param {[number, number]} rows
 */
function stamp(picture, shape, left, top, colour, rows = [-Infinity, Infinity]) {
    const { pixels, width, height } = picture;
    for (let i = 0; i < shape.pixels.length; i += 2) {
        const x = left + shape.pixels[i], y = top + shape.pixels[i + 1];
        if (x >= 0 && x < width && y >= 0 && y < height && y - top >= rows[0] && y - top < rows[1])
            pixels[y * width + x] = colour;
    }
}

// The date in white at the bottom left of `picture` ({ pixels, width,
// height }) and the title beside it when there is one, each letter ringed
// by a one-pixel outline, so that they stay readable on any owner's colour
// and on the lightest map: the movies carry them so. The letters are cut to
// the strip of the bottom margin and one row above it before they are
// outlined. A date with a letter that the set lacks is drawn by `rasterise` too.
/**
 * @param {Picture} picture
 * @param {Letters} letters
 * @param {string} text the date
 * @param {string} title
 * @param {((text: string) => Shape) | null} rasterise
 */
export function drawDateOverlayOutlined(picture, letters, text, title = '', rasterise = null) {
    const top = picture.height - letters.bottomMargin;
    const dateShape = textShape(letters, text) ?? rasterise?.(text) ?? { advance: 0, pixels: [] };
    /** @type {[Shape, number][]} */
    const shapes = [[dateShape, 0]];
    if (title) {
        const titleShape = textShape(letters, title) ?? rasterise?.(title);
        if (titleShape)
            shapes.push([titleShape, dateShape.advance + letters.titleGap]);
    }
    /** @type {[number, number]} */
    const strip = [-1, letters.bottomMargin];
    const outline = pixelValue(letters.outline);
    for (const [shape, left] of shapes)
        for (let dy = -1; dy <= 1; ++dy)
            for (let dx = -1; dx <= 1; ++dx)
                if (dx !== 0 || dy !== 0)
                    stamp(picture, shape, left + dx, top + dy, outline, strip);
    for (const [shape, left] of shapes)
        stamp(picture, shape, left, top, kWhite, strip);
}

/**
 * The shape of `text`: in the program's letters, or drawn by `rasterise`
 * when one is missing from them.
 * @param {Letters} letters
 * @param {string} text
 * @param {((text: string) => Shape) | null} rasterise
 * @returns {Shape}
 */
export function shapeOf(letters, text, rasterise) {
    return textShape(letters, text) ?? rasterise?.(text) ?? { advance: 0, pixels: [] };
}

const kEllipsis = '…';

/**
 * The shape of `text` cut at the right with "…" to fit `width` pixels, as
 * the program elides it.
 * @param {Letters} letters
 * @param {string} text
 * @param {number} width
 * @param {((text: string) => Shape) | null} rasterise
 */
export function elidedShape(letters, text, width, rasterise) {
    const whole = shapeOf(letters, text, rasterise);
    if (whole.advance <= width)
        return whole;
    const characters = [...text];
    const ellipsis = letters.glyphs[kEllipsis];
    if (ellipsis && characters.every((c) => letters.glyphs[c])) {
        // In the program's letters, as Qt elides: up to the first letter that
        // reaches the width less the ellipsis's, that letter not kept.
        const room = width - ellipsis.advance;
        let kept = 0;
        for (let pen = 0; kept < characters.length - 1 && pen + letters.glyphs[characters[kept]].advance < room; ++kept)
            pen += letters.glyphs[characters[kept]].advance;
        return shapeOf(letters, characters.slice(0, kept).join('') + kEllipsis, rasterise);
    }
    for (let kept = characters.length - 1; kept > 0; --kept) {
        const shape = shapeOf(letters, characters.slice(0, kept).join('') + kEllipsis, rasterise);
        if (shape.advance <= width)
            return shape;
    }
    return shapeOf(letters, kEllipsis, rasterise);
}

// `shape` in white with its top left at (left, top), each letter ringed by a
// one-pixel outline as the date's: the program draws it on a strip as wide as
// its advance and two pixels more, and as high as the cell and two more, so
// nothing of a letter outside that strip is drawn.
/**
 * @param {Picture} picture
 * @param {Letters} letters
 * @param {Shape} shape
 * @param {number} left
 * @param {number} top
 */
export function drawOutlinedShape(picture, letters, shape, left, top) {
    const pixels = [];
    for (let i = 0; i < shape.pixels.length; i += 2) {
        const x = shape.pixels[i], y = shape.pixels[i + 1];
        if (x >= 0 && x < shape.advance + 2 && y >= 0 && y < kCellHeight + 2)
            pixels.push(x, y);
    }
    const strip = { advance: shape.advance, pixels };
    const outline = pixelValue(letters.outline);
    for (let dy = -1; dy <= 1; ++dy)
        for (let dx = -1; dx <= 1; ++dx)
            if (dx !== 0 || dy !== 0)
                stamp(picture, strip, left + dx, top + dy, outline);
    stamp(picture, strip, left, top, kWhite);
}
