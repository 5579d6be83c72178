// Every export of the page behind one shape, as the worker makes them:
// `featureTest(painter)` (null, or why this browser cannot make it),
// optionally `largestScale(painter)` (the largest this browser makes, when
// it makes fewer than its meta says) and `sizeShare()` (how large this
// browser's encoder makes a movie, as a share of the program's, by scale), and
// `encode(signal, context, war, request, progress, destination)` → Blob, or
// null once written into `destination` for a format that streams.

import * as gif from './gif.mjs';
import * as html from './html.mjs';
import { kFormatMetas } from './meta.mjs';
import * as png from './png.mjs';
import { mp4, webm } from './video.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { Painter } from '../core_painter.mjs'
 * @import { War } from '../war.mjs'
 * @import { FormatMeta } from './meta.mjs'
 * @import { MovieDestination } from './video.mjs'
 * @typedef {object} Encoder
 * @property {(painter: Painter) => string | null | Promise<string | null>} featureTest
 * @property {(painter: Painter) => Promise<number>} [largestScale]
 * @property {() => number[]} [sizeShare]
 * @property {(signal: AbortSignal | null, context: ExportContext, war: War, request: MovieRequest,
 *             progress: (done: number) => void, destination: MovieDestination | null) => Promise<Blob | null>} encode
 * @typedef {{ unavailable: Partial<Record<FormatMeta['format'], string>>,
 *             scales: Partial<Record<FormatMeta['format'], number>>,
 *             shares: Partial<Record<FormatMeta['format'], number[]>> }} Abilities
 *     shares: the size of this browser's movies as a share of the program's at ×1, ×2 and so on (the last
 *     for every larger scale), where it is not about the same
 */

/** @type {Record<FormatMeta['format'], Encoder>} */
export const kEncoders = { png, gif, mp4, webm, html };

/**
 * What this browser makes: why each format it cannot make cannot be made,
 * the largest scale of each, and the share of the program's size its
 * encoder makes a movie in, where it is not about the same.
 * @param {Painter} painter
 * @returns {Promise<Abilities>}
 */
export async function abilities(painter) {
    /** @type {Abilities} */
    const found = { unavailable: {}, scales: {}, shares: {} };
    // Every format asked at once, as its encoder's questions take time.
    await Promise.all(kFormatMetas.map(async (meta) => {
        const encoder = kEncoders[meta.format];
        const reason = await encoder.featureTest(painter);
        if (reason)
            found.unavailable[meta.format] = reason;
        found.scales[meta.format] = await encoder.largestScale?.(painter) ?? meta.maxScale;
        const shares = reason ? [] : encoder.sizeShare?.() ?? [];
        if (shares.length > 0)
            found.shares[meta.format] = shares;
    }));
    return found;
}
