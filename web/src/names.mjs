// @ts-check
// What the player calls the powers: a name and a colour for owner codes, and
// names for the chart's three values, kept in a small JSON file that the
// player writes by hand or saves from Senki, the window or the page:
//
//   {"senki": "names", "version": 1,
//    "owners": {"3": {"name": "北方連合"}, "21": {"name": "Northland", "colour": "#3a6ea5"}},
//    "values": ["工業力", "兵力", "資金"]}
//
// The page reads and writes it by the program's rules (map/owner_names.h),
// word for word: the same names, the same refusal (the first problem by its
// line), the same file written. Colours are 0xRRGGBB numbers; `palette` is
// the game's colours of the codes the map paints (0 to 32), as the page's
// assets carry them.

import { format, historyFacts, mapFacts } from './facts.mjs';
import {
    JsonSyntaxError, Later, LaterValue, asWritten, decodeUtf8, parseProgramJson, programEntries,
} from './program_json.mjs';

/** @typedef {import('./program_json.mjs').JsonValue} JsonValue */

/**
 * What the player says of one owner: `name` is '' when only the colour is given.
 * @typedef {{ name: string, colour: number | null }} OwnerNaming
 */
/**
 * The names of a file: owners by code, and the chart's values in order.
 * @typedef {{ owners: Map<number, OwnerNaming>, values: string[] }} OwnerNames
 */

const kOutlineColour = mapFacts.kBorderColour;
const kMaxNameLength = mapFacts.kMaxOwnerNameLength;
const kSeriesCount = historyFacts.kSeriesCount;
// What the reader looks at in a file; the rest is read for its syntax alone.
/** @type {import('./program_json.mjs').Wanted} */
// An owner is built when it is read: one on a line after a problem found is not.
const kLookedAt = { senki: true, version: true, owners: { '*': new Later({ name: true, colour: true }) }, values: true };

/** @returns {OwnerNames} */
export function noOwnerNames() {
    return { owners: new Map(), values: [] };
}

/**
 * The names that the text of a names file gives; throws an Error whose
 * message is the program's refusal ("2 行目: …") otherwise. Bytes as read
 * from the file are best: invalid UTF-8 is refused as the program refuses it.
 * @param {string | Uint8Array} file
 * @param {readonly number[]} palette
 * @returns {OwnerNames}
 */
export function readOwnerNames(file, palette) {
    const size = typeof file === 'string' ? new TextEncoder().encode(file).length : file.length;
    if (size > mapFacts.kMaxNamesFileBytes)
        throw new Error(namesTooLargeText());
    let { text, invalidAt } = typeof file === 'string' ? { text: file, invalidAt: null } : decodeUtf8(file);
    // Editors on Windows start a UTF-8 file with a byte order mark.
    if (text.startsWith('\ufeff')) {
        text = text.slice(1);
        invalidAt = invalidAt === null ? null : invalidAt - 1;
    }
    return new NamesReader(text, invalidAt, palette).read();
}

/** Why a names file larger than the program reads is refused, before it is read. */
export function namesTooLargeText() {
    return format(mapFacts.kNamesTooLargeText, mapFacts.kMaxNamesFileBytes);
}

/**
 * A version that is not the one read, as the refusal shows it: a text in
 * quotes, so that "1" is not taken for 1; '?' when there is none.
 * @param {JsonValue | undefined} version
 */
function versionText(version) {
    if (version === undefined)
        return '?';
    const written = shownText(asWritten(version));
    return typeof version === 'string' ? `"${written}"` : written;
}

/**
 * `text` as the program writes text in UTF-8: half of a surrogate pair alone is '?'.
 * @param {string} text
 */
export function asUtf8Text(text) {
    return text.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '?');
}

/**
 * Where a file is refused: the line, and why, as one message.
 * @param {number} line
 * @param {string} reason
 */
function refusal(line, reason) {
    return new Error(asUtf8Text(format(mapFacts.kNamesLineText, line, reason)));
}

class NamesReader {
    /**
     * @param {string} raw the file's text, without its byte order mark
     * @param {number | null} invalidAt where its UTF-8 went wrong
     * @param {readonly number[]} palette
     */
    constructor(raw, invalidAt, palette) {
        this.raw = raw;
        this.invalidAt = invalidAt;
        this.palette = palette;
        this.keyLines = new KeyLines(raw);
        /** @type {OwnerNames} */
        this.names = noOwnerNames();
        /** @type {Map<number, number>} */
        this.lines = new Map();
        /** @type {{ line: number, reason: string } | null} */
        this.problem = null;
    }

    /** @returns {OwnerNames} */
    read() {
        const root = this.document();
        if (!(root instanceof Map) || root.get('senki') !== mapFacts.kNamesFileKind)
            throw refusal(this.keyLines.lineOfKey('senki'), mapFacts.kNamesNotNamesText);
        const version = root.get('version');
        if (version !== mapFacts.kNamesFileVersion)
            throw refusal(this.keyLines.lineOfKey('version'),
                format(mapFacts.kNamesVersionText, versionText(version)));

        const ownersAt = Math.max(this.raw.indexOf('"owners"'), 0);
        const owners = root.get('owners');
        if (owners !== undefined && !(owners instanceof Map))
            this.note(this.keyLines.lineOfKey('owners'), mapFacts.kNamesOwnersText);
        // In the program's order of the keys: as text, "21" before "3".
        for (const [key, value] of owners instanceof Map ? programEntries(owners) : [])
            this.readOwner(key, value, this.keyLines.lineOfKey(key, ownersAt));
        this.checkColours();

        const values = root.get('values');
        if (values !== undefined) {
            const list = Array.isArray(values) ? values : [];
            if (!Array.isArray(values) || list.length > kSeriesCount || !list.every(isName))
                this.note(this.keyLines.lineOfKey('values'), mapFacts.kNamesValuesText);
            this.names.values = Array.from(list, (value) => (typeof value === 'string' ? value : ''));
        }
        if (this.problem)
            throw refusal(this.problem.line, this.problem.reason);
        return this.names;
    }

    /** @returns {JsonValue} */
    document() {
        let stop = this.invalidAt;
        try {
            const root = parseProgramJson(this.raw, kLookedAt);
            if (stop === null)
                return root;
        } catch (error) {
            if (!(error instanceof JsonSyntaxError))
                throw error;
            stop = error.offset;
        }
        throw refusal(this.keyLines.lineAt(stop), mapFacts.kNamesNotJsonText);
    }

    /**
     * @param {string} key
     * @param {JsonValue} written its entry, built when it is read
     * @param {number} line
     */
    readOwner(key, written, line) {
        // What is wrong on a later line than a problem found is never told: the file is refused all the same.
        if (this.problem && line >= this.problem.line)
            return;
        const value = written instanceof LaterValue ? written.value() : written;
        const owner = ownerCodeOf(key);
        if (owner === null) {
            this.note(line, format(mapFacts.kNamesOwnerCodeText, shownText(key)));
            return;
        }
        const entry = value instanceof Map ? value : new Map();
        const name = entry.get('name');
        const colour = entry.get('colour');
        if (!(value instanceof Map) || (name === undefined && colour === undefined)) {
            this.note(line, format(mapFacts.kNamesOwnerText, owner));
            return;
        }
        /** @type {OwnerNaming} */
        const naming = { name: '', colour: null };
        if (name !== undefined) {
            if (!isName(name))
                this.note(line, format(mapFacts.kNamesNameText, owner));
            naming.name = typeof name === 'string' ? name : '';
        }
        if (colour !== undefined) {
            naming.colour = typeof colour === 'string' ? colourOf(colour) : null;
            if (naming.colour === null)
                this.note(line, format(mapFacts.kNamesColourText, owner, shownText(asWritten(colour))));
        }
        this.names.owners.set(owner, naming);
        this.lines.set(owner, line);
    }

    // Each colour against the map as it will be, with every colour given in place.
    checkColours() {
        const colours = paletteWith(this.names, this.palette);
        for (const [owner, naming] of sortedOwners(this.names))
            if (naming.colour !== null) {
                const reason = colourProblem(owner, naming.colour, colours, this.palette);
                if (reason !== null)
                    this.note(/** @type {number} */ (this.lines.get(owner)), reason);
            }
    }

    /**
     * Keeps the problem of the earliest line; on one line, the first found.
     * @param {number} line
     * @param {string} reason
     */
    note(line, reason) {
        if (!this.problem || line < this.problem.line)
            this.problem = { line, reason };
    }
}

// Where the keys of a file's objects are written, found in one pass: a
// refusal names the line of a key, and a file may hold many thousands.
class KeyLines {
    /** @param {string} raw text that was read as JSON */
    constructor(raw) {
        this.lineStarts = [0];
        for (let at = raw.indexOf('\n'); at >= 0; at = raw.indexOf('\n', at + 1))
            this.lineStarts.push(at + 1);
        /** @type {Map<string, number[]>} each key as written, and where it opens, in order */
        this.keys = new Map();
        for (let open = raw.indexOf('"'); open >= 0; open = raw.indexOf('"', open + 1)) {
            let close = raw.indexOf('"', open + 1);
            while (close >= 0 && escapedAt(raw, close))
                close = raw.indexOf('"', close + 1);
            if (close < 0)
                break;
            let after = close + 1;
            for (let c = raw.charCodeAt(after); c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0d; c = raw.charCodeAt(++after));
            if (raw[after] === ':') {
                const key = raw.slice(open + 1, close);
                const openings = this.keys.get(key);
                if (openings)
                    openings.push(open);
                else
                    this.keys.set(key, [open]);
            }
            open = close;
        }
    }

    /** The line (from 1) of `offset`. @param {number} offset */
    lineAt(offset) {
        return firstAbove(this.lineStarts, offset);
    }

    /**
     * The line of the key `key` written plainly, the first from `from`; the
     * line of `from` when it is not written plainly.
     * @param {string} key
     * @param {number} from
     */
    lineOfKey(key, from = 0) {
        const openings = this.keys.get(asUtf8Text(key)) ?? [];
        const first = firstAbove(openings, from - 1);
        return this.lineAt(first < openings.length ? openings[first] : from);
    }
}

/**
 * Whether the character at `at` follows an odd number of backslashes.
 * @param {string} text
 * @param {number} at
 */
function escapedAt(text, at) {
    let before = at;
    while (before > 0 && text.charCodeAt(before - 1) === 0x5c)
        --before;
    return (at - before) % 2 === 1;
}

/**
 * The index of the first of the ascending `numbers` above `value`.
 * @param {readonly number[]} numbers
 * @param {number} value
 */
function firstAbove(numbers, value) {
    let low = 0, high = numbers.length;
    while (low < high) {
        const middle = (low + high) >> 1;
        if (numbers[middle] <= value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// What a name may not hold, and what a refusal shows as its escape (kUnshownCharacters).
const kUnshown = new RegExp(`[${Array.from({ length: mapFacts.kUnshownCharacters.length / 2 }, (_, range) =>
    mapFacts.kUnshownCharacters.slice(2 * range, 2 * range + 2).map(escapeOf).join('-')).join('')}]`);
const kUnshownEvery = new RegExp(kUnshown.source, 'g');

/**
 * "\u202e".
 * @param {number} code a code unit
 */
function escapeOf(code) {
    return `\\u${code.toString(16).padStart(4, '0')}`;
}

/**
 * A file's text as a refusal shows it: an unshown character written as its
 * escape, so that nothing in the message is hidden, turned round, cut short
 * or sent to a terminal as a command.
 * @param {string} text
 */
function shownText(text) {
    return text.replace(kUnshownEvery, (c) => escapeOf(c.charCodeAt(0)));
}

/**
 * A name or a value's name: 1 to 40 characters (code points), none of them
 * unshown (a name stands on one line of every listing, the right way round).
 * @param {unknown} value
 */
function isName(value) {
    if (typeof value !== 'string')
        return false;
    const characters = [...value];
    return characters.length >= 1 && characters.length <= kMaxNameLength && !kUnshown.test(value);
}

/**
 * What a name field holds once `text` is typed or pasted, with the cursor
 * at `cursor` (UTF-16 units): at most 40 characters as the file counts them
 * (an input's maxlength counts UTF-16 units, and cuts a pair in two), what
 * is beyond cut before the cursor, where it was put.
 * @param {string} text
 * @param {number} cursor
 * @returns {{ text: string, cursor: number }}
 */
export function nameWithin(text, cursor) {
    const before = [...text.slice(0, cursor)];
    const after = [...text.slice(cursor)];
    const excess = before.length + after.length - kMaxNameLength;
    if (excess <= 0)
        return { text, cursor };
    const kept = before.slice(0, Math.max(before.length - excess, 0)).join('');
    const rest = after.slice(0, kMaxNameLength - [...kept].length).join('');
    return { text: kept + rest, cursor: kept.length };
}

/**
 * "#3a6ea5" or "#3A6EA5" as 0x3a6ea5; null for any other text.
 * @param {string} written
 */
function colourOf(written) {
    return /^#[0-9a-fA-F]{6}$/.test(written) ? parseInt(written.slice(1), 16) : null;
}

/**
 * The owner code that `key` writes: 0 to 255, in plain decimal; or null.
 * @param {string} key
 */
function ownerCodeOf(key) {
    if (!/^(?:0|[1-9][0-9]{0,2})$/.test(key))
        return null;
    const code = Number(key);
    return code <= 255 ? code : null;
}

/**
 * Why `colour` cannot be `owner`'s among `colours` (every owner's colour as
 * it will be), or null. Its own colour in the game's `palette` is no change.
 * @param {number} owner
 * @param {number} colour
 * @param {readonly number[]} colours
 * @param {readonly number[]} palette
 * @returns {string | null}
 */
function colourProblem(owner, colour, colours, palette) {
    if (owner >= palette.length)
        return format(mapFacts.kNamesUnpaintedText, owner);
    if (colour === kOutlineColour)
        return format(mapFacts.kNamesOutlineColourText, owner, colourText(colour));
    if (colour === palette[owner])
        return null;
    const other = colours.findIndex((shown, code) => code !== owner && shown === colour);
    if (other < 0)
        return null;
    return format(mapFacts.kNamesTakenColourText, owner, colourText(colour), other);
}

/**
 * @param {OwnerNames} names
 * @returns {[number, OwnerNaming][]} by code
 */
function sortedOwners(names) {
    return [...names.owners].sort(([a], [b]) => a - b);
}

/**
 * "#3a6ea5".
 * @param {number} colour 0xRRGGBB
 */
export function colourText(colour) {
    return `#${(colour & 0xffffff).toString(16).padStart(6, '0')}`;
}

/**
 * The game's palette with the colours given in `names` in place.
 * @param {OwnerNames} names
 * @param {readonly number[]} palette
 * @returns {number[]}
 */
export function paletteWith(names, palette) {
    const colours = [...palette];
    for (const [owner, naming] of names.owners)
        if (naming.colour !== null && owner < colours.length)
            colours[owner] = naming.colour;
    return colours;
}

/**
 * Why `naming` cannot be what `names` says of `owner`, or null: the rules
 * of the file, for a name and a colour chosen on the page.
 * @param {OwnerNames} names
 * @param {number} owner
 * @param {OwnerNaming} naming
 * @param {readonly number[]} palette
 * @returns {string | null}
 */
export function namingProblem(names, owner, naming, palette) {
    if (naming.name !== '' && !isName(naming.name))
        return format(mapFacts.kNamesNameText, owner);
    if (naming.colour === null)
        return null;
    const changed = { owners: new Map(names.owners).set(owner, naming), values: names.values };
    return colourProblem(owner, naming.colour, paletteWith(changed, palette), palette);
}

/**
 * The text of a names file as the program writes it: one owner a line,
 * codes in order.
 * @param {OwnerNames} names
 * @returns {string}
 */
export function writeOwnerNames(names) {
    let out = `{\n  "senki": ${jsonString(mapFacts.kNamesFileKind)},\n  "version": ${mapFacts.kNamesFileVersion},\n  "owners": {`;
    const owners = sortedOwners(names);
    owners.forEach(([owner, naming], i) => {
        const fields = [];
        if (naming.name !== '')
            fields.push(`"name": ${jsonString(naming.name)}`);
        if (naming.colour !== null)
            fields.push(`"colour": ${jsonString(colourText(naming.colour))}`);
        out += `${i === 0 ? '\n' : ',\n'}    "${owner}": {${fields.join(', ')}}`;
    });
    out += owners.length === 0 ? '}' : '\n  }';
    if (names.values.length > 0)
        out += `,\n  "values": [${names.values.map(jsonString).join(', ')}]`;
    return `${out}\n}\n`;
}

/**
 * A JSON string as the program writes one: only what JSON must escape.
 * @param {string} text
 */
function jsonString(text) {
    const named = /** @type {Record<string, string>} */ ({ '"': '\\"', '\\': '\\\\', '\n': '\\n', '\r': '\\r', '\t': '\\t' });
    // Control characters below 0x20 escaped; those from 0x7f are written as they are.
    const escaped = (/** @type {string} */ c) =>
        named[c] ?? (c.charCodeAt(0) < 0x20 ? `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}` : c);
    return `"${asUtf8Text(text).replace(/["\\\p{Cc}]/gu, escaped)}"`;
}

/**
 * The names as a war page's data carries them.
 * @typedef {{ owners: Record<string, { name?: string, colour?: string }>, values: string[] }} PageNames
 */

/**
 * What a war page's data carries under "names", ready for JSON.stringify to
 * write as the program does: owners by code, name before colour, each only
 * when given, then the values; undefined when nothing is named.
 * @param {OwnerNames} names
 * @returns {PageNames | undefined}
 */
export function namesPageData(names) {
    if (names.owners.size === 0 && names.values.length === 0)
        return undefined;
    /** @type {Record<string, { name?: string, colour?: string }>} */
    const owners = {};
    // Codes are index-like keys: an object keeps them in ascending order.
    for (const [owner, naming] of sortedOwners(names)) {
        /** @type {{ name?: string, colour?: string }} */
        const entry = {};
        if (naming.name !== '')
            entry.name = asUtf8Text(naming.name);
        if (naming.colour !== null)
            entry.colour = colourText(naming.colour);
        owners[String(owner)] = entry;
    }
    return { owners, values: names.values.map(asUtf8Text) };
}

/**
 * The names that a war page's data carries (namesPageData), or none.
 * @param {Partial<PageNames> | undefined} data
 * @returns {OwnerNames}
 */
export function ownerNamesOfPageData(data) {
    const names = noOwnerNames();
    for (const [key, entry] of Object.entries(data?.owners ?? {})) {
        const owner = ownerCodeOf(key);
        if (owner === null)
            throw new Error(`the page names owner "${key}"`);
        const colour = entry.colour === undefined ? null : colourOf(entry.colour);
        if (entry.colour !== undefined && colour === null)
            throw new Error(`the page gives owner ${owner} the colour "${shownText(entry.colour)}"`);
        if (entry.name !== undefined && !isName(entry.name))
            throw new Error(`the page gives owner ${owner} the name "${shownText(entry.name)}"`);
        names.owners.set(owner, { name: entry.name ?? '', colour });
    }
    names.values = [...(data?.values ?? [])];
    return names;
}

/**
 * "北方連合 (21)" for an owner the player named, "所有者 21" otherwise.
 * @param {OwnerNames} names
 * @param {number} owner
 */
export function ownerName(names, owner) {
    const name = names.owners.get(owner)?.name ?? '';
    if (name === '')
        return format(mapFacts.kOwnerNameText, owner);
    return format(mapFacts.kOwnerNamedText, name, owner);
}

/**
 * The name alone where there is no room for the code: "北方連合", or "所有者 21".
 * @param {OwnerNames} names
 * @param {number} owner
 */
export function shortOwnerName(names, owner) {
    const name = names.owners.get(owner)?.name ?? '';
    return name === '' ? format(mapFacts.kOwnerNameText, owner) : name;
}

/**
 * The owner's colour on the map (0xRRGGBB), the player's in place of the
 * game's; null for codes that paint none.
 * @param {OwnerNames} names
 * @param {number} owner
 * @param {readonly number[]} palette
 * @returns {number | null}
 */
export function ownerColour(names, owner, palette) {
    if (owner < 0 || owner >= palette.length)
        return null;
    return names.owners.get(owner)?.colour ?? palette[owner];
}

/**
 * The chart's value `series` (0 to 2): its name, or "値 1".
 * @param {OwnerNames} names
 * @param {number} series
 */
export function valueName(names, series) {
    if (series >= 0 && series < names.values.length)
        return names.values[series];
    return format(mapFacts.kValueNameText, series + 1);
}
