// @ts-check
// JSON text read as the program reads it (its QJsonDocument), so that a file
// the program takes the page takes too, and one it refuses the page refuses
// at the same line. That reading is more lenient than JSON.parse in places:
// raw control characters inside a string, a number such as .5 or 1., and an
// unknown escape such as \' (the character itself). It is stricter in
// others: only an object or an array at the top, at most 1024 of them one
// inside another, no number beyond a double (1e400), and invalid UTF-8
// nowhere. An object keeps the last value of a key written twice.

const kMaxNesting = 1024;
const kStringStop = /["\\]/g;
// The keys that the program shows otherwise than it looks them up (programEntries).
/** @type {WeakMap<JsonObject, Map<string, string>>} */
const shownKeys = new WeakMap();

/**
 * A whole number beyond 2^53 that fits 64 bits is a bigint, kept exact as
 * the program keeps it.
 * @typedef {null | boolean | number | bigint | string | JsonArray | JsonObject | LaterValue} JsonValue
 */

/**
 * A JSON object: its keys as looked up, in the order written.
 * @extends {Map<string, JsonValue>}
 */
export class JsonObject extends Map {}

/** @extends {Array<JsonValue>} */
export class JsonArray extends Array {}

/** Text that the program's JSON reader refuses; `offset`: where (UTF-16 units). */
export class JsonSyntaxError extends Error {
    /** @param {number} offset */
    constructor(offset) {
        super(`not JSON at ${offset}`);
        this.offset = offset;
    }
}

/**
 * What of a document to build: all of a value (true), of an object only
 * the keys named, each with what of its value to build ('*' for every other
 * key), or a value when it is looked at (Later). The rest is read for its
 * syntax alone, so that a large file of what nobody looks at costs no more
 * than reading it. A list where an object is looked for is given empty.
 * @typedef {true | Later | { readonly [key: string]: Wanted }} Wanted
 */

/** A value to build when it is looked at (LaterValue), as much of it as `wanted`. */
export class Later {
    /** @param {Wanted} wanted */
    constructor(wanted) {
        this.wanted = wanted;
    }
}

/** A value read for its syntax, built when it is looked at. */
export class LaterValue {
    /**
     * @param {string} text
     * @param {number} at where it starts
     * @param {number} depth of the objects and arrays around it
     * @param {Wanted} wanted
     */
    constructor(text, at, depth, wanted) {
        this.text = text;
        this.at = at;
        this.depth = depth;
        this.wanted = wanted;
    }

    /** @returns {JsonValue} */
    value() {
        const reader = new Reader(this.text);
        reader.at = this.at;
        return reader.value(this.depth, this.wanted);
    }
}

/**
 * The object or array that `text` holds, as much of it as `wanted`; throws
 * JsonSyntaxError where the program's reader would stop.
 * @param {string} text
 * @param {Wanted} wanted
 * @returns {JsonArray | JsonObject}
 */
export function parseProgramJson(text, wanted = true) {
    const reader = new Reader(text);
    // The reader skips a byte order mark of its own (when more follows it).
    if (text.startsWith('\ufeff') && text.length > 1)
        reader.at = 1;
    reader.skipBlanks();
    const first = text[reader.at];
    if (first !== '{' && first !== '[')
        reader.fail();
    const value = reader.value(0, wanted);
    reader.skipBlanks();
    if (reader.at < text.length)
        reader.fail();
    return /** @type {JsonArray | JsonObject} */ (value);
}

/**
 * The text of `bytes` as the program's reader sees it: up to their first
 * invalid UTF-8, if any, and where that is (the reader stops there, unless
 * it stopped before). A byte after a backslash is taken as it is, as the
 * program takes it: a backslash and 0xED is the escaped character U+00ED. A byte
 * order mark stays in the text.
 * @param {Uint8Array} bytes
 * @returns {{ text: string, invalidAt: number | null }}
 */
export function decodeUtf8(bytes) {
    const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
    let text = '';
    let from = 0, i = 0;
    while (i < bytes.length) {
        if (bytes[i] === 0x5c && i + 1 < bytes.length) {
            if (bytes[i + 1] >= 0x80) {
                // Written out as the escape that gives the same character.
                text += `${decoder.decode(bytes.subarray(from, i))}\\u00${bytes[i + 1].toString(16)}`;
                from = i + 2;
            }
            i += 2;
            continue;
        }
        const length = utf8Length(bytes, i);
        if (length === 0) {
            text += decoder.decode(bytes.subarray(from, i));
            return { text, invalidAt: text.length };
        }
        i += length;
    }
    return { text: text + decoder.decode(bytes.subarray(from)), invalidAt: null };
}

/**
 * The length of the valid UTF-8 character at `bytes[i]`, or 0.
 * @param {Uint8Array} bytes
 * @param {number} i
 */
function utf8Length(bytes, i) {
    const b = bytes[i];
    if (b < 0x80)
        return 1;
    const [length, min, max] = b < 0xc2 ? [0, 0, 0] : b < 0xe0 ? [2, 0x80, 0xbf]
        : b === 0xe0 ? [3, 0xa0, 0xbf] : b === 0xed ? [3, 0x80, 0x9f] : b < 0xf0 ? [3, 0x80, 0xbf]
            : b === 0xf0 ? [4, 0x90, 0xbf] : b < 0xf4 ? [4, 0x80, 0xbf] : b === 0xf4 ? [4, 0x80, 0x8f] : [0, 0, 0];
    if (length === 0 || i + length > bytes.length || bytes[i + 1] < min || bytes[i + 1] > max)
        return 0;
    for (let k = 2; k < length; ++k)
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
            return 0;
    return length;
}

class Reader {
    /** @param {string} text */
    constructor(text) {
        this.text = text;
        this.at = 0;
    }

    /** @returns {never} */
    fail(at = this.at) {
        throw new JsonSyntaxError(Math.min(at, this.text.length));
    }

    skipBlanks() {
        const text = this.text;
        for (let c = text.charCodeAt(this.at); c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0d;
            c = text.charCodeAt(++this.at));
    }

    /**
     * @param {number} depth of the objects and arrays around it
     * @param {Wanted} wanted
     * @returns {JsonValue}
     */
    value(depth, wanted) {
        if (wanted instanceof Later) {
            const at = this.at;
            this.skip(depth);
            return new LaterValue(this.text, at, depth, wanted.wanted);
        }
        const c = this.text[this.at];
        if (c === '[' && wanted !== true) {
            this.skip(depth);
            return new JsonArray();
        }
        if (c === '{' || c === '[') {
            if (depth + 1 > kMaxNesting)
                this.fail();
            ++this.at;
            return c === '{' ? this.object(depth + 1, wanted) : this.array(depth + 1);
        }
        if (c === '"') {
            ++this.at;
            return shownString(this.string());
        }
        if (c === 'n')
            return this.literal('null', null);
        if (c === 't')
            return this.literal('true', true);
        if (c === 'f')
            return this.literal('false', false);
        if (c === undefined || ',]}'.includes(c))
            this.fail();
        return this.number();
    }

    /**
     * null, true or false; the program stops just after the first letter
     * that differs, or after the first when too few follow.
     * @param {string} word
     * @param {JsonValue} meaning
     */
    literal(word, meaning) {
        if (this.text.length - this.at < word.length)
            this.fail(this.at + 1);
        for (let k = 1; k < word.length; ++k)
            if (this.text[this.at + k] !== word[k])
                this.fail(this.at + k + 1);
        this.at += word.length;
        return meaning;
    }

    /**
     * A value read for its syntax alone.
     * @param {number} depth of the objects and arrays around it
     */
    skip(depth) {
        const text = this.text;
        const open = text[this.at];
        if (open === '"') {
            ++this.at;
            this.skipString();
            return;
        }
        if (open !== '{' && open !== '[') {
            this.value(depth, true);
            return;
        }
        if (depth + 1 > kMaxNesting)
            this.fail();
        ++this.at;
        const close = open === '{' ? '}' : ']';
        this.skipBlanks();
        if (text[this.at] === close) {
            ++this.at;
            return;
        }
        for (;;) {
            this.skipBlanks();
            if (open === '{') {
                if (text[this.at] !== '"')
                    this.fail();
                ++this.at;
                this.skipString();
                this.skipBlanks();
                if (text[this.at] !== ':')
                    this.fail();
                ++this.at;
                this.skipBlanks();
            }
            this.skip(depth + 1);
            this.skipBlanks();
            const next = text[this.at++];
            if (next === close)
                return;
            if (next !== ',')
                this.fail(this.at - 1);
        }
    }

    /**
     * @param {number} depth
     * @param {Exclude<Wanted, Later>} wanted
     */
    object(depth, wanted) {
        const object = new JsonObject();
        this.skipBlanks();
        if (this.text[this.at] === '}') {
            ++this.at;
            return object;
        }
        /** @type {Map<string, string> | undefined} the keys shown otherwise than looked up */
        let shownOtherwise;
        for (;;) {
            this.skipBlanks();
            if (this.text[this.at] !== '"')
                this.fail();
            ++this.at;
            const written = this.string();
            const key = written.text;
            this.skipBlanks();
            if (this.text[this.at] !== ':')
                this.fail();
            ++this.at;
            this.skipBlanks();
            const inside = wanted === true ? true : Object.hasOwn(wanted, key) ? wanted[key] : wanted['*'];
            if (inside === undefined) {
                this.skip(depth);
            } else {
                // A later value of the same key takes the first one's place.
                object.delete(key);
                object.set(key, this.value(depth, inside));
                const shown = shownString(written);
                if (shown !== key)
                    (shownOtherwise ??= new Map()).set(key, shown);
                else
                    shownOtherwise?.delete(key);
            }
            this.skipBlanks();
            const next = this.text[this.at++];
            if (next === '}') {
                if (shownOtherwise)
                    shownKeys.set(object, shownOtherwise);
                return object;
            }
            if (next !== ',')
                this.fail(this.at - 1);
        }
    }

    /** @param {number} depth */
    array(depth) {
        const array = new JsonArray();
        this.skipBlanks();
        if (this.text[this.at] === ']') {
            ++this.at;
            return array;
        }
        for (;;) {
            this.skipBlanks();
            array.push(this.value(depth, true));
            this.skipBlanks();
            const next = this.text[this.at++];
            if (next === ']')
                return array;
            if (next !== ',')
                this.fail(this.at - 1);
        }
    }

    // After the opening quote: the string, and whether it holds an escape.
    string() {
        const text = this.text;
        let out = '';
        let from = this.at;
        for (let escaped = false; ; escaped = true) {
            const end = findStringStop(text, this.at);
            if (end < 0)
                this.fail(text.length);
            out += text.slice(from, end);
            this.at = end + 1;
            if (text[end] === '"')
                return { text: out, escaped };
            out += this.escaped();
            from = this.at;
        }
    }

    // After the opening quote: the string read for its syntax alone.
    skipString() {
        for (;;) {
            const end = findStringStop(this.text, this.at);
            if (end < 0)
                this.fail(this.text.length);
            this.at = end + 1;
            if (this.text[end] === '"')
                return;
            this.escaped();
        }
    }

    // After a backslash.
    escaped() {
        const c = this.text[this.at];
        if (c === undefined || c > '\x7f')
            this.fail(); // a non-ASCII character cannot follow a backslash
        ++this.at;
        switch (c) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'u': {
            const hex = this.text.slice(this.at, this.at + 4);
            if (!/^[0-9a-fA-F]{4}$/.test(hex))
                this.fail();
            this.at += 4;
            return String.fromCharCode(parseInt(hex, 16));
        }
        default:
            return c; // \" \\ \/, and any other the character itself
        }
    }

    // A number as the program scans one: an optional minus, digits (a
    // leading zero alone), a fraction with or without digits, an exponent.
    number() {
        const text = this.text;
        let at = this.at;
        if (text[at] === '-')
            ++at;
        const whole = at;
        at = text[at] === '0' ? at + 1 : digitsEnd(text, at);
        let digits = at - whole;
        const point = text[at] === '.';
        if (point) {
            const fraction = at + 1;
            at = digitsEnd(text, fraction);
            digits += at - fraction;
        }
        const exponent = text[at] === 'e' || text[at] === 'E';
        if (exponent) {
            const sign = text[at + 1] === '-' || text[at + 1] === '+' ? at + 2 : at + 1;
            at = digitsEnd(text, sign);
            // What the program's number conversion takes: a whole exponent.
            if (at === sign)
                this.fail();
        }
        // ... and digits before or after the point.
        if (digits === 0)
            this.fail();
        const written = text.slice(this.at, at);
        const value = Number(written);
        // Too large for a double, or too small: the program refuses both.
        if (!Number.isFinite(value) || (value === 0 && /[1-9]/.test(written.split(/[eE]/)[0])))
            this.fail();
        this.at = at;
        if (!point && !exponent && !Number.isSafeInteger(value)) {
            const whole = BigInt(written);
            if (whole >= -(2n ** 63n) && whole < 2n ** 63n)
                return whole;
        }
        return value === 0 ? 0 : value; // no negative zero: the program keeps a whole number as one
    }
}

/**
 * A string as the program gives it as text: one written with no escape
 * loses a byte order mark at its start (the program keeps such a string in
 * UTF-8, and its conversion drops the mark).
 * @param {{ text: string, escaped: boolean }} written
 */
function shownString({ text, escaped }) {
    return !escaped && text.startsWith('\ufeff') ? text.slice(1) : text;
}

/**
 * The keys and values of `object` in the program's order (that of the keys
 * as looked up, by their UTF-16 units), each key as the program shows it.
 * @param {JsonObject} object
 * @returns {[string, JsonValue][]}
 */
export function programEntries(object) {
    const shown = shownKeys.get(object);
    return [...object.keys()].sort().map((key) => [shown?.get(key) ?? key, /** @type {JsonValue} */ (object.get(key))]);
}

/**
 * Where the digits from `from` end.
 * @param {string} text
 * @param {number} from
 */
function digitsEnd(text, from) {
    let at = from;
    for (let c = text.charCodeAt(at); c >= 0x30 && c <= 0x39; c = text.charCodeAt(++at));
    return at;
}

/**
 * The index of the first '"' or '\' from `from`, or -1.
 * @param {string} text
 * @param {number} from
 */
function findStringStop(text, from) {
    kStringStop.lastIndex = from;
    return kStringStop.exec(text)?.index ?? -1;
}

/**
 * How the program shows a value that it did not expect in a reason: a
 * string as itself, a number as printf's %g does, any other as its JSON.
 * @param {JsonValue} value
 * @returns {string}
 */
export function asWritten(value) {
    if (typeof value === 'string')
        return value;
    if (typeof value === 'number' || typeof value === 'bigint')
        return numberAsG(Number(value));
    return compactJson(value);
}

/**
 * `value` as the program's JSON writer puts it in one line: keys in the
 * order of their UTF-16 units, numbers shortest.
 * @param {JsonValue} value
 * @returns {string}
 */
function compactJson(value) {
    if (value instanceof LaterValue)
        return compactJson(value.value());
    if (value === null || typeof value === 'boolean' || typeof value === 'bigint')
        return String(value);
    if (typeof value === 'number')
        return shortestNumber(value);
    if (typeof value === 'string')
        return `"${escapedJsonString(value)}"`;
    if (Array.isArray(value))
        return `[${value.map(compactJson).join(',')}]`;
    return `{${programEntries(value).map(([key, item]) => `"${escapedJsonString(key)}":${compactJson(item)}`).join(',')}}`;
}

/** @param {string} text */
function escapedJsonString(text) {
    const named = /** @type {Record<string, string>} */ ({ '"': '\\"', '\\': '\\\\', '\b': '\\b', '\f': '\\f', '\n': '\\n', '\r': '\\r', '\t': '\\t' });
    // Half of a surrogate pair alone is escaped too (as a code point of its
    // own, which is all that a surrogate matches here); a control character
    // from 0x7f is not.
    return text.replace(/["\\\p{Cc}\p{Cs}]/gu, (c) => named[c] ??
        (c.charCodeAt(0) >= 0x7f && c.charCodeAt(0) <= 0x9f ? c : `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`));
}

/**
 * A number as printf's %g (six significant digits, the exponent of at least
 * two digits): 1e+06, 123.457, 1e-05.
 * @param {number} value
 */
export function numberAsG(value) {
    if (value === 0)
        return '0';
    const exponent = Number(value.toExponential(5).split('e')[1]);
    if (exponent < -4 || exponent >= 6) {
        const [mantissa] = value.toExponential(5).split('e');
        return `${trimZeros(mantissa)}e${exponentText(exponent)}`;
    }
    return trimZeros(value.toFixed(5 - exponent));
}

/**
 * A number as the program's JSON writer puts it: a whole number that fits
 * 64 bits in full, any other in its shortest form, fixed or with an
 * exponent, whichever is shorter (fixed when neither is).
 * @param {number} value
 */
function shortestNumber(value) {
    if (Number.isInteger(value) && Math.abs(value) < 2 ** 63)
        return BigInt(value).toString();
    const [mantissa, exp] = value.toExponential().split('e');
    const exponent = Number(exp);
    const scientific = `${mantissa}e${exponentText(exponent)}`;
    const sign = value < 0 ? '-' : '';
    const digits = mantissa.replace(/^-/, '').replace('.', '');
    const point = exponent + 1; // digits before the decimal point
    const fixed = sign + (point <= 0 ? `0.${'0'.repeat(-point)}${digits}`
        : point >= digits.length ? digits + '0'.repeat(point - digits.length)
            : `${digits.slice(0, point)}.${digits.slice(point)}`);
    return scientific.length < fixed.length ? scientific : fixed;
}

/** @param {number} exponent */
function exponentText(exponent) {
    return (exponent < 0 ? '-' : '+') + String(Math.abs(exponent)).padStart(2, '0');
}

/** @param {string} fixed */
function trimZeros(fixed) {
    return fixed.includes('.') ? fixed.replace(/\.?0+$/, '') : fixed;
}
