// The half month that a record stands for, and a record as a player names
// it: its number, or its date as players write it (1940/03/上旬, 1940/3),
// read by the core; and the page's words for them: the window's reason for a
// text that names no record, a file's name and the address.

import { readRecordText, recordCaption as captionOf, recordDateText } from './core.mjs';
import { format, historyFacts, uiFacts } from './facts.mjs';

export { readRecordText, recordDateText };

const { kCaptionPrefix, kMaxRecordTextLength } = historyFacts;

/** @import { RecordReading } from './core.mjs' */

/**
 * The date of record `index` as a file's name carries it: "1939-09下".
 * @param {number} index
 */
export function recordFileText(index) {
    const [year, month, half] = recordDateText(index).split('/');
    return `${year}-${month}${half.slice(0, 1)}`;
}

/**
 * The window's caption while record `index` is shown; with no record, the
 * caption alone.
 * @param {number | null} index
 */
export function recordCaption(index) {
    return index === null ? kCaptionPrefix.trimEnd() : captionOf(index);
}

/**
 * Whether `text` has more than `limit` characters (code points), looking at
 * no more than limit + 1 of them.
 * @param {string} text
 * @param {number} limit
 */
function longerThan(text, limit) {
    if (text.length <= limit)
        return false;
    const characters = text[Symbol.iterator]();
    for (let count = 0; count <= limit; ++count)
        if (characters.next().done)
            return false;
    return true;
}

/**
 * The record that `text` names within 0..last, as Ctrl+G reads it; throws
 * with the window's reason otherwise, and the war's range after it.
 * @param {string} text
 * @param {number} last
 */
export function parseRecord(text, last) {
    const read = readRecordText(text, last);
    if (read.reading === 'record' && read.record !== null)
        return read.record;
    throw new Error(recordTextProblem(read, text, last) +
        `（記録は ${recordDateText(0)} から ${recordDateText(last)} まで、0〜${last}）`);
}

/**
 * Why `text` names no record of 0..last, in the window's words; a text too
 * long to be a date named by its beginning.
 * @param {RecordReading} read
 * @param {string} text
 * @param {number} last
 */
function recordTextProblem(read, text, last) {
    // The first kMaxRecordTextLength characters lie within twice as many UTF-16 units.
    const given = longerThan(text, kMaxRecordTextLength)
        ? `${[...text.slice(0, 2 * kMaxRecordTextLength)].slice(0, kMaxRecordTextLength).join('')}…`
        : text.trim();
    switch (read.reading) {
    case 'before-the-war':
        return format(read.byNumber ? uiFacts.kNoRecordOfNumberText : uiFacts.kBeforeTheWarText, given);
    case 'past-the-history':
        return read.byNumber ? format(uiFacts.kNoRecordOfNumberText, given)
            : format(uiFacts.kPastTheHistoryText, given, recordDateText(last));
    default:
        return format(uiFacts.kNotARecordText, given);
    }
}

/**
 * The record that an address fragment names: "#record=42" or
 * "#record=1940/03/上旬" (as typed, or percent-encoded); null for any other.
 * @param {string} hash
 */
export function parseRecordFragment(hash) {
    const match = /^#?record=(.+)$/.exec(hash);
    if (!match)
        return null;
    let text;
    try {
        text = decodeURIComponent(match[1]);
    } catch {
        return null;
    }
    const read = readRecordText(text, Infinity);
    return read.reading === 'record' ? read.record : null;
}

/** @param {number} record */
export function recordFragment(record) {
    return `#record=${record}`;
}
