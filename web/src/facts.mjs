// What the page knows alike with the program: each layer's facts.json, which
// the program's build makes a C++ header of, taken here as it is. A text's
// %1, %2... stand for what it names, as Qt's arg() fills them.

import chronicleFile from '../../chronicle/facts.json' with { type: 'json' };
import codecFile from '../../codec/facts.json' with { type: 'json' };
import exportFile from '../../export/facts.json' with { type: 'json' };
import historyFile from '../../history/facts.json' with { type: 'json' };
import mapFile from '../../map/facts.json' with { type: 'json' };
import uiFile from '../../ui/facts.json' with { type: 'json' };

/**
 * The value of each fact of a facts file, by its name.
 * @template {{ about: string }} T
 * @param {T} file
 * @returns {{ readonly [K in Exclude<keyof T, 'about'>]: T[K] extends { value: infer V } ? V : never }}
 */
function valuesOf(file) {
    const facts = Object.entries(/** @type {Record<string, { value: unknown }>} */ (/** @type {unknown} */ (file)))
        .filter(([name]) => name !== 'about');
    return /** @type {any} */ (Object.freeze(Object.fromEntries(facts.map(([name, fact]) => [name, fact.value]))));
}

export const chronicleFacts = valuesOf(chronicleFile);
export const codecFacts = valuesOf(codecFile);
export const exportFacts = valuesOf(exportFile);
export const historyFacts = valuesOf(historyFile);
export const mapFacts = valuesOf(mapFile);
export const uiFacts = valuesOf(uiFile);

/**
 * `text` with each %N replaced by args[N - 1], in one pass, so that what is
 * put in is never read as a placeholder; a %N without its value stays.
 * @param {string} text
 * @param {...(string | number)} args
 */
export function format(text, ...args) {
    return text.replace(/%([1-9][0-9]?)/g, (placeholder, n) =>
        (Number(n) <= args.length ? String(args[Number(n) - 1]) : placeholder));
}
