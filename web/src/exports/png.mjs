// The map of one record as a PNG, pixel for pixel, as the map shows it,
// with its front lines when they are asked for, written as the program
// writes its PNGs.

import { mapFacts } from '../facts.mjs';
import { scaledSharp } from '../painter.mjs';
import { pngBytes } from '../png_file.mjs';
import { formatMeta } from './meta.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { War } from '../war.mjs'
 */

const meta = formatMeta('png');

export function featureTest() {
    return typeof CompressionStream === 'function' ? null : 'このブラウザは画像を圧縮できません';
}

/**
 * `pixels` (RGBA pixels) as a PNG file.
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
export async function pngOf(pixels, width, height) {
    return new Blob([/** @type {Uint8Array<ArrayBuffer>} */ (await pngBytes(pixels, width, height))], { type: meta.mime });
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
