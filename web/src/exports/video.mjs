// The war as an MP4 (H.264) or a WebM (VP9) movie, encoded by the browser's
// WebCodecs through mediabunny: every frame of every record, as `senki-export
// movie` writes them, at an even height (the bottom row repeated once) for
// the encoders' 4:2:0 pictures, in BT.601 colours of limited range that the
// file declares no more than the program's does. Each add() waits while the
// encoder's queue is full, and each record is made in the same memory as the
// one before; the movie goes straight into a file where the page is given one
// to write.

import {
    BufferTarget, Mp4OutputFormat, Output, QUALITY_HIGH, StreamTarget, VideoSample, VideoSampleSource,
    WebMOutputFormat,
} from 'mediabunny';

import { FrameComposer, framesOf, totalFrames } from '../frames.mjs';
import { avcCodecString, avcConfigFromKeyFrame } from './avc.mjs';
import { i420Of } from './i420.mjs';
import { pacer } from './pacing.mjs';

const kKeyFrameSeconds = 10;
const kProbeRate = 30; // frames a second: the scales offered are those this rate takes
const kProbeBitrate = 5_000_000; // bits a second: any serves, the encoders answer for the size

// The size of a movie's frames at `scale`: an odd height made even.
function frameSize(painter, scale) {
    const height = painter.height * scale;
    return { width: painter.width * scale, height: height + (height % 2) };
}

// What the encoder says of the movie, as the file is to declare it: a record
// of the parameter sets that the frames really use, and no colours, as the
// program declares none. mediabunny hands the same metadata to the muxer
// after this.
function declareAsTheProgram(codec, packet, meta) {
    const config = meta?.decoderConfig;
    if (!config)
        return;
    config.colorSpace = undefined;
    if (codec === 'avc' && packet.type === 'key')
        config.description = avcConfigFromKeyFrame(packet.data) ?? config.description;
}

// `codecString(width, height, fps)`: the codec string the movie is to
// declare, or undefined for mediabunny's; `probeCodec` the one asked of the
// encoder beforehand.
function videoFormat(meta, codec, makeFormat, { codecString = () => undefined, probeCodec = codecString }) {
    let largest = null;
    // Whether this browser's encoder takes frames of `size` at `fps`. Asked of
    // WebCodecs itself: mediabunny's canEncodeVideo leaves an encoder open in
    // Firefox at each size it asks about.
    const encodes = async ({ width, height }, fps) => {
        if (typeof VideoEncoder !== 'function')
            return false;
        const config = { codec: probeCodec(width, height, fps), width, height, framerate: fps, bitrate: kProbeBitrate };
        return (await VideoEncoder.isConfigSupported(config).catch(() => ({}))).supported === true;
    };
    const format = {
        meta,
        async featureTest(painter) {
            if (typeof VideoEncoder !== 'function')
                return 'このブラウザには動画のエンコーダー（WebCodecs）がありません';
            return (await format.largestScale(painter)) > 0 ? null : `このブラウザは ${meta.label} を書き出せません`;
        },
        // The largest scale whose movie this browser's encoder takes; 0 for none.
        largestScale(painter) {
            largest ??= (async () => {
                let scale = 0;
                while (scale < meta.maxScale && await encodes(frameSize(painter, scale + 1), kProbeRate))
                    ++scale;
                return scale;
            })();
            return largest;
        },
        // The movie as a Blob, or written into `destination` (a file's
        // writable stream, which the caller closes) when given.
        async encode(signal, context, war, request, progress = () => {}, destination = null) {
            const size = frameSize(context.painter, request.scale);
            const { width, height } = size;
            if (!(await encodes(size, request.fps)))
                throw new Error(`このブラウザは ${width}×${height}、毎秒 ${request.fps} フレームの ${meta.label} を書き出せません`);
            const turn = pacer(signal);
            const frames = totalFrames(request);
            const composer = new FrameComposer(context, war, request.scale, request.title);
            const target = destination
                ? new StreamTarget(new WritableStream({ write: (command) => destination.write(command) }), { chunked: true })
                : new BufferTarget();
            const output = new Output({ format: makeFormat(destination !== null), target });
            const source = new VideoSampleSource({
                codec, quality: QUALITY_HIGH, keyFrameInterval: kKeyFrameSeconds,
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
                            await turn();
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
            return destination ? null : new Blob([output.target.buffer], { type: meta.mime });
        },
    };
    return format;
}

// An MP4 written into a file keeps room for its index at the start, so that
// the frames go to the file as they come.
export const mp4 = videoFormat(
    { format: 'mp4', label: 'MP4（H.264）', extension: 'mp4', mime: 'video/mp4', maxScale: 8, streams: true },
    'avc', (streaming) => new Mp4OutputFormat({ fastStart: streaming ? 'reserve' : 'in-memory' }),
    { codecString: avcCodecString });

export const webm = videoFormat(
    { format: 'webm', label: 'WebM（VP9）', extension: 'webm', mime: 'video/webm', maxScale: 8, streams: true },
    'vp9', () => new WebMOutputFormat(), { probeCodec: () => 'vp09.00.10.08' });
