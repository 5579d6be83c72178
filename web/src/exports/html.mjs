// The war page for a range of records: this page with that war and the
// player's names in it, byte for byte the file that `senki-export html` writes.

import { pageHtml } from '../page_file.mjs';
import { warPageData } from '../war_page_data.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { War } from '../war.mjs'
 */

export function featureTest() {
    return null;
}

/**
 * @param {AbortSignal | null} signal
 * @param {ExportContext} context
 * @param {War} war
 * @param {MovieRequest} request
 */
export async function encode(signal, { pageParts, names }, war, request) {
    signal?.throwIfAborted();
    const data = warPageData(war, request.from, request.to, request.scale, names);
    const html = pageHtml(pageParts, { first: request.from, title: request.title, data });
    return new Blob([html], { type: 'text/html;charset=utf-8' });
}
