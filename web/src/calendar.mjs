// The half month that a record stands for, and a record as a player names
// it: its number, or its date as players write it (1940/03/上旬, 1940/3).

const kCaptionPrefix = 'トルメリア 戦記 ';
const kFirstHalfMonth = 17; // the second half of September, counted from January 1939
const kHalfLabel = ['上旬', '下旬'];

// The longest text that can name a record, in characters, blanks included: a
// date as players write it is far shorter, and a longer text is refused
// before anything else looks at it, so that no text takes long to read.
export const kMaxRecordTextLength = 64;

// The date of record `index`, such as "1939/09/下旬".
export function recordDateText(index) {
    const k = index + kFirstHalfMonth;
    const year = 1939 + Math.floor(k / 24);
    const month = Math.floor((k % 24) / 2) + 1;
    return `${String(year).padStart(4, '0')}/${String(month).padStart(2, '0')}/${kHalfLabel[k % 2]}`;
}

// The window's caption while record `index` is shown.
export function recordCaption(index) {
    return kCaptionPrefix + recordDateText(index);
}

// A year, a month and, when given, its half: 上旬 or 下旬, 上 or 下, or a day.
const kDatePattern =
    /^([0-9]{1,6}) *(?:\/|-|\.|年) *([0-9]{1,2}) *(?:(?:\/|-|\.|月) *(?:(上旬|上|前半)|(下旬|下|後半)|([0-9]{1,2}) *(?:日)?)?)?$/u;

// What `text` names for a history of records 0 to `last`, as the program
// reads it: { reading, record, byNumber }, the reading one of 'record',
// 'not-a-record', 'before-the-war' and 'past-the-history'. Dates come as the
// window shows them (1940/03/上旬) or as players write them without an
// input method (1940/3 for the first half, 1940-3-20, 1940年3月下旬,
// 1940/03/下, full-width digits).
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
    const record = (year - 1939) * 24 + (month - 1) * 2 + half - kFirstHalfMonth;
    const reading = record < 0 ? 'before-the-war' : record > last ? 'past-the-history' : 'record';
    return { reading, record, byNumber: false };
}

// Whether `text` has more than `limit` characters (code points), looking at
// no more than limit + 1 of them.
function longerThan(text, limit) {
    if (text.length <= limit)
        return false;
    let count = 0;
    for (const _ of text)
        if (++count > limit)
            return true;
    return false;
}

// The days of `month` (1 to 12) of `year` in the Gregorian calendar.
function daysIn(year, month) {
    if (month === 2)
        return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
    return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

// The record that `text` names within 0..last, as Ctrl+G reads it; throws
// with the reason otherwise, the war's range given as dates.
export function parseRecord(text, last) {
    if (longerThan(text, kMaxRecordTextLength))
        throw new Error(`記録の番号や日付は ${kMaxRecordTextLength} 文字までです`);
    const read = readRecordText(text, last);
    const given = text.trim();
    const range = `（記録は ${recordDateText(0)} から ${recordDateText(last)} まで、0〜${last}）`;
    switch (read.reading) {
    case 'record':
        return read.record;
    case 'before-the-war':
        throw new Error(read.byNumber ? `記録 ${given} はありません${range}` : `${given} は開戦より前です${range}`);
    case 'past-the-history':
        throw new Error(read.byNumber ? `記録 ${given} はありません${range}` : `${given} の記録はありません${range}`);
    default:
        throw new Error(`「${given}」は記録の番号でも 1940/03/上旬 や 1940/3 のような日付でもありません`);
    }
}

// The record that an address fragment names: "#record=42" or
// "#record=1940/03/上旬" (as typed, or percent-encoded); null for any other.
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

export function recordFragment(record) {
    return `#record=${record}`;
}
