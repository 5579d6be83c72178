// What a VP9 movie says of itself, and a frame that shows a picture again:
// a record's picture lasts many frames, and once it has been coded, each
// further frame is one byte that shows the reference it was kept in
// (show_existing_frame), as a decoder takes any VP9 frame.

// The levels of VP9 with their largest picture and rate.
/** @type {[number, number, number][]} */
const kLevels = [
    [10, 36864, 200000], [11, 73728, 800000], [20, 122880, 1800000], [21, 245760, 3600000], [30, 552960, 7200000],
    [31, 983040, 12000000], [40, 2228224, 18000000], [41, 2228224, 30000000], [50, 8912896, 60000000],
    [51, 8912896, 120000000], [52, 8912896, 180000000], [60, 35651584, 180000000], [61, 35651584, 240000000],
    [62, 35651584, 480000000],
];

/**
 * The codec string of a profile 0 movie of `width` × `height` at `bitrate`
 * bits a second: the smallest level that takes both, or the highest.
 * @param {number} width
 * @param {number} height
 * @param {number} bitrate
 */
export function vp9CodecString(width, height, bitrate) {
    const [level] = kLevels.find(([, size, rate]) => width * height <= size && bitrate <= rate) ?? kLevels[kLevels.length - 1];
    return `vp09.00.${String(level).padStart(2, '0')}.08`;
}

/** Reads a frame's header bit by bit, from its first byte. */
class Bits {
    /** @param {Uint8Array} bytes */
    constructor(bytes) {
        this.bytes = bytes;
        this.at = 0;
    }

    /** @param {number} count */
    read(count) {
        let value = 0;
        for (let i = 0; i < count; ++i, ++this.at) {
            if (this.at >= this.bytes.length * 8)
                throw new RangeError('the frame ends inside its header');
            value = (value << 1) | ((this.bytes[this.at >> 3] >> (7 - (this.at & 7))) & 1);
        }
        return value;
    }
}

/**
 * The frames of a packet: one, or those of a superframe, as its index at
 * the end gives them.
 * @param {Uint8Array} packet
 */
function framesOf(packet) {
    const marker = packet[packet.length - 1];
    if ((marker & 0xe0) !== 0xc0)
        return [packet];
    const sizeBytes = ((marker >> 3) & 3) + 1, count = (marker & 7) + 1;
    const indexLength = 2 + sizeBytes * count;
    if (packet.length < indexLength || packet[packet.length - indexLength] !== marker)
        return [packet];
    const frames = [];
    let at = 0;
    for (let i = 0, p = packet.length - indexLength + 1; i < count; ++i) {
        let size = 0;
        for (let b = 0; b < sizeBytes; ++b, ++p)
            size |= packet[p] << (8 * b);
        frames.push(packet.subarray(at, at + size));
        at += size;
    }
    return frames;
}

/**
 * Where the picture that `packet` shows is kept once it is decoded: the
 * profile, and a reference slot that holds it; null when the picture it
 * shows is kept in none (a decoder then cannot show it again).
 * @param {Uint8Array} packet
 * @returns {{ profile: number, slot: number } | null}
 */
export function keptPicture(packet) {
    const frames = framesOf(packet);
    const frame = frames[frames.length - 1]; // the one a superframe shows is its last
    try {
        const bits = new Bits(frame);
        if (bits.read(2) !== 2)
            return null;
        const profile = bits.read(1) | (bits.read(1) << 1);
        if (profile === 3)
            bits.read(1);
        if (bits.read(1) === 1)
            return { profile, slot: bits.read(3) }; // it shows a kept picture itself
        const keyFrame = bits.read(1) === 0;
        const shown = bits.read(1) === 1;
        const errorResilient = bits.read(1) === 1;
        if (!shown)
            return null;
        if (keyFrame)
            return { profile, slot: 0 }; // a key frame is kept in every slot
        if (!errorResilient)
            bits.read(2); // reset_frame_context
        const refreshed = bits.read(8);
        if (refreshed === 0)
            return null;
        return { profile, slot: 31 - Math.clz32(refreshed & -refreshed) };
    } catch {
        return null;
    }
}

/**
 * The frame that shows the picture kept in `slot` again: its header alone.
 * @param {{ profile: number, slot: number }} kept
 */
export function showAgain({ profile, slot }) {
    const bits = [1, 0, profile & 1, profile >> 1, ...(profile === 3 ? [0] : []), 1, (slot >> 2) & 1, (slot >> 1) & 1, slot & 1];
    const bytes = new Uint8Array(Math.ceil(bits.length / 8));
    bits.forEach((bit, i) => {
        bytes[i >> 3] |= bit << (7 - (i & 7));
    });
    return bytes;
}
