// Every export of the page behind one shape: `meta` (format, label,
// extension, MIME type, largest scale), `featureTest()` (null, or why this
// browser cannot make it) and `encode(signal, context, war, request,
// progress)` → Blob.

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
export async function unavailableFormats() {
    const reasons = {};
    for (const format of kFormats) {
        const reason = await format.featureTest();
        if (reason)
            reasons[format.meta.format] = reason;
    }
    return reasons;
}

// One export of `war`: the options as window.senki.exportFile takes them.
export async function exportWar(context, war, { format: name, ...options }, signal, progress) {
    const format = formatNamed(name);
    const reason = await format.featureTest();
    if (reason)
        throw new Error(reason);
    const request = movieRequest(war, options, format.meta.maxScale);
    return format.encode(signal, context, war, request, progress);
}
