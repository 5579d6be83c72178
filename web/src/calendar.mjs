// The half month that a record stands for, and a record as a player names
// it: its number, or its date as players write it (1940/03/上旬, 1940/3).

import { format, historyFacts, uiFacts } from './facts.mjs';

const { kCaptionPrefix, kFirstHalfMonth, kFirstYear, kHalfLabels, kMaxRecordTextLength } = historyFacts;
const kDatePattern = new RegExp(historyFacts.kDatePattern, 'u');

/**
 * How a record is named: its number, or a date as the window shows it or as
 * players write it.
 * @typedef {{ reading: 'record' | 'not-a-record' | 'before-the-war' | 'past-the-history',
 *             record: number | null, byNumber: boolean }} RecordReading
 */

/**
 * The date of record `index`, such as "1939/09/下旬".
 * @param {number} index
 */
export function recordDateText(index) {
    const k = index + kFirstHalfMonth;
    const year = kFirstYear + Math.floor(k / 24);
    const month = Math.floor((k % 24) / 2) + 1;
    return `${String(year).padStart(4, '0')}/${String(month).padStart(2, '0')}/${kHalfLabels[k % 2]}`;
}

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
    return index === null ? kCaptionPrefix.trimEnd() : kCaptionPrefix + recordDateText(index);
}

/**
 * What `text` names for a history of records 0 to `last`, as the program
 * reads it. Dates come as the window shows them (1940/03/上旬) or as players
 * write them without an input method (1940/3 for the first half, 1940-3-20,
 * 1940年3月下旬, 1940/03/下, full-width digits). A text longer than
 * kMaxRecordTextLength names nothing and is not read further, so that no
 * text takes long to read.
 * @param {string} text
 * @param {number} last
 * @returns {RecordReading}
 */
export function readRecordText(text, last) {
    if (longerThan(text, kMaxRecordTextLength))
        return { reading: 'not-a-record', record: null, byNumber: false };
    const plain = text.replace(/[\uFF01-\uFF5E]/gu, (c) => String.fromCharCode(c.charCodeAt(0) - 0xFEE0))
        .replace(/\u3000/gu, ' ').replace(/^ +| +$/gu, '');
    if (/^-?[0-9]+$/u.test(plain)) {
        const record = Number(plain);
        const reading = record < 0 ? 'before-the-war' : record > last ? 'past-the-history' : 'record';
        return { reading, record, byNumber: true };
    }
    const date = kDatePattern.exec(plain);
    if (!date)
        return { reading: 'not-a-record', record: null, byNumber: false };
    const year = Number(date[1]);
    const month = Number(date[2]);
    const day = date[5] === undefined ? 1 : Number(date[5]);
    if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month))
        return { reading: 'not-a-record', record: null, byNumber: false };
    const half = date[4] !== undefined || day > 15 ? 1 : 0;
    const record = (year - kFirstYear) * 24 + (month - 1) * 2 + half - kFirstHalfMonth;
    const reading = record < 0 ? 'before-the-war' : record > last ? 'past-the-history' : 'record';
    return { reading, record, byNumber: false };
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
 * The days of `month` (1 to 12) of `year` in the Gregorian calendar.
 * @param {number} year
 * @param {number} month
 */
function daysIn(year, month) {
    if (month === 2)
        return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
    return [4, 6, 9, 11].includes(month) ? 30 : 31;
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
