// What an H.264 movie declares about itself: the codec string of its
// profile and level, and its decoder configuration record (avcC) when the
// encoder gives a wrong one.

// The levels of H.264 with their limits in macroblocks (16 × 16 pixels): a
// frame's and a second's.
/** @type {[number, number, number][]} */
const kLevels = [
    [10, 99, 1485], [11, 396, 3000], [12, 396, 6000], [13, 396, 11880], [20, 396, 11880], [21, 792, 19800],
    [22, 1620, 20250], [30, 1620, 40500], [31, 3600, 108000], [32, 5120, 216000], [40, 8192, 245760],
    [41, 8192, 245760], [42, 8704, 522240], [50, 22080, 589824], [51, 36864, 983040], [52, 36864, 2073600],
    [60, 139264, 4177920], [61, 139264, 8355840], [62, 139264, 16711680],
];
const kHighProfile = 100; // 4:2:0 in 8 bits, as `senki-export` writes it

// The codec string of a High profile movie of `width` × `height` at `fps`:
// the smallest level whose limits the frames fit, or the highest.
/**
 * @param {number} width
 * @param {number} height
 * @param {number} fps
 */
export function avcCodecString(width, height, fps) {
    const across = Math.ceil(width / 16), down = Math.ceil(height / 16);
    const fits = (/** @type {[number, number, number]} */ [, frame, second]) => across * down <= frame &&
        across * down * fps <= second && Math.max(across, down) <= Math.sqrt(8 * frame);
    const [level] = kLevels.find(fits) ?? kLevels[kLevels.length - 1];
    const hex = (/** @type {number} */ byte) => byte.toString(16).padStart(2, '0');
    return `avc1.${hex(kHighProfile)}00${hex(level)}`;
}

const kSequenceParameterSet = 7;
const kPictureParameterSet = 8;

// The decoder configuration record of the parameter sets that a key frame
// carries in itself (NAL units each after its length in 4 bytes), or null
// when it carries none. Firefox gives a record whose parameter sets start
// with their header byte twice, which players then misread; the frames'
// own copies are right.
/** @param {Uint8Array} frame */
export function avcConfigFromKeyFrame(frame) {
    /** @type {Record<number, Uint8Array[]>} */
    const units = { [kSequenceParameterSet]: [], [kPictureParameterSet]: [] };
    const view = new DataView(frame.buffer, frame.byteOffset, frame.byteLength);
    for (let at = 0; at + 4 < frame.length;) {
        const length = view.getUint32(at);
        const unit = frame.subarray(at + 4, at + 4 + length);
        units[unit[0] & 0x1f]?.push(unit);
        at += 4 + length;
    }
    const [sps] = units[kSequenceParameterSet], pps = units[kPictureParameterSet];
    if (!sps || pps.length === 0)
        return null;
    const bytes = [1, sps[1], sps[2], sps[3], 0xff, 0xe1]; // version, profile, level; lengths in 4 bytes; one SPS
    const add = (/** @type {Uint8Array} */ unit) => bytes.push(unit.length >> 8, unit.length & 0xff, ...unit);
    add(sps);
    bytes.push(pps.length);
    pps.forEach(add);
    if (sps[1] === kHighProfile)
        bytes.push(0xfd, 0xf8, 0xf8, 0); // 4:2:0, 8-bit luma and chroma, no SPS extension
    return Uint8Array.from(bytes);
}
