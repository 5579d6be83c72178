// How many bytes a movie will take and how long it lasts, told before it is
// made, by the window's model (export/movie_size_estimate.cpp): from what
// its records do (a new date, provinces changing hands) and what each format
// spends on that. The costs are the program's, measured on its encoders;
// where a browser's encoder makes files of another size than the program's
// (Firefox's VP9), the estimate is that share of them.

import { codecFacts, exportFacts } from './facts.mjs';
import { totalFrames } from './frames.mjs';

/**
 * @import { MovieRequest } from './frames.mjs'
 * @typedef {{ keyFrame: readonly number[], repeatedFrame: readonly number[],
 *             newRecordAtOneFrame: readonly number[],
 *             newRecordAtFifteen: readonly number[], provincePerScale: number, containerPerFrame: number,
 *             containerOnce: number }} VideoCosts each list by scale - 1
 * @typedef {MovieRequest & { format: 'png' | 'gif' | 'mp4' | 'webm' | 'html' }} SizedRequest
 */

const kMapWidth = 560;
const { kMovieLegendWidth } = exportFacts;
const { kX264KeyFrameEvery } = codecFacts;

/** @type {VideoCosts} */
const kMp4 = {
    keyFrame: exportFacts.kMp4KeyFrameBytes,
    repeatedFrame: exportFacts.kMp4RepeatedFrameBytes,
    newRecordAtOneFrame: exportFacts.kMp4NewRecordAtOneFrameBytes,
    newRecordAtFifteen: exportFacts.kMp4NewRecordAtFifteenBytes,
    provincePerScale: exportFacts.kMp4ProvinceBytesPerScale,
    containerPerFrame: exportFacts.kMp4ContainerBytesPerFrame,
    containerOnce: exportFacts.kMp4ContainerBytes,
};

/** @type {VideoCosts} */
const kWebM = {
    keyFrame: exportFacts.kWebMKeyFrameBytes,
    repeatedFrame: exportFacts.kWebMRepeatedFrameBytes,
    newRecordAtOneFrame: exportFacts.kWebMNewRecordAtOneFrameBytes,
    newRecordAtFifteen: exportFacts.kWebMNewRecordAtFifteenBytes,
    provincePerScale: exportFacts.kWebMProvinceBytesPerScale,
    containerPerFrame: exportFacts.kWebMContainerBytesPerFrame,
    containerOnce: exportFacts.kWebMContainerBytes,
};

const { kGifFirstPictureBytes, kGifNewRecordBytesPerScale, kGifProvinceBytesPerScale } = exportFacts;

/** @param {SizedRequest} request */
function keyFrameInterval(request) {
    return request.format === 'webm' ? codecFacts.kVp9KeyFrameSeconds * request.fps : kX264KeyFrameEvery;
}

// A new record's date is coded in its first frame and sharpened over the
// next ones: more frames a record cost more, up to about fifteen.
/**
 * @param {SizedRequest} request
 * @param {VideoCosts} costs
 */
function newRecordBytes(request, costs) {
    const s = request.scale - 1;
    const sharpened = Math.min(request.framesPerRecord - 1, 14) / 14;
    return costs.newRecordAtOneFrame[s] + (costs.newRecordAtFifteen[s] - costs.newRecordAtOneFrame[s]) * sharpened;
}

/**
 * @param {SizedRequest} request
 * @param {number} records
 * @param {number} changedProvinces
 * @param {VideoCosts} costs
 */
function videoBytes(request, records, changedProvinces, costs) {
    const s = request.scale - 1;
    const frames = totalFrames(request);
    const interval = keyFrameInterval(request);
    const keys = Math.ceil(frames / interval);
    return keys * costs.keyFrame[s] + (frames - keys) * costs.repeatedFrame[s] +
        (records - 1) * newRecordBytes(request, costs) + changedProvinces * costs.provincePerScale * request.scale +
        frames * costs.containerPerFrame + costs.containerOnce;
}

/**
 * The width of a movie's picture at its own size: the map, and the legend's
 * column when it has one.
 * @param {{ legend?: boolean }} request
 */
export function pictureWidth(request) {
    return kMapWidth + (request.legend ? kMovieLegendWidth : 0);
}

/**
 * The bytes the movie of `request` will take, within about a third either
 * way, from `changes` (for each record of the war from `first`, the
 * provinces that look different from the record before); a size to fit in
 * is taken as it is. Null for a format the model does not tell (PNG, HTML).
 * @param {SizedRequest} request
 * @param {ArrayLike<number>} changes
 * @param {number} first the war's first record
 * @param {number} share the size of this browser's movies of the format as a share of the program's
 */
export function estimatedBytes(request, changes, first = 0, share = 1) {
    if ((request.format === 'mp4' || request.format === 'webm') && request.maxBytes)
        return request.maxBytes;
    const records = request.to - request.from + 1;
    let changed = 0;
    for (let record = request.from + 1; record <= request.to; ++record)
        changed += changes[record - first];
    const s = request.scale - 1;
    let bytes;
    switch (request.format) {
    case 'mp4': bytes = videoBytes(request, records, changed, kMp4) * share; break;
    case 'webm': bytes = videoBytes(request, records, changed, kWebM) * share; break;
    case 'gif':
        bytes = kGifFirstPictureBytes[s] + (records - 1) * kGifNewRecordBytesPerScale * request.scale +
            changed * kGifProvinceBytesPerScale * request.scale;
        break;
    default: return null;
    }
    // The legend's column costs as much as the map's pixels do, about.
    return Math.round((bytes * pictureWidth(request)) / kMapWidth);
}

/**
 * How long the movie of `request` lasts, in seconds.
 * @param {MovieRequest} request
 */
export function durationSeconds(request) {
    return totalFrames(request) / request.fps;
}
