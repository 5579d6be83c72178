// The half month that a record stands for, and a record as a player names
// it: its number, or its date as the window shows it (1940/03/上旬).

const kCaptionPrefix = 'トルメリア 戦記 ';
const kFirstHalfMonth = 17; // the second half of September, counted from January 1939
const kHalfLabel = ['上旬', '下旬'];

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

// The record whose date text is exactly `text`, or null.
export function recordOfDateText(text) {
    const match = /^(\d{1,12})\/(\d\d)\/(上旬|下旬)$/u.exec(text);
    if (!match)
        return null;
    const index = (Number(match[1]) - 1939) * 24 + (Number(match[2]) - 1) * 2 + kHalfLabel.indexOf(match[3]) -
        kFirstHalfMonth;
    return index >= 0 && recordDateText(index) === text ? index : null;
}

// The record that `text` names within 0..last, as Ctrl+G reads it; throws
// with the reason otherwise.
export function parseRecord(text, last) {
    const trimmed = text.trim();
    const range = `（記録は 0〜${last}、${recordDateText(0)}〜${recordDateText(last)}）`;
    if (/^\d+$/.test(trimmed)) {
        const index = Number(trimmed);
        if (index > last)
            throw new Error(`記録 ${trimmed} はありません${range}`);
        return index;
    }
    const dated = recordOfDateText(trimmed);
    if (dated === null)
        throw new Error(`「${trimmed}」は記録の番号でも 1940/03/上旬 のような日付でもありません`);
    if (dated > last)
        throw new Error(`${trimmed} の記録はありません${range}`);
    return dated;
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
    if (/^\d{1,10}$/.test(text))
        return Number(text);
    return recordOfDateText(text);
}

export function recordFragment(record) {
    return `#record=${record}`;
}
