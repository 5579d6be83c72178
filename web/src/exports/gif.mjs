// The war as an animated GIF, as `senki-export movie … -o war.gif` writes it:
// a first pass finds every colour of the pictures (the legend's and the
// captions' included), the second writes them,
// both at the pictures' own size: scaling adds no colour, and the file's
// writer makes each pixel a square.

import { codecFacts } from '../facts.mjs';
import { FrameComposer, gifDelays, recordCount } from '../frames.mjs';
import { ColourTable, GifFile } from '../gif_file.mjs';
import { formatMeta } from './meta.mjs';
import { nextFrame } from './turns.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { War } from '../war.mjs'
 */

const meta = formatMeta('gif');

/** @returns {string | null} */
export function featureTest() {
    return null;
}

/**
 * @param {AbortSignal | null} signal
 * @param {ExportContext} context
 * @param {War} war
 * @param {MovieRequest} request
 * @param {(done: number) => void} progress
 */
export async function encode(signal, context, war, request, progress) {
    const delays = gifDelays(request);
    const steps = 2 * recordCount(request);
    let done = 0;

    const colours = new ColourTable();
    const unscaled = new FrameComposer(context, war, request, 1);
    for (let record = request.from; record <= request.to; ++record) {
        if (!colours.add(unscaled.compose(record)))
            throw new Error(`この動画の色は GIF に収まりません（最大 ${codecFacts.kMaxGifColours} 色）`);
        progress(++done / steps);
        await nextFrame(signal);
    }
    const palette = colours.palette();

    const gif = new GifFile(unscaled.width, unscaled.height, palette, request.title, request.scale);
    for (let record = request.from; record <= request.to; ++record) {
        gif.addPicture(colours.indexes(unscaled.compose(record)), delays[record - request.from]);
        progress(++done / steps);
        await nextFrame(signal);
    }
    return new Blob([gif.finish()], { type: meta.mime });
}

