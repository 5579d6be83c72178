// What the page knows of each export before it makes one: its name, label,
// extension and MIME type, its largest scale, whether it is one record's
// picture, and whether it `streams` into a file as it is made. The page's
// thread lists these; the worker makes the files.

import { exportFacts } from '../facts.mjs';
import { givenText } from '../given_value.mjs';

/**
 * @typedef {{ format: 'png' | 'gif' | 'mp4' | 'webm' | 'html', label: string, extension: string, mime: string,
 *             maxScale: number, oneRecord?: boolean, streams?: boolean }} FormatMeta
 */

const { kMaxScale, kMaxWarPageZoom } = exportFacts;

/** @type {FormatMeta[]} */
export const kFormatMetas = [
    { format: 'png', label: 'PNG（表示中の地図）', extension: 'png', mime: 'image/png', maxScale: kMaxScale, oneRecord: true },
    { format: 'gif', label: 'GIF', extension: 'gif', mime: 'image/gif', maxScale: kMaxScale },
    { format: 'mp4', label: 'MP4（H.264）', extension: 'mp4', mime: 'video/mp4', maxScale: kMaxScale, streams: true },
    { format: 'webm', label: 'WebM（VP9）', extension: 'webm', mime: 'video/webm', maxScale: kMaxScale, streams: true },
    { format: 'html', label: 'HTML（戦記のページ）', extension: 'html', mime: 'text/html', maxScale: kMaxWarPageZoom },
];

/**
 * The export named `name`; throws with the names there are for any other.
 * @param {unknown} name
 */
export function formatMeta(name) {
    if (typeof name !== 'string')
        throw new Error(`形式は文字列で指定してください（${givenText(name)}）`);
    const meta = kFormatMetas.find((m) => m.format === name);
    if (!meta)
        throw new Error(`「${name}」という形式はありません（${kFormatMetas.map((m) => m.format).join('、')}）`);
    return meta;
}
