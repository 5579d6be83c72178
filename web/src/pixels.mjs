// Pixels as ImageData holds them, four bytes R, G, B, A, read as one
// 32-bit number: the colours that the page draws in itself (letters, the
// movie's legend) and that its encoders read.

const kLittleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

/**
 * A 0xRRGGBB colour as one opaque pixel.
 * @param {number} rgb
 */
export function pixelValue(rgb) {
    const r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return (kLittleEndian ? (0xff << 24) | (b << 16) | (g << 8) | r : (r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
}

/**
 * A pixel back to 0xRRGGBB.
 * @param {number} pixel
 */
export function rgbOfPixel(pixel) {
    return kLittleEndian ? ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >> 16) & 0xff) : pixel >>> 8;
}

// A pixel's three colour bytes as one number below 2^24, in the pixel's own
// byte order: as unique as the colour, and one step to take.
/** @param {number} pixel */
export function colourKey(pixel) {
    return kLittleEndian ? pixel & 0xffffff : pixel >>> 8;
}
