// The field beside the date that goes to a record, as the window's Ctrl+G
// does: a date in any form the window takes (1941/06/下旬, 1941/6,
// 1941年6月下旬, full-width digits) or a record's number. Ctrl+G, which the
// browser would take for its own search, brings the field; a text that
// names no record is answered with the window's reason and stays to be
// mended; Escape leaves the field.

import { parseRecord, recordDateText } from '../calendar.mjs';
import { format, uiFacts } from '../facts.mjs';
import { element, inputElement, showNotice } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

/** @param {Viewer} viewer */
export function wireGoToDate(viewer) {
    const form = element('goto');
    const field = inputElement('goto-record');
    viewer.addEventListener('war', () => {
        const war = viewer.shownWar;
        form.hidden = false;
        field.title = `${uiFacts.kGoToRecordTitle}（Ctrl+G）\n` +
            format(uiFacts.kGoToRecordPromptText, recordDateText(war.first), recordDateText(war.last), war.last);
    });
    form.addEventListener('submit', (event) => {
        event.preventDefault();
        const war = viewer.war;
        if (!war)
            return;
        try {
            const record = parseRecord(field.value, war.last);
            if (record < war.first)
                throw new Error(format(uiFacts.kBeforeTheWarText, field.value.trim()) +
                    `（この戦記は ${recordDateText(war.first)} から）`);
            viewer.show(record);
            field.removeAttribute('aria-invalid');
            showNotice('');
            field.blur(); // the keys move through the war again
        } catch (error) {
            field.setAttribute('aria-invalid', 'true');
            showNotice(/** @type {Error} */ (error).message, true);
        }
    });
    field.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            field.removeAttribute('aria-invalid');
            field.blur();
        }
    });
    document.addEventListener('keydown', (event) => {
        if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'g' ||
            form.hidden)
            return;
        event.preventDefault();
        field.value = recordDateText(viewer.record);
        field.focus();
        field.select();
    }, true);
}
