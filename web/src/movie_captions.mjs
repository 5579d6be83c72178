// The events of the war under way, in words at the top left of a movie's
// picture, as the program writes them (export/frame_composer.cpp): each
// event from its first record to its last, and at least kMinCaptionRecords
// records so that a one-record event can be read; at most kMaxCaptions
// lines, the latest events.

import { exportFacts } from './facts.mjs';
import { warEventText } from './chronicle.mjs';
import { drawOutlinedShape, elidedShape, kCellHeight } from './letters.mjs';

/**
 * @import { WarEvent } from './chronicle.mjs'
 * @import { Letters, Picture, Shape } from './letters.mjs'
 * @import { OwnerNames } from './names.mjs'
 */

const { kCaptionMargin, kMaxCaptions, kMinCaptionRecords, kTextLineGap } = exportFacts;
const kCaptionLineHeight = kCellHeight + kTextLineGap;

/**
 * The words of the events of `events` under way at `record`, the latest last.
 * @param {readonly WarEvent[]} events
 * @param {number} record
 * @param {OwnerNames} names
 */
export function captionsAt(events, record, names) {
    const lines = events
        .filter((event) => event.from <= record && record <= Math.max(event.to, event.from + kMinCaptionRecords - 1))
        .map((event) => warEventText(event, names));
    return lines.slice(-kMaxCaptions);
}

/**
 * Writes `lines` at the top left of `picture`, one under another, each cut
 * short with "…" where it would run past the picture.
 * @param {Picture} picture
 * @param {Letters} letters
 * @param {readonly string[]} lines
 * @param {((text: string) => Shape) | null} rasterise
 */
export function drawCaptions(picture, letters, lines, rasterise) {
    lines.forEach((line, i) => drawOutlinedShape(picture, letters,
        elidedShape(letters, line, picture.width - 2 * kCaptionMargin, rasterise), kCaptionMargin,
        kCaptionMargin + i * kCaptionLineHeight));
}
