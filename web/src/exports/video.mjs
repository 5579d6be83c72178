// The war as an MP4 (H.264) or a WebM (VP9) movie, encoded by the browser's
// WebCodecs and written by mediabunny: every frame of every record, as
// `senki-export movie` writes them, at an even height (the bottom row
// repeated once) for the encoders' 4:2:0 pictures, in BT.601 colours of
// limited range that the file declares no more than the program's does.
//
// The encoder is asked for what it makes fast: a quantizer where it takes
// one (the quality the program's movies have), else a rate; a key frame at
// the program's intervals. A VP9 record's picture is coded once and its
// further frames only show it again (one byte each), which spares the
// browser's VP9 encoder, slow in Firefox, all but one frame a record; should
// the encoder keep a picture nowhere or leave a frame out, the movie is made
// again with every frame coded. A movie to fit a size is made at the rates
// that the program's search finds, the best that fits kept.
//
// Each record is made in the same memory as the one before; the movie goes
// straight into a file where the page is given one to write. A cancel ends
// it at the next frame.

import {
    BufferTarget, EncodedPacket, EncodedVideoPacketSource, Mp4OutputFormat, Output, StreamTarget, WebMOutputFormat,
} from 'mediabunny';

import { RateSearch } from '../core_encoders.mjs';
import { codecFacts, exportFacts } from '../facts.mjs';
import { FrameComposer, framesOf, pictureSize, totalFrames } from '../frames.mjs';
import { avcCodecString, avcConfigFromKeyFrame } from './avc.mjs';
import { i420Of } from './i420.mjs';
import { formatMeta } from './meta.mjs';
import { nextFrame } from './turns.mjs';
import { keptPicture, showAgain, vp9CodecString } from './vp9.mjs';

/**
 * @import { OutputFormat, StreamTargetChunk } from 'mediabunny'
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { Painter } from '../core_painter.mjs'
 * @import { War } from '../war.mjs'
 * @import { FormatMeta } from './meta.mjs'
 * @typedef {{ width: number, height: number }} FrameSize
 * @typedef {{ write(chunk: StreamTargetChunk): Promise<void> }} MovieDestination where a movie is written as it is made
 * @typedef {{ bitrate: number } | null} Rate a rate to keep to, or null for the encoder's best
 */

const kProbeRate = 30; // frames a second: the scales offered are those this rate takes
const kProbeBitrate = 5_000_000; // bits a second: any serves, the encoders answer for the size
const kQueued = 4; // frames the encoder holds before the next is given
const kLowestRate = 10_000; // bits a second: no try of a size to fit asks for less

// Asked where nothing may be coded once for several frames.
class EveryFrame extends Error {}

/**
 * The size of a movie's frames at `scale`, with the legend beside the map
 * or not: an odd height made even.
 * @param {Painter} painter
 * @param {number} scale
 * @returns {FrameSize}
 */
function frameSize(painter, scale, withLegend = false) {
    const picture = pictureSize(painter, withLegend);
    const height = picture.height * scale;
    return { width: picture.width * scale, height: height + (height % 2) };
}

/**
 * The rate that the movies of the page's high quality are made at, where
 * the encoder takes no quantizer: mediabunny's for its high quality, which
 * the page's movies were first made with.
 * @param {'avc' | 'vp9'} codec
 * @param {number} width
 * @param {number} height
 */
function highQualityRate(codec, width, height) {
    const scaled = 3_000_000 * ((width * height) / (1920 * 1080)) ** 0.95;
    return Math.ceil((scaled * (codec === 'vp9' ? 0.6 : 1) * 0.3 * Math.exp(2.5538 * 0.75)) / 1000) * 1000;
}

/**
 * @typedef {object} VideoCodec
 * @property {'avc' | 'vp9'} codec
 * @property {(streaming: boolean) => OutputFormat} makeFormat the container, for a file written as it is made or not
 * @property {(fps: number) => number} keyFrameEvery frames between two key frames
 * @property {(width: number, height: number, fps: number, bitrate: number) => string} codecString
 * @property {number} quantizer the quantizer of the page's high quality
 * @property {boolean} showsAgain whether a picture once coded can be shown again by a frame of its own
 * @property {'quality' | 'realtime'} latency what the encoder is asked to favour: 'realtime' codes faster
 */

/**
 * The encoder configurations to try, the first that this browser takes
 * wins: a quantizer unless a rate is asked for, then the rate.
 * @param {VideoCodec} videoCodec
 * @param {FrameSize} size
 * @param {number} fps
 * @param {Rate} rate
 * @returns {{ config: VideoEncoderConfig, quantizer: number | null }[]}
 */
function encoderConfigs({ codec, codecString, quantizer, latency }, { width, height }, fps, rate) {
    const bitrate = rate?.bitrate ?? highQualityRate(codec, width, height);
    const base = {
        codec: codecString(width, height, fps, bitrate), width, height, framerate: fps, latencyMode: latency,
        ...(codec === 'avc' ? { avc: { format: /** @type {const} */ ('avc') } } : {}),
    };
    /** @type {{ config: VideoEncoderConfig, quantizer: number | null }[]} */
    const configs = [];
    if (!rate)
        configs.push({ config: { ...base, bitrateMode: 'quantizer' }, quantizer });
    configs.push({ config: { ...base, bitrate, bitrateMode: 'variable' }, quantizer: null });
    return configs;
}

/**
 * @param {FormatMeta} meta
 * @param {VideoCodec} videoCodec
 */
function videoFormat(meta, videoCodec) {
    const { codec, makeFormat, keyFrameEvery, codecString } = videoCodec;
    /** @type {Promise<number> | null} */
    let largest = null;
    /**
     * Whether this browser's encoder takes frames of `size` at `fps`. Asked of
     * WebCodecs itself: mediabunny's canEncodeVideo leaves an encoder open in
     * Firefox at each size it asks about.
     * @param {FrameSize} size
     * @param {number} fps
     */
    const encodes = async ({ width, height }, fps) => {
        if (typeof VideoEncoder !== 'function')
            return false;
        const config = { codec: codecString(width, height, fps, kProbeBitrate), width, height, framerate: fps, bitrate: kProbeBitrate };
        return (await VideoEncoder.isConfigSupported(config).catch(() => ({ supported: false }))).supported === true;
    };

    /**
     * The movie of `request` into `target`, coded at `rate` (the encoder's
     * best quality for null), every frame coded when `everyFrame`. Its size
     * in bytes.
     * @param {AbortSignal | null} signal
     * @param {ExportContext} context
     * @param {War} war
     * @param {MovieRequest} request
     * @param {(done: number) => void} progress
     * @param {BufferTarget | StreamTarget} target
     * @param {Rate} rate
     * @param {boolean} everyFrame
     */
    const write = async (signal, context, war, request, progress, target, rate, everyFrame) => {
        const size = frameSize(context.painter, request.scale, request.legend);
        const { width, height } = size;
        const frames = totalFrames(request);
        const composer = new FrameComposer(context, war, request, request.scale);
        const output = new Output({ format: makeFormat(target instanceof StreamTarget), target });
        const source = new EncodedVideoPacketSource(codec);
        output.addVideoTrack(source, { frameRate: request.fps, maximumPacketCount: frames });
        if (request.title)
            output.setMetadataTags({ title: request.title });
        let chosen = null;
        for (const candidate of encoderConfigs(videoCodec, size, request.fps, rate)) {
            if ((await VideoEncoder.isConfigSupported(candidate.config).catch(() => ({ supported: false }))).supported) {
                chosen = candidate;
                break;
            }
        }
        if (!chosen)
            throw new Error(`このブラウザは ${width}×${height}、毎秒 ${request.fps} フレームの ${meta.label} を書き出せません`);
        const { config, quantizer } = chosen;
        const frameTime = (/** @type {number} */ index) => Math.round((index * 1e6) / request.fps);
        // What each picture given to the encoder stands for, by its time: its
        // first frame and how many frames show it.
        /** @type {Map<number, { index: number, count: number }>} */
        const given = new Map();
        /** @type {{ chunk: EncodedVideoChunk, meta: EncodedVideoChunkMetadata | undefined }[]} */
        const made = [];
        /** @type {Error | null} */
        let failure = null;
        const encoder = new VideoEncoder({
            output: (chunk, chunkMeta) => made.push({ chunk, meta: chunkMeta }),
            error: (error) => {
                failure = error;
            },
        });
        let written = 0; // frames in the file so far
        let declared = false;
        // Hands the encoder's chunks, in their order, to the file; where a
        // picture stands for several frames, the further frames after it.
        const flushMade = async () => {
            while (made.length > 0) {
                const { chunk, meta: chunkMeta } = /** @type {typeof made[number]} */ (made.shift());
                const packet = EncodedPacket.fromEncodedChunk(chunk);
                /** @type {EncodedVideoChunkMetadata | undefined} */
                let packetMeta;
                if (!declared) {
                    packetMeta = declareAsTheProgram(codec, packet, chunkMeta, config.codec);
                    declared = true;
                }
                const one = 1 / request.fps;
                if (everyFrame) {
                    // Each frame its own, in the encoder's order (B-frames come before the frames they precede).
                    await source.add(packet.clone({ duration: one }), packetMeta);
                    progress(++written / frames);
                    continue;
                }
                const picture = given.get(chunk.timestamp);
                if (!picture || picture.index !== written)
                    throw new EveryFrame('the encoder left a frame out');
                given.delete(chunk.timestamp);
                const kept = picture.count > 1 ? keptPicture(packet.data) : null;
                if (picture.count > 1 && !kept)
                    throw new EveryFrame('the encoder keeps the picture nowhere');
                await source.add(packet.clone({ timestamp: picture.index / request.fps, duration: one }), packetMeta);
                for (let k = 1; k < picture.count; ++k)
                    await source.add(new EncodedPacket(showAgain(/** @type {NonNullable<typeof kept>} */ (kept)), 'delta',
                        (picture.index + k) / request.fps, one));
                written += picture.count;
                progress(written / frames);
            }
        };
        const picture = new Uint32Array(width * height);
        const planes = new Uint8Array((width * height * 3) / 2);
        const keyEvery = keyFrameEvery(request.fps);
        try {
            await output.start();
            encoder.configure(config);
            let index = 0;
            let nextKey = 0;
            for (let record = request.from; record <= request.to; ++record) {
                const composed = composer.compose(record);
                picture.set(composed);
                picture.copyWithin(composed.length, composed.length - width, composed.length); // an odd height's last row
                const planesOf = i420Of(picture, width, height, planes);
                const count = framesOf(request, record);
                // One picture for all of the record's frames, or one for each.
                for (let k = 0; k < count; k += everyFrame ? 1 : count) {
                    const shows = everyFrame ? 1 : count;
                    const at = index + k;
                    const frame = new VideoFrame(planesOf, {
                        format: 'I420', codedWidth: width, codedHeight: height, timestamp: frameTime(at),
                        duration: frameTime(at + shows) - frameTime(at),
                        colorSpace: {}, // none declared, as the program's
                    });
                    if (!everyFrame)
                        given.set(frameTime(at), { index: at, count: shows });
                    const keyFrame = at >= nextKey;
                    if (keyFrame)
                        nextKey = at + keyEvery;
                    /** @type {VideoEncoderEncodeOptions} */
                    const options = { keyFrame };
                    if (quantizer !== null)
                        Object.assign(options, codec === 'avc' ? { avc: { quantizer } } : { vp9: { quantizer } });
                    encoder.encode(frame, options);
                    frame.close();
                    while (encoder.encodeQueueSize > kQueued && !failure)
                        await new Promise((resolve) => { encoder.addEventListener('dequeue', resolve, { once: true }); });
                    if (failure)
                        throw failure;
                    await flushMade();
                    await nextFrame(signal);
                }
                index += count;
            }
            await encoder.flush();
            if (failure)
                throw failure;
            await flushMade();
            if (written !== frames)
                throw new EveryFrame('the encoder left frames out');
            await output.finalize();
        } catch (error) {
            if (encoder.state !== 'closed')
                encoder.close();
            if (output.state !== 'finalized' && output.state !== 'canceled')
                await output.cancel();
            throw error;
        }
        encoder.close();
        return target instanceof BufferTarget ? target.buffer?.byteLength ?? 0 : written;
    };

    /**
     * The movie of `request`: every frame coded once where a picture cannot
     * be shown again.
     * @param {AbortSignal | null} signal
     * @param {ExportContext} context
     * @param {War} war
     * @param {MovieRequest} request
     * @param {(done: number) => void} progress
     * @param {() => BufferTarget | StreamTarget} makeTarget
     * @param {Rate} rate
     */
    const writeAnyway = async (signal, context, war, request, progress, makeTarget, rate) => {
        if (videoCodec.showsAgain) {
            const target = makeTarget();
            try {
                return { target, bytes: await write(signal, context, war, request, progress, target, rate, false) };
            } catch (error) {
                if (!(error instanceof EveryFrame))
                    throw error;
            }
        }
        const target = makeTarget();
        return { target, bytes: await write(signal, context, war, request, progress, target, rate, true) };
    };

    const format = {
        /** @param {Painter} painter */
        async featureTest(painter) {
            if (typeof VideoEncoder !== 'function')
                return 'このブラウザには動画のエンコーダー（WebCodecs）がありません';
            return (await encodes(frameSize(painter, 1), kProbeRate)) ? null : `このブラウザは ${meta.label} を書き出せません`;
        },
        /**
         * The size of this browser's movies as a share of the program's,
         * the same frames at the same quality, at ×1, ×2 and so on (the last
         * for every larger scale), measured on the demo and on a 600-record
         * war at ×1 to ×3 (node bench/web/page_bench.mjs --estimates):
         * Firefox's VP9 encoder makes about 0.7 of libvpx's file, its H.264
         * encoder as much as x264's at ×1 and about 1.3 and 1.2 of it at ×2
         * and ×3; Chromium's about the same as the program's.
         */
        sizeShare() {
            if (!/\bFirefox\//.test(navigator.userAgent))
                return [];
            return codec === 'vp9' ? [0.7] : [1, 1.3, 1.2];
        },
        /**
         * The largest scale whose movie this browser's encoder takes; 0 for none.
         * @param {Painter} painter
         */
        largestScale(painter) {
            // Every scale asked at once: one question can take the encoder a
            // second, and the page waits for the answers before a movie.
            largest ??= Promise.all(Array.from({ length: meta.maxScale },
                (_, index) => encodes(frameSize(painter, index + 1), kProbeRate)))
                .then((taken) => (taken.includes(false) ? taken.indexOf(false) : taken.length));
            return largest;
        },
        /**
         * The movie as a Blob, or null once written into `destination` when
         * given one; a movie to fit a size is made into memory at the rates
         * the search finds, and the best that fits given.
         * @param {AbortSignal | null} signal
         * @param {ExportContext} context
         * @param {War} war
         * @param {MovieRequest} request
         * @param {(done: number) => void} progress
         * @param {MovieDestination | null} destination
         */
        async encode(signal, context, war, request, progress, destination) {
            const size = frameSize(context.painter, request.scale, request.legend);
            if (!(await encodes(size, request.fps)))
                throw new Error(`このブラウザは ${size.width}×${size.height}、毎秒 ${request.fps} フレームの ${meta.label} を書き出せません`);
            if (request.maxBytes > 0) {
                const search = new RateSearch(request.maxBytes, totalFrames(request) / request.fps);
                /** @type {ArrayBuffer | null} */
                let best = null;
                let smallest = Infinity, asked = 0;
                while (search.goesOn) {
                    // A browser's encoder may spend no less below some rate, and
                    // refuse a rate far below it: the search ends there.
                    const bitrate = Math.max(search.bitsPerSecond(), kLowestRate);
                    if (bitrate === asked)
                        break;
                    asked = bitrate;
                    const tries = search.tries;
                    let made;
                    try {
                        made = await writeAnyway(signal, context, war, request, (done) => progress((tries + done) / exportFacts.kMaxRateTries),
                            () => new BufferTarget(), { bitrate });
                    } catch (error) {
                        if (/** @type {Error} */ (error).name !== 'NotSupportedError' || tries === 0)
                            throw error;
                        break;
                    }
                    smallest = Math.min(smallest, made.bytes);
                    if (search.take(made.bytes))
                        best = /** @type {BufferTarget} */ (made.target).buffer;
                }
                if (!best)
                    throw new Error(`この動画は ${(request.maxBytes / 1e6).toFixed(1)} MB に収まりませんでした` +
                        `（このブラウザでは ${(smallest / 1e6).toFixed(1)} MB より小さくできません）`);
                progress(1);
                return new Blob([best], { type: meta.mime });
            }
            const { target } = await writeAnyway(signal, context, war, request, progress, () => (destination
                ? new StreamTarget(new WritableStream({ write: (command) => destination.write(command) }), { chunked: true })
                : new BufferTarget()), null);
            if (destination)
                return null;
            const { buffer } = /** @type {BufferTarget} */ (target);
            if (!buffer)
                throw new Error('the movie was not kept');
            return new Blob([buffer], { type: meta.mime });
        },
    };
    return format;
}

// What the encoder says of the movie, as the file is to declare it: a record
// of the parameter sets that the frames really use, and no colours, as the
// program declares none.
/**
 * @param {'avc' | 'vp9'} codec
 * @param {EncodedPacket} packet
 * @param {EncodedVideoChunkMetadata | undefined} meta
 * @param {string} codecString what the encoder was asked for
 * @returns {EncodedVideoChunkMetadata}
 */
function declareAsTheProgram(codec, packet, meta, codecString) {
    const config = meta?.decoderConfig ?? { codec: codecString };
    config.colorSpace = undefined;
    if (codec === 'avc' && packet.type === 'key')
        config.description = avcConfigFromKeyFrame(packet.data) ?? config.description;
    return { ...meta, decoderConfig: config };
}

// An MP4 written into a file keeps room for its index at the start, so that
// the frames go to the file as they come.
export const mp4 = videoFormat(formatMeta('mp4'), {
    codec: 'avc',
    makeFormat: (streaming) => new Mp4OutputFormat({ fastStart: streaming ? 'reserve' : 'in-memory' }),
    keyFrameEvery: () => codecFacts.kX264KeyFrameEvery,
    codecString: (width, height, fps) => avcCodecString(width, height, fps),
    quantizer: 22,
    showsAgain: false,
    latency: 'quality',
});

export const webm = videoFormat(formatMeta('webm'), {
    codec: 'vp9',
    makeFormat: () => new WebMOutputFormat(),
    keyFrameEvery: (fps) => codecFacts.kVp9KeyFrameSeconds * fps,
    codecString: (width, height, _fps, bitrate) => vp9CodecString(width, height, bitrate),
    quantizer: 28,
    showsAgain: true,
    latency: 'realtime',
});
