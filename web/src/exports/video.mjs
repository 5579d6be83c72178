// The war as an MP4 (H.264) or a WebM (VP9) movie, encoded by the browser's
// WebCodecs through mediabunny: every frame of every record, as `senki-export
// movie` writes them, at an even height (the bottom row repeated once) for
// the encoders' 4:2:0 pictures, in BT.601 colours of limited range that the
// file declares no more than the program's does. Each add() waits while the
// encoder's queue is full, and each record is made in the same memory as the
// one before; the movie goes straight into a file where the page is given one
// to write. A cancel ends it at the next frame.

import {
    BufferTarget, Mp4OutputFormat, Output, QUALITY_HIGH, StreamTarget, VideoSample, VideoSampleSource,
    WebMOutputFormat,
} from 'mediabunny';

import { codecFacts } from '../facts.mjs';
import { FrameComposer, framesOf, pictureSize, totalFrames } from '../frames.mjs';
import { avcCodecString, avcConfigFromKeyFrame } from './avc.mjs';
import { i420Of } from './i420.mjs';
import { formatMeta } from './meta.mjs';
import { nextFrame } from './turns.mjs';

/**
 * @import { EncodedPacket, OutputFormat, StreamTargetChunk } from 'mediabunny'
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { Painter } from '../painter.mjs'
 * @import { War } from '../war.mjs'
 * @import { FormatMeta } from './meta.mjs'
 * @typedef {{ width: number, height: number }} FrameSize
 * @typedef {{ write(chunk: StreamTargetChunk): Promise<void> }} MovieDestination where a movie is written as it is made
 */

// x264's own key frame interval, which the program's H.264 keeps.
const kX264KeyFrameEvery = 250;
const kProbeRate = 30; // frames a second: the scales offered are those this rate takes
const kProbeBitrate = 5_000_000; // bits a second: any serves, the encoders answer for the size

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

// What the encoder says of the movie, as the file is to declare it: a record
// of the parameter sets that the frames really use, and no colours, as the
// program declares none. mediabunny hands the same metadata to the muxer
// after this.
/**
 * @param {'avc' | 'vp9'} codec
 * @param {EncodedPacket} packet
 * @param {EncodedVideoChunkMetadata | undefined} meta
 */
function declareAsTheProgram(codec, packet, meta) {
    const config = meta?.decoderConfig;
    if (!config)
        return;
    config.colorSpace = undefined;
    if (codec === 'avc' && packet.type === 'key')
        config.description = avcConfigFromKeyFrame(packet.data) ?? config.description;
}

/**
 * @typedef {object} VideoCodec
 * @property {'avc' | 'vp9'} codec
 * @property {(streaming: boolean) => OutputFormat} makeFormat the container, for a file written as it is made or not
 * @property {(fps: number) => number} keyFrameSeconds
 * @property {(width: number, height: number, fps: number) => string | undefined} codecString what the movie is to
 *     declare, or undefined for mediabunny's own
 * @property {(width: number, height: number, fps: number) => string} probeCodec what is asked of the encoder beforehand
 */

/**
 * @param {FormatMeta} meta
 * @param {VideoCodec} videoCodec
 */
function videoFormat(meta, { codec, makeFormat, keyFrameSeconds, codecString, probeCodec }) {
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
        const config = { codec: probeCodec(width, height, fps), width, height, framerate: fps, bitrate: kProbeBitrate };
        return (await VideoEncoder.isConfigSupported(config).catch(() => ({ supported: false }))).supported === true;
    };
    const format = {
        /** @param {Painter} painter */
        async featureTest(painter) {
            if (typeof VideoEncoder !== 'function')
                return 'このブラウザには動画のエンコーダー（WebCodecs）がありません';
            return (await format.largestScale(painter)) > 0 ? null : `このブラウザは ${meta.label} を書き出せません`;
        },
        /**
         * The largest scale whose movie this browser's encoder takes; 0 for none.
         * @param {Painter} painter
         */
        largestScale(painter) {
            largest ??= (async () => {
                let scale = 0;
                while (scale < meta.maxScale && await encodes(frameSize(painter, scale + 1), kProbeRate))
                    ++scale;
                return scale;
            })();
            return largest;
        },
        /**
         * The movie as a Blob, or null once written into `destination` when given.
         * @param {AbortSignal | null} signal
         * @param {ExportContext} context
         * @param {War} war
         * @param {MovieRequest} request
         * @param {(done: number) => void} progress
         * @param {MovieDestination | null} destination
         */
        async encode(signal, context, war, request, progress, destination) {
            const size = frameSize(context.painter, request.scale, request.legend);
            const { width, height } = size;
            if (!(await encodes(size, request.fps)))
                throw new Error(`このブラウザは ${width}×${height}、毎秒 ${request.fps} フレームの ${meta.label} を書き出せません`);
            const frames = totalFrames(request);
            const composer = new FrameComposer(context, war, request, request.scale);
            const target = destination
                ? new StreamTarget(new WritableStream({ write: (command) => destination.write(command) }), { chunked: true })
                : new BufferTarget();
            const output = new Output({ format: makeFormat(destination !== null), target });
            const source = new VideoSampleSource({
                codec, quality: QUALITY_HIGH, keyFrameInterval: keyFrameSeconds(request.fps),
                fullCodecString: codecString(width, height, request.fps),
                onEncodedPacket: (packet, packetMeta) => declareAsTheProgram(codec, packet, packetMeta),
            });
            output.addVideoTrack(source, { frameRate: request.fps, maximumPacketCount: frames });
            if (request.title)
                output.setMetadataTags({ title: request.title });
            const picture = new Uint32Array(width * height);
            const planes = new Uint8Array((width * height * 3) / 2);
            try {
                await output.start();
                let index = 0;
                for (let record = request.from; record <= request.to; ++record) {
                    const composed = composer.compose(record);
                    picture.set(composed);
                    picture.copyWithin(composed.length, composed.length - width, composed.length); // an odd height's last row
                    // One frame a record, shown again at each of its times.
                    const sample = new VideoSample(new VideoFrame(i420Of(picture, width, height, planes), {
                        format: 'I420', codedWidth: width, codedHeight: height, timestamp: 0,
                        colorSpace: {}, // none declared, as the program's
                    }));
                    try {
                        for (let k = framesOf(request, record); k > 0; --k, ++index) {
                            sample.setTimestamp(index / request.fps);
                            sample.setDuration(1 / request.fps);
                            await source.add(sample);
                            progress((index + 1) / frames);
                            await nextFrame(signal);
                        }
                    } finally {
                        sample.close();
                    }
                }
                await output.finalize();
            } catch (error) {
                if (output.state !== 'finalized' && output.state !== 'canceled')
                    await output.cancel();
                throw error;
            }
            if (destination)
                return null;
            const { buffer } = /** @type {BufferTarget} */ (output.target);
            if (!buffer)
                throw new Error('the movie was not kept');
            return new Blob([buffer], { type: meta.mime });
        },
    };
    return format;
}

// An MP4 written into a file keeps room for its index at the start, so that
// the frames go to the file as they come.
export const mp4 = videoFormat(formatMeta('mp4'), {
    codec: 'avc',
    makeFormat: (streaming) => new Mp4OutputFormat({ fastStart: streaming ? 'reserve' : 'in-memory' }),
    keyFrameSeconds: (fps) => kX264KeyFrameEvery / fps,
    codecString: avcCodecString,
    probeCodec: avcCodecString,
});

export const webm = videoFormat(formatMeta('webm'), {
    codec: 'vp9',
    makeFormat: () => new WebMOutputFormat(),
    keyFrameSeconds: () => codecFacts.kVp9KeyFrameSeconds,
    codecString: () => undefined,
    probeCodec: () => 'vp09.00.10.08',
});
