// The map of one record as a PNG, pixel for pixel, as the map shows it,
// with its front lines when they are asked for, written as the program
// writes its PNGs.

import { scaledSharp } from '../core_painter.mjs';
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
    painter.paint(owners);
    if (request.frontLines)
        painter.drawFrontLines(owners);
    // Out of the module's memory: the PNG is made while the core runs on.
    const map = scaledSharp(painter.picture(), width, height, request.scale).slice();
    return pngOf(map, width * request.scale, height * request.scale);
}
