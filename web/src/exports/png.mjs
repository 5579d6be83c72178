// The map of one record as a PNG, pixel for pixel, as the map shows it.

import { scaledSharp } from '../painter.mjs';

export const meta = { format: 'png', label: 'PNG（表示中の地図）', extension: 'png', mime: 'image/png', maxScale: 8 };

export function featureTest() {
    return typeof OffscreenCanvas === 'function' ? null : 'このブラウザは画像を書き出せません';
}

// `pixels` (RGBA pixels) as a PNG file.
export async function pngOf(pixels, width, height) {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length * 4),
        width, height), 0, 0);
    return canvas.convertToBlob({ type: 'image/png' });
}

// The record `request.from`, as the viewer paints it, scaled.
export async function encode(signal, { painter }, war, request) {
    signal?.throwIfAborted();
    const { width, height } = painter;
    const map = painter.paint(war.ownersOf(request.from));
    return pngOf(scaledSharp(map, width, height, request.scale), width * request.scale, height * request.scale);
}
