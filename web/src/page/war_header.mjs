// The header: the war's name, and the date of the record shown, which is the
// document's title too as it is the window's caption.

import { recordCaption, recordDateText } from '../calendar.mjs';
import { element } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

/** @param {Viewer} viewer */
export function wireWarHeader(viewer) {
    viewer.addEventListener('record', () => {
        document.title = recordCaption(viewer.record);
        element('date').textContent = recordDateText(viewer.record);
    });
}

/** @param {string} title */
export function showWarTitle(title) {
    const heading = element('title');
    heading.textContent = title;
    heading.title = title;
}
