// A picture as the encoders take it: the planes of a 4:2:0 frame (I420) in
// BT.601 colours with limited range, as FFmpeg's scaler makes them for
// `senki-export movie`, so that the page's movies read alike. Each colour
// sample is the mean of its 2 × 2 pixels.

const kOne = 1 << 16; // the fixed point of the weights
/**
 * @param {number} r
 * @param {number} g
 * @param {number} b
 * @param {number} range
 */
const weights = (r, g, b, range) => [r, g, b].map((k) => Math.round(((k * range) / 255) * kOne));
const kLuma = weights(0.299, 0.587, 0.114, 219);
const kBlue = weights(-0.168736, -0.331264, 0.5, 224);
const kRed = weights(0.5, -0.418688, -0.081312, 224);

// The bytes of an I420 frame of `width` × `height` (both even) for `pixels`
// (RGBA, the pixels of a canvas); `into` is filled when given.
/**
 * @param {Uint32Array} pixels
 * @param {number} width
 * @param {number} height
 */
export function i420Of(pixels, width, height, into = new Uint8Array((width * height * 3) / 2)) {
    const rgba = new Uint8Array(pixels.buffer, pixels.byteOffset, width * height * 4);
    const blue = width * height, red = blue + (width * height) / 4;
    for (let i = 0, p = 0; i < width * height; ++i, p += 4)
        into[i] = (kLuma[0] * rgba[p] + kLuma[1] * rgba[p + 1] + kLuma[2] * rgba[p + 2] + 16 * kOne + kOne / 2) >> 16;
    let at = 0;
    for (let y = 0; y < height; y += 2) {
        for (let x = 0; x < width; x += 2, ++at) {
            const p = (y * width + x) * 4, q = p + width * 4; // the pixel and the one below it
            const r = rgba[p] + rgba[p + 4] + rgba[q] + rgba[q + 4];
            const g = rgba[p + 1] + rgba[p + 5] + rgba[q + 1] + rgba[q + 5];
            const b = rgba[p + 2] + rgba[p + 6] + rgba[q + 2] + rgba[q + 6];
            // Four pixels summed: the weights' fixed point and the mean in one shift.
            into[blue + at] = (kBlue[0] * r + kBlue[1] * g + kBlue[2] * b + 128 * 4 * kOne + 2 * kOne) >> 18;
            into[red + at] = (kRed[0] * r + kRed[1] * g + kRed[2] * b + 128 * 4 * kOne + 2 * kOne) >> 18;
        }
    }
    return into;
}
