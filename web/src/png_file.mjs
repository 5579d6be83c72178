// A picture as a PNG file as the program writes one: its colours in a
// table when it has no more than 256 (a map has a few dozen), else its
// pixels as RGB; no chunk but those that decoding needs. The rows are
// deflated by the browser's own zlib (CompressionStream), in Node as well.

import { colourKey, rgbOfPixel } from './pixels.mjs';

const kSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

/** @type {Uint32Array | null} */
let crcTable = null;

/** @param {Uint8Array} bytes */
function crc32(bytes) {
    crcTable ??= Uint32Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k)
            c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i)
        crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
}

/**
 * One chunk: its length, type, data and the CRC of type and data.
 * @param {string} type
 * @param {Uint8Array} data
 */
function chunk(type, data) {
    const bytes = new Uint8Array(12 + data.length);
    const view = new DataView(bytes.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i)
        bytes[4 + i] = type.charCodeAt(i);
    bytes.set(data, 8);
    view.setUint32(8 + data.length, crc32(bytes.subarray(4, 8 + data.length)));
    return bytes;
}

/** @param {Uint8Array} bytes */
async function deflated(bytes) {
    const stream = new Blob([/** @type {Uint8Array<ArrayBuffer>} */ (bytes)]).stream()
        .pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * The rows of the picture with its colours in a table, each after its
 * filter byte (none), and the table as 0xRRGGBB; null past 256 colours.
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
function indexedRows(pixels, width, height) {
    /** @type {Map<number, number>} */
    const index = new Map();
    /** @type {number[]} */
    const table = [];
    const rows = new Uint8Array((width + 1) * height);
    let last = -1, lastIndex = 0;
    for (let y = 0; y < height; ++y) {
        let at = y * (width + 1) + 1;
        for (let x = 0, i = y * width; x < width; ++x, ++i, ++at) {
            // A map is long runs of one colour: a run costs one look-up.
            const key = colourKey(pixels[i]);
            if (key !== last) {
                let found = index.get(key);
                if (found === undefined) {
                    if (table.length === 256)
                        return null;
                    found = table.length;
                    index.set(key, found);
                    table.push(rgbOfPixel(pixels[i]));
                }
                last = key;
                lastIndex = found;
            }
            rows[at] = lastIndex;
        }
    }
    return { rows, table };
}

/**
 * The RGB rows of the picture, each after its filter byte (none).
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
function rgbRows(pixels, width, height) {
    const rows = new Uint8Array((width * 3 + 1) * height);
    for (let y = 0, at = 0, i = 0; y < height; ++y) {
        rows[at++] = 0;
        for (let x = 0; x < width; ++x, ++i) {
            const rgb = rgbOfPixel(pixels[i]);
            rows[at++] = rgb >> 16;
            rows[at++] = (rgb >> 8) & 0xff;
            rows[at++] = rgb & 0xff;
        }
    }
    return rows;
}

/**
 * `pixels` (RGBA pixels, opaque, width × height) as the bytes of a PNG file.
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
export async function pngBytes(pixels, width, height) {
    const indexed = indexedRows(pixels, width, height);
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, indexed ? 3 : 2, 0, 0, 0], 8); // 8 bits, indexed or RGB, deflate, no filter choice, no interlace
    const parts = [Uint8Array.from(kSignature), chunk('IHDR', header)];
    if (indexed) {
        const table = new Uint8Array(indexed.table.length * 3);
        indexed.table.forEach((rgb, i) => table.set([rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff], i * 3));
        parts.push(chunk('PLTE', table));
    }
    parts.push(chunk('IDAT', await deflated(indexed ? indexed.rows : rgbRows(pixels, width, height))));
    parts.push(chunk('IEND', new Uint8Array(0)));
    const file = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) {
        file.set(part, at);
        at += part.length;
    }
    return file;
}
