// The war as an animated GIF, as `senki-export movie … -o war.gif` writes it:
// a first pass finds every colour of the pictures (at their own size: scaling
// adds none), the second writes them.

import { FrameComposer, gifDelays, recordCount } from '../frames.mjs';
import { codecFacts } from '../facts.mjs';
import { ColourTable, GifFile } from '../gif_file.mjs';
import { pacer } from './pacing.mjs';

export const meta = { format: 'gif', label: 'GIF', extension: 'gif', mime: 'image/gif', maxScale: 8 };

export function featureTest() {
    return null;
}

export async function encode(signal, context, war, request, progress = () => {}) {
    const delays = gifDelays(request);
    const turn = pacer(signal);
    const steps = 2 * recordCount(request);
    let done = 0;

    const colours = new ColourTable();
    const unscaled = new FrameComposer(context, war, 1, request.title);
    for (let record = request.from; record <= request.to; ++record) {
        if (!colours.add(unscaled.compose(record)))
            throw new Error(`この動画の色は GIF に収まりません（最大 ${codecFacts.kMaxGifColours} 色）`);
        progress(++done / steps);
        await turn();
    }
    const palette = colours.palette();

    const composer = new FrameComposer(context, war, request.scale, request.title);
    const gif = new GifFile(composer.width, composer.height, palette, request.title);
    for (let record = request.from; record <= request.to; ++record) {
        gif.addPicture(colours.indexes(composer.compose(record)), delays[record - request.from]);
        progress(++done / steps);
        await turn();
    }
    return new Blob([gif.finish()], { type: meta.mime });
}
