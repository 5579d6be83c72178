// Every export of the page behind one shape: `meta` (format, label,
// extension, MIME type, largest scale, whether it `streams` into a file),
// `featureTest(painter)` (null, or why this browser cannot make it),
// optionally `largestScale(painter)` (the largest this browser makes, when
// it makes fewer than meta's) and `encode(signal, context, war, request,
// progress, destination)` → Blob, or null once written into `destination`
// for a format that streams.

import * as gif from './gif.mjs';
import * as html from './html.mjs';
import * as png from './png.mjs';
import { mp4, webm } from './video.mjs';
import { movieRequest } from '../frames.mjs';
import { givenText } from '../given_value.mjs';

export const kFormats = [png, gif, mp4, webm, html];

export function formatNamed(name) {
    if (typeof name !== 'string')
        throw new Error(`形式は文字列で指定してください（${givenText(name)}）`);
    const format = kFormats.find((f) => f.meta.format === name);
    if (!format)
        throw new Error(`「${name}」という形式はありません（${kFormats.map((f) => f.meta.format).join('、')}）`);
    return format;
}

// Why each format cannot be made here: { format: reason } for those that cannot.
export async function unavailableFormats(painter) {
    const reasons = {};
    for (const format of kFormats) {
        const reason = await format.featureTest(painter);
        if (reason)
            reasons[format.meta.format] = reason;
    }
    return reasons;
}

// The largest scale of `format` that this browser makes.
function largestScaleOf(format, painter) {
    return format.largestScale?.(painter) ?? format.meta.maxScale;
}

// The largest scale of each format that this browser makes: { format: scale }.
export async function largestScales(painter) {
    const scales = {};
    for (const format of kFormats)
        scales[format.meta.format] = await largestScaleOf(format, painter);
    return scales;
}

// One export of `war`: the options as window.senki.exportFile takes them;
// a format that streams writes into `destination` when given one.
export async function exportWar(context, war, { format: name, ...options }, signal, progress, destination = null) {
    const format = formatNamed(name);
    const reason = await format.featureTest(context.painter);
    if (reason)
        throw new Error(reason);
    const request = movieRequest(war, options, await largestScaleOf(format, context.painter));
    return format.encode(signal, context, war, request, progress, destination);
}
