// The war as an MP4 (H.264) or a WebM (VP9) movie, encoded by the browser's
// WebCodecs through mediabunny: every frame of every record, as `senki-export
// movie` writes them, at an even height (the bottom row repeated once) for
// the encoders' 4:2:0 pictures.

import {
    BufferTarget, Mp4OutputFormat, Output, QUALITY_HIGH, VideoSample, VideoSampleSource, WebMOutputFormat,
    canEncodeVideo,
} from 'mediabunny';

import { FrameComposer, framesOf, totalFrames } from '../frames.mjs';
import { pacer } from './pacing.mjs';

function videoFormat(meta, codec, makeFormat) {
    return {
        meta,
        // A size that the movies of every scale share: the map at ×1.
        async featureTest() {
            if (typeof VideoEncoder !== 'function')
                return 'このブラウザには動画のエンコーダー（WebCodecs）がありません';
            return (await canEncodeVideo(codec, { width: 560, height: 376, quality: QUALITY_HIGH }))
                ? null
                : `このブラウザは ${meta.label} を書き出せません`;
        },
        async encode(signal, context, war, request, progress = () => {}) {
            const turn = pacer(signal);
            const composer = new FrameComposer(context, war, request.scale, request.title);
            const { width } = composer;
            const height = composer.height + (composer.height % 2);
            const output = new Output({ format: makeFormat(), target: new BufferTarget() });
            const source = new VideoSampleSource({ codec, quality: QUALITY_HIGH, keyFrameInterval: 10 });
            output.addVideoTrack(source, { frameRate: request.fps });
            if (request.title)
                output.setMetadataTags({ title: request.title });
            const frame = new Uint32Array(width * height);
            try {
                await output.start();
                let index = 0;
                for (let record = request.from; record <= request.to; ++record) {
                    const picture = composer.compose(record);
                    frame.set(picture);
                    frame.copyWithin(picture.length, picture.length - width, picture.length); // an odd height's last row
                    const sample = new VideoSample(frame, {
                        format: 'RGBX', codedWidth: width, codedHeight: height, timestamp: 0, duration: 1 / request.fps,
                    });
                    try {
                        for (let k = framesOf(request, record); k > 0; --k, ++index) {
                            sample.setTimestamp(index / request.fps);
                            await source.add(sample);
                        }
                    } finally {
                        sample.close();
                    }
                    progress(index / totalFrames(request));
                    await turn();
                }
                await output.finalize();
            } catch (error) {
                if (output.state !== 'finalized' && output.state !== 'canceled')
                    await output.cancel();
                throw error;
            }
            return new Blob([output.target.buffer], { type: meta.mime });
        },
    };
}

export const mp4 = videoFormat({ format: 'mp4', label: 'MP4（H.264）', extension: 'mp4', mime: 'video/mp4', maxScale: 8 },
    'avc', () => new Mp4OutputFormat({ fastStart: 'in-memory' }));

export const webm = videoFormat({ format: 'webm', label: 'WebM（VP9）', extension: 'webm', mime: 'video/webm', maxScale: 8 },
    'vp9', () => new WebMOutputFormat());
