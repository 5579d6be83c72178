// The map of one record as a PNG, pixel for pixel, as the map shows it,
// with its front lines when they are asked for.

import { mapFacts } from '../facts.mjs';
import { scaledSharp } from '../painter.mjs';
import { formatMeta } from './meta.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { War } from '../war.mjs'
 */

const meta = formatMeta('png');

export function featureTest() {
    return typeof OffscreenCanvas === 'function' ? null : 'このブラウザは画像を書き出せません';
}

/**
 * `pixels` (RGBA pixels) as a PNG file.
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
export async function pngOf(pixels, width, height) {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    if (!context)
        throw new Error('このブラウザは画像を書き出せません');
    const rgba = new Uint8ClampedArray(/** @type {ArrayBuffer} */ (pixels.buffer), pixels.byteOffset, pixels.length * 4);
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    return canvas.convertToBlob({ type: meta.mime });
}

/**
 * The record `request.from`, as the viewer paints it, scaled.
 * @param {AbortSignal | null} signal
 * @param {ExportContext} context
 * @param {War} war
 * @param {MovieRequest} request
 */
export async function encode(signal, { painter }, war, request) {
    signal?.throwIfAborted();
    const { width, height } = painter;
    const owners = war.ownersOf(request.from);
    const map = painter.paint(owners);
    if (request.frontLines)
        painter.drawFrontLines(owners, map, mapFacts.kFrontLineColour);
    return pngOf(scaledSharp(map, width, height, request.scale), width * request.scale, height * request.scale);
}
