// The war page for a range of records: this page with that war in it,
// byte for byte the file that `senki-export html` writes.

import { pageHtml } from '../page_file.mjs';
import { warPageData } from '../war_page_data.mjs';

export const meta = { format: 'html', label: 'HTML（戦記のページ）', extension: 'html', mime: 'text/html', maxScale: 3 };

export function featureTest() {
    return null;
}

export async function encode(signal, { pageParts }, war, request) {
    signal?.throwIfAborted();
    const data = warPageData(war, request.from, request.to, request.scale);
    const html = pageHtml(pageParts, { first: request.from, title: request.title, data });
    return new Blob([html], { type: 'text/html;charset=utf-8' });
}
