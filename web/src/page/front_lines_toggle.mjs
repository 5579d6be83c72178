// 前線: the map view's toggle of the front lines, the outlines between
// provinces of different owners drawn stronger, as the window's
// "前線を強調".

import { inputElement } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

/** @param {Viewer} viewer */
export function wireFrontLinesToggle(viewer) {
    const toggle = inputElement('front-lines');
    toggle.addEventListener('change', () => viewer.showFrontLines(toggle.checked));
}
