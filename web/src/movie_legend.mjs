// The legend that a movie to share may carry beside the map, as the program
// draws it (export/movie_legend.cpp): the owners on the map at the record
// shown, largest first, each a square of its colour framed in white and its
// name at the left with its provinces at the right, in the date's outlined
// letters on a dark column as high as the map; the owners that do not fit
// are counted on its last line ("ほか 3").

import { exportFacts } from './facts.mjs';
import { drawOutlinedShape, elidedShape, kCellHeight, shapeOf } from './letters.mjs';
import { legendEntries } from './map_changes.mjs';
import { ownerColour, shortOwnerName } from './names.mjs';
import { pixelValue } from './pixels.mjs';

/**
 * @import { Letters, Picture, Shape } from './letters.mjs'
 * @import { OwnerNames } from './names.mjs'
 */

const {
    kMovieLegendBackground: kBackground, kMovieLegendMargin: kMargin, kMovieLegendSwatch: kSwatch, kMovieLegendWidth, kTextLineGap,
} = exportFacts;
const kRowHeight = kCellHeight + kTextLineGap;

/**
 * @typedef {object} LegendLook how the column names and colours the owners
 * @property {OwnerNames} names
 * @property {readonly number[]} palette the game's colours
 * @property {Letters} letters
 * @property {((text: string) => Shape) | null} rasterise
 */


/**
 * Draws the legend of `owners` (a record's owner codes) into `picture` from
 * column `left`, kMovieLegendWidth wide and as high as the picture.
 * @param {Picture} picture
 * @param {number} left
 * @param {ArrayLike<number>} owners
 * @param {number[]} provinces the painted provinces
 * @param {LegendLook} look
 */
export function drawMovieLegend(picture, left, owners, provinces, look) {
    const { pixels, width, height } = picture;
    /**
     * @param {number} x
     * @param {number} y
     * @param {number} w
     * @param {number} h
     * @param {number} rgb
     */
    const fill = (x, y, w, h, rgb) => {
        const pixel = pixelValue(rgb);
        for (let row = Math.max(y, 0); row < Math.min(y + h, height); ++row)
            pixels.fill(pixel, row * width + left + x, row * width + left + x + w);
    };
    fill(0, 0, kMovieLegendWidth, height, kBackground);
    const entries = legendEntries(owners, provinces);
    const textLeft = kMargin + kSwatch + kMargin;
    const rows = Math.max(1, Math.floor((height - 2 * kMargin) / kRowHeight));
    const crowded = entries.length > rows;
    const shown = crowded ? rows - 1 : entries.length;
    const column = { pixels, width, height };
    for (let row = 0; row < shown; ++row) {
        const { owner, count } = entries[row];
        const top = kMargin + row * kRowHeight;
        // Framed in white; empty for an owner that paints no colour.
        const swatchTop = top + (kCellHeight - kSwatch) / 2 + 1;
        fill(kMargin, swatchTop, kSwatch, kSwatch, 0xffffff);
        fill(kMargin + 1, swatchTop + 1, kSwatch - 2, kSwatch - 2,
            ownerColour(look.names, owner, look.palette) ?? kBackground);
        const number = shapeOf(look.letters, String(count), look.rasterise);
        const countLeft = kMovieLegendWidth - kMargin - number.advance;
        const name = elidedShape(look.letters, shortOwnerName(look.names, owner), countLeft - kMargin - textLeft, look.rasterise);
        drawOutlinedShape(column, look.letters, name, left + textLeft, top);
        drawOutlinedShape(column, look.letters, number, left + countLeft, top);
    }
    if (crowded)
        drawOutlinedShape(column, look.letters, shapeOf(look.letters, `ほか ${entries.length - shown}`, look.rasterise),
            left + textLeft, kMargin + shown * kRowHeight);
}
