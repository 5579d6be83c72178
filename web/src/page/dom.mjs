// Small helpers for the page's elements.

const kSvg = 'http://www.w3.org/2000/svg';

/**
 * The page's element `id`, of the kind the code expects; a page without it
 * is not this page, and fails at once.
 * @template {Element} T
 * @param {string} id
 * @param {{ new (...args: any[]): T }} kind
 * @returns {T}
 */
export function elementOf(id, kind) {
    const node = document.getElementById(id);
    if (!(node instanceof kind))
        throw new Error(`the page has no ${kind.name} #${id}`);
    return node;
}

/** @param {string} id */
export function element(id) {
    return elementOf(id, HTMLElement);
}

/** @param {string} id */
export function inputElement(id) {
    return elementOf(id, HTMLInputElement);
}

/**
 * @param {string} name
 * @param {Record<string, string | number>} attributes
 */
export function svgElement(name, attributes) {
    const node = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes))
        node.setAttribute(key, String(value));
    return node;
}

/** @param {number} rgb 0xRRGGBB */
export function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, '0')}`;
}

/**
 * A size as the page names it: "123 KB".
 * @param {number} bytes
 */
export function sizeText(bytes) {
    return bytes < 1024 * 1024 ? `${Math.max(1, Math.round(bytes / 1024))} KB` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

/**
 * Shows `text` under the header: a reason why something was refused
 * (`failure`) or what has been done.
 * @param {string} text
 */
export function showNotice(text, failure = false) {
    const notice = element('notice');
    notice.textContent = text;
    notice.classList.toggle('failure', failure);
    notice.hidden = !text;
}
