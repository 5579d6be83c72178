// @ts-check
// Filling in the %1, %2… of the texts in facts.json exactly as the program's
// QString::arg does, including where it surprises: the program often fills
// in a player's name first and a number after it, and the number then goes
// to the lowest %N left anywhere in the text, the name included. A power
// named "50%1" is "5021 (%2)" in the program's legend, and so on the page.

/**
 * Every argument at once, the lowest %N taking the first argument, the next
 * lowest the second…; what the arguments say is not read again. For the
 * program's arg(a, b…) on a text of facts.json.
 * @param {string} template
 * @param {...(string | number)} args
 * @returns {string}
 */
export function withArgs(template, ...args) {
    const numbers = [...new Set([...template.matchAll(/%L?([0-9]{1,3})/g)].map((m) => Number(m[1])))]
        .sort((a, b) => a - b)
        .slice(0, args.length);
    return template.replace(/%L?([0-9]{1,3})/g, (marker, n) => {
        const i = numbers.indexOf(Number(n));
        return i < 0 ? marker : String(args[i]);
    });
}

/**
 * One argument in place of every lowest %N of `text`, wherever it stands,
 * for the program's single arg(…) after others. %0 counts, and so does any
 * digit that Unicode knows (%１, %①). No %N: `text` as it is.
 * @param {string} text
 * @param {string | number} arg
 * @returns {string}
 */
export function withNextArg(text, arg) {
    const markers = argMarkers(text);
    if (markers.length === 0)
        return text;
    const lowest = Math.min(...markers.map((m) => m.number));
    let out = '', at = 0;
    for (const marker of markers) {
        if (marker.number !== lowest)
            continue;
        out += text.slice(at, marker.start) + String(arg);
        at = marker.end;
    }
    return out + text.slice(at);
}

/**
 * The %N markers of `text` as the program finds them: '%', an optional 'L',
 * then one or two digits.
 * @param {string} text
 * @returns {{ start: number, end: number, number: number }[]}
 */
function argMarkers(text) {
    const markers = [];
    let i = 0;
    while (i < text.length) {
        const start = text.indexOf('%', i);
        if (start < 0)
            break;
        i = start + 1;
        if (text[i] === 'L')
            ++i;
        const first = digitAt(text, i);
        if (first === null)
            continue;
        i += first.length;
        let number = first.value;
        const second = digitAt(text, i);
        if (second !== null) {
            number = number * 10 + second.value;
            i += second.length;
        }
        markers.push({ start, end: i, number });
    }
    return markers;
}

/**
 * The digit at `text[i]` and its length in UTF-16 units, or null.
 * @param {string} text
 * @param {number} i
 * @returns {{ value: number, length: number } | null}
 */
function digitAt(text, i) {
    const c = text.codePointAt(i);
    if (c === undefined)
        return null;
    const value = digitValue(c);
    return value === null ? null : { value, length: c > 0xffff ? 2 : 1 };
}

// The characters that are digits without being decimal ones, which the
// program's arg() takes for digits all the same: superscripts, subscripts,
// circled digits and the like, as [first, last, value of the first].
const kOtherDigits = [
    [0x00b2, 0x00b3, 2], [0x00b9, 0x00b9, 1], [0x1369, 0x1371, 1], [0x19da, 0x19da, 1],
    [0x2070, 0x2070, 0], [0x2074, 0x2079, 4], [0x2080, 0x2089, 0], [0x2460, 0x2468, 1],
    [0x2474, 0x247c, 1], [0x2488, 0x2490, 1], [0x24ea, 0x24ea, 0], [0x24f5, 0x24fd, 1],
    [0x24ff, 0x24ff, 0], [0x2776, 0x277e, 1], [0x2780, 0x2788, 1], [0x278a, 0x2792, 1],
    [0x10a40, 0x10a43, 1], [0x10e60, 0x10e68, 1], [0x11052, 0x1105a, 1], [0x1f100, 0x1f100, 0],
    [0x1f101, 0x1f10a, 0],
];

/**
 * The value of the digit `c` in any script, or null.
 * @param {number} c a code point
 * @returns {number | null}
 */
function digitValue(c) {
    if (isDecimalDigit(c)) {
        // Unicode keeps each script's digits 0 to 9 together and in order,
        // and where such runs meet, each still has ten: the run starts at a zero.
        let zero = c;
        while (isDecimalDigit(zero - 1))
            --zero;
        return (c - zero) % 10;
    }
    const range = kOtherDigits.find(([first, last]) => c >= first && c <= last);
    return range ? c - range[0] + range[2] : null;
}

/** @param {number} c */
function isDecimalDigit(c) {
    return c >= 0 && /\p{Nd}/u.test(String.fromCodePoint(c));
}
