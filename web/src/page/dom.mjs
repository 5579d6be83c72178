// Small helpers for the page's elements.

const kSvg = 'http://www.w3.org/2000/svg';

export function element(id) {
    return document.getElementById(id);
}

export function svgElement(name, attributes) {
    const node = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes))
        node.setAttribute(key, String(value));
    return node;
}

export function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, '0')}`;
}

// A size as the page names it: "123 KB".
export function sizeText(bytes) {
    return bytes < 1024 * 1024 ? `${Math.max(1, Math.round(bytes / 1024))} KB` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

// Shows `text` under the header: a reason why something was refused
// (`failure`) or what has been done.
export function showNotice(text, failure = false) {
    const notice = element('notice');
    notice.textContent = text;
    notice.classList.toggle('failure', failure);
    notice.hidden = !text;
}
