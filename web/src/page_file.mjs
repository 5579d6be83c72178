// The page as one file: its template with the policy, the style, the script
// and the war filled in. The build writes senki.html this way with no war;
// the page's own HTML export, and `senki-export html`, with one.

import { recordCaption, recordDateText } from './calendar.mjs';

/**
 * @typedef {{ template: string, policy: string, style: string, script: string }} PageParts
 * @typedef {{ first: number, title: string, data: string }} PageWar the war a page carries
 */

/**
 * Only the page's own script and style may run, with the exports' worker
 * that the script starts from a blob: address and the core that it compiles
 * from its own bytes, and nothing may be fetched.
 * @param {string} scriptHash
 * @param {string} styleHash
 */
export function pagePolicy(scriptHash, styleHash) {
    return `default-src 'none'; script-src 'sha256-${scriptHash}' 'wasm-unsafe-eval'; style-src 'sha256-${styleHash}'; ` +
        "worker-src blob:; img-src data:; base-uri 'none'; form-action 'none'";
}

/**
 * As the program escapes a text for HTML.
 * @param {string} text
 */
export function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// Replaces each {{NAME}} of `template` once; an inserted value is never
// searched again. Throws on a field that `values` lacks.
/**
 * @param {string} template
 * @param {Record<string, string>} values
 */
export function fillTemplate(template, values) {
    return template.replace(/\{\{([A-Z]+)\}\}/g, (field, name) => {
        if (!(name in values))
            throw new Error(`the page template has an unknown field ${field}`);
        return values[name];
    });
}

/**
 * The whole page, with one war or none.
 * @param {PageParts} parts
 * @param {PageWar | null} war
 */
export function pageHtml(parts, war) {
    return fillTemplate(parts.template, {
        CSP: parts.policy,
        STYLE: parts.style,
        SCRIPT: parts.script,
        CAPTION: recordCaption(war ? war.first : null),
        TITLE: war ? escapeHtml(war.title) : '',
        DATE: war ? recordDateText(war.first) : '',
        DATA: war ? war.data : '',
    });
}
