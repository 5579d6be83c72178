// A title with letters that the program's set lacks, drawn by the browser
// in the movies' size: a letter pixel where the browser's letter covers at
// least half of it, so that the picture gains no colour but white.

/** @import { Shape } from '../letters.mjs' */

const kFont = '10px "ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", sans-serif';
const kAscent = 8; // the baseline's distance from the top of the text cell

/**
 * @param {string} text
 * @returns {Shape}
 */
export function rasteriseTitle(text) {
    const probe = new OffscreenCanvas(1, 1).getContext('2d');
    if (!probe)
        return { advance: 0, pixels: [] };
    probe.font = kFont;
    const advance = Math.ceil(probe.measureText(text).width);
    const height = 16;
    const canvas = new OffscreenCanvas(Math.max(1, advance), height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context)
        return { advance: 0, pixels: [] };
    context.font = kFont;
    context.fillStyle = '#ffffff';
    context.fillText(text, 0, kAscent + 2);
    const { data } = context.getImageData(0, 0, canvas.width, height);
    const pixels = [];
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < canvas.width; ++x)
            if (data[4 * (y * canvas.width + x) + 3] >= 128)
                pixels.push(x, y - 2);
    return { advance, pixels };
}
