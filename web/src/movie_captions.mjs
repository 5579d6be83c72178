// The events of the war under way, in words at the top left of a movie's
// picture, as the program writes them (export/frame_composer.cpp): each
// event from its first record to its last, and at least kMinCaptionRecords
// records so that a one-record event can be read; at most kMaxCaptions
// lines, the latest events.

import { exportFacts } from './facts.mjs';
import { warEventText } from './chronicle.mjs';
import { drawOutlinedShape, elidedShape, kCellHeight, shapeOf } from './letters.mjs';

/**
 * @import { WarEvent } from './chronicle.mjs'
 * @import { Letters, Picture, Shape } from './letters.mjs'
 * @import { OwnerNames } from './names.mjs'
 */

const { kCaptionMargin, kMaxCaptions, kMinCaptionRecords, kTextLineGap } = exportFacts;
const kCaptionLineHeight = kCellHeight + kTextLineGap;

/**
 * The events of `events` under way at `record`, the latest last.
 * @param {readonly WarEvent[]} events
 * @param {number} record
 */
export function captionsAt(events, record) {
    return events
        .filter((event) => event.from <= record && record <= Math.max(event.to, event.from + kMinCaptionRecords - 1))
        .slice(-kMaxCaptions);
}

/**
 * `event` told as the chronicle tells it when `fits` takes that line; else
 * with each name the player gave longer than some number of characters cut to
 * that many and "…", that number the largest whose line `fits` takes (one at
 * the least: the caller then cuts the line's end), as the program does.
 * @param {WarEvent} event
 * @param {OwnerNames} names
 * @param {(line: string) => boolean} fits
 */
export function fittedEventText(event, names, fits) {
    let line = warEventText(event, names);
    if (fits(line))
        return line;
    const own = [...names.owners].filter(([owner]) => owner === event.owner || owner === event.fromOwner);
    const longest = Math.max(0, ...own.map(([, naming]) => [...naming.name].length));
    for (let characters = longest - 1; characters >= 1; --characters) {
        const cut = new Map([...names.owners].map(([owner, naming]) => {
            const letters = [...naming.name];
            return [owner, letters.length > characters ? { ...naming, name: letters.slice(0, characters).join('') + '…' } : naming];
        }));
        line = warEventText(event, { ...names, owners: cut });
        if (fits(line))
            break;
    }
    return line;
}

/**
 * Writes the events `events` at the top left of `picture`, one under another,
 * each with its names cut short where it would run past the picture, and its
 * end when that is not enough.
 * @param {Picture} picture
 * @param {Letters} letters
 * @param {readonly WarEvent[]} events
 * @param {OwnerNames} names
 * @param {((text: string) => Shape) | null} rasterise
 */
export function drawCaptions(picture, letters, events, names, rasterise) {
    const width = picture.width - 2 * kCaptionMargin;
    const fits = (/** @type {string} */ line) => shapeOf(letters, line, rasterise).advance <= width;
    events.forEach((event, i) => drawOutlinedShape(picture, letters,
        elidedShape(letters, fittedEventText(event, names, fits), width, rasterise), kCaptionMargin,
        kCaptionMargin + i * kCaptionLineHeight));
}
