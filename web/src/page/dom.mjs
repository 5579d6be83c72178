// Small helpers for the page's elements.

import { format as formatText, uiFacts } from '../facts.mjs';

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
 * A size as the page names it: "123 KB", or "185 バイト" below a kilobyte.
 * @param {number} bytes
 */
export function sizeText(bytes) {
    if (bytes < 1000)
        return formatText(uiFacts.kWrittenBytesText, bytes);
    return bytes < 1024 * 1024 ? `${Math.max(1, Math.round(bytes / 1024))} KB` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

/**
 * Shows `text` under the header: a reason why something was refused
 * (`failure`) or what has been done, with a button that does `action` when
 * given one. A notice shown again is marked anew, so that the same words
 * said of another file are seen to be new.
 * @param {string} text
 * @param {{ label: string, run: () => void } | null} action
 */
export function showNotice(text, failure = false, action = null) {
    const notice = element('notice');
    notice.replaceChildren(text);
    if (action && text) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = action.label;
        button.addEventListener('click', () => {
            showNotice('');
            action.run();
        });
        notice.append(' ', button);
    }
    notice.classList.toggle('failure', failure);
    notice.hidden = !text;
    notice.classList.remove('fresh');
    if (text) {
        void notice.offsetWidth; // the animation starts again
        notice.classList.add('fresh');
    }
}
