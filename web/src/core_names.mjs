// @ts-check
// The names file as the program reads and writes it, run from the core
// (core/names_exports.cpp, map/owner_names.h): the names a file gives or its
// refusal word for word, a name and a colour chosen on the page checked by
// the file's rules, the file written, and a colour's text. Names cross to
// the module as the text of a names file; colours are 0xRRGGBB numbers.

import { core, textAt } from './core.mjs';

/**
 * What the player says of one owner: `name` is '' when only the colour is given.
 * @typedef {{ name: string, colour: number | null }} OwnerNaming
 */
/**
 * The names of a file: owners by code, and the chart's values in order.
 * @typedef {{ owners: Map<number, OwnerNaming>, values: string[] }} OwnerNames
 */
/**
 * A names file as JSON.parse gives it.
 * @typedef {{ owners?: Record<string, { name?: string, colour?: string }>, values?: string[] }} NamesFile
 */
/**
 * The functions of core/names_exports.cpp; a number named `at` is an address in the module's memory.
 * @typedef {object} NamesExports
 * @property {WebAssembly.Memory} memory
 * @property {(length: number) => number} buffer
 * @property {(at: number) => void} release
 * @property {(at: number, length: number) => number} read_owner_names
 * @property {() => number} names_text
 * @property {(namesAt: number, namesLength: number, owner: number, nameAt: number, nameLength: number,
 *             colour: number) => number} naming_problem
 * @property {(colour: number) => number} colour_text
 * @property {() => number} names_too_large_text
 */

const encoder = new TextEncoder();

function names() {
    return /** @type {NamesExports} */ (/** @type {unknown} */ (core()));
}

/**
 * Calls `use` with the bytes copied into the module, at their address.
 * @template T
 * @param {Uint8Array[]} texts
 * @param {(...at: number[]) => T} use
 * @returns {T}
 */
function withBytes(texts, use) {
    const addresses = texts.map((bytes) => {
        const at = names().buffer(Math.max(bytes.length, 1));
        new Uint8Array(names().memory.buffer, at, bytes.length).set(bytes);
        return at;
    });
    try {
        return use(...addresses);
    } finally {
        for (const at of addresses)
            names().release(at);
    }
}

/** @returns {OwnerNames} */
export function noOwnerNames() {
    return { owners: new Map(), values: [] };
}

/**
 * The names that a names file gives (as text or as the bytes read from the
 * file); throws an Error whose message is the program's refusal ("2 行目: …") otherwise.
 * @param {string | Uint8Array} file
 * @returns {OwnerNames}
 */
export function readOwnerNames(file) {
    const bytes = typeof file === 'string' ? encoder.encode(file) : file;
    const read = withBytes([bytes], (at) => names().read_owner_names(at, bytes.length));
    const text = textAt(names().names_text());
    if (read === 0)
        throw new Error(text);
    return namesOfFile(/** @type {NamesFile} */ (JSON.parse(text)));
}

/**
 * The names of a names file as the core writes it.
 * @param {NamesFile} file
 * @returns {OwnerNames}
 */
function namesOfFile(file) {
    const read = noOwnerNames();
    for (const [code, { name, colour }] of Object.entries(file.owners ?? {}))
        read.owners.set(Number(code), { name: name ?? '', colour: colour === undefined ? null : parseInt(colour.slice(1), 16) });
    read.values = file.values ?? [];
    return read;
}

/**
 * `names` as a names file holds them, for the core to read.
 * @param {OwnerNames} given
 */
function fileOf(given) {
    /** @type {Record<string, { name?: string, colour?: string }>} */
    const owners = {};
    for (const [owner, { name, colour }] of given.owners)
        owners[owner] = { ...(name === '' ? {} : { name }), ...(colour === null ? {} : { colour: colourText(colour) }) };
    return encoder.encode(JSON.stringify({ senki: 'names', version: 1, owners, values: given.values }));
}

/** Why a names file larger than the program reads is refused, before it is read. */
export function namesTooLargeText() {
    return textAt(names().names_too_large_text());
}

/**
 * Why `naming` cannot be what `given` says of `owner`, or null: the rules
 * of the file, for a name and a colour chosen on the page.
 * @param {OwnerNames} given
 * @param {number} owner
 * @param {OwnerNaming} naming
 * @returns {string | null}
 */
export function namingProblem(given, owner, naming) {
    const file = fileOf(given);
    const name = encoder.encode(naming.name);
    const problem = withBytes([file, name], (fileAt, nameAt) =>
        names().naming_problem(fileAt, file.length, owner, nameAt, name.length, naming.colour ?? -1));
    return problem === 0 ? null : textAt(problem);
}

/**
 * The text of a names file as the program writes it: one owner a line, codes in order.
 * @param {OwnerNames} given
 * @returns {string}
 */
export function writeOwnerNames(given) {
    const file = fileOf(given);
    const read = withBytes([file], (at) => names().read_owner_names(at, file.length));
    const text = textAt(names().names_text());
    if (read === 0)
        throw new Error(text);
    return text;
}

/**
 * "#3a6ea5".
 * @param {number} colour 0xRRGGBB
 */
export function colourText(colour) {
    return textAt(names().colour_text(colour));
}

/**
 * The names as a war page's data carries them: what the program writes in
 * the data's "names", owners by code, name before colour.
 * @typedef {{ owners: Record<string, { name?: string, colour?: string }>, values: string[] }} PageNames
 */

/**
 * What a war page's data carries under "names", ready for JSON.stringify to
 * write as the program does; undefined when nothing is named.
 * @param {OwnerNames} given
 * @returns {PageNames | undefined}
 */
export function namesPageData(given) {
    if (given.owners.size === 0 && given.values.length === 0)
        return undefined;
    const written = /** @type {NamesFile} */ (JSON.parse(writeOwnerNames(given)));
    return { owners: written.owners ?? {}, values: written.values ?? [] };
}

/**
 * The names that a war page's data carries (namesPageData), or none; throws
 * the names file's refusal when they break its rules.
 * @param {Partial<PageNames> | undefined} data
 * @returns {OwnerNames}
 */
export function ownerNamesOfPageData(data) {
    if (data === undefined)
        return noOwnerNames();
    return readOwnerNames(JSON.stringify({ ...data, senki: 'names', version: 1 }));
}
