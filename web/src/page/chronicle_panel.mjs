// 戦記: the events of the war found in its history, one item each with its
// dates, in the words of the player's names, as the window lists them. A
// click or Enter on an event shows its first record with its provinces
// ringed on the map; Ctrl+Shift+Right and Left go to the next and the
// previous event from the record shown.

import { warEventText } from '../chronicle.mjs';
import { uiFacts } from '../facts.mjs';
import { element, showNotice } from './dom.mjs';
import { typingIn } from './navigation_keys.mjs';

/** @import { Viewer } from './viewer.mjs' */

export class ChroniclePanel {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.list = element('chronicle');
        /** @type {number} the event chosen last, or -1 */
        this.chosen = -1;
        viewer.addEventListener('war', () => {
            this.chosen = -1;
            this.tell();
        });
        viewer.addEventListener('names', () => this.tell());
        // An event stays the current one while its record is shown with its provinces marked.
        viewer.addEventListener('record', () => {
            if (this.chosen >= 0 && !viewer.marked) {
                this.chosen = -1;
                this.markChosen();
            }
        });
        this.list.addEventListener('click', (event) => {
            const item = event.target instanceof Element ? event.target.closest('button[data-event]') : null;
            if (item instanceof HTMLElement)
                this.choose(Number(item.dataset.event));
        });
        document.addEventListener('keydown', (event) => {
            if (!viewer.war || !event.ctrlKey || !event.shiftKey || event.altKey || event.metaKey || typingIn(event.target))
                return;
            if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
                event.preventDefault();
                this.step(event.key === 'ArrowRight');
            }
        });
    }

    // The events in the words of the names in force.
    tell() {
        const { names } = this.viewer;
        this.list.replaceChildren(...this.viewer.events.map((warEvent, i) => {
            const item = document.createElement('li');
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.event = String(i);
            button.textContent = warEventText(warEvent, names);
            item.append(button);
            return item;
        }));
        this.markChosen();
    }

    /**
     * Shows event `i`: its first record, its provinces ringed.
     * @param {number} i
     */
    choose(i) {
        const warEvent = this.viewer.events[i];
        if (!warEvent)
            return;
        this.chosen = i;
        this.markChosen();
        this.viewer.showMarked(warEvent.from, warEvent.provinces);
    }

    markChosen() {
        [...this.list.querySelectorAll('button')].forEach((button, i) => {
            if (i === this.chosen) {
                button.setAttribute('aria-current', 'true');
                // Into the list's view, the page left where it is.
                const { list } = this;
                const top = button.offsetTop, bottom = top + button.offsetHeight;
                if (top < list.scrollTop)
                    list.scrollTop = top;
                else if (bottom > list.scrollTop + list.clientHeight)
                    list.scrollTop = bottom - list.clientHeight;
            } else {
                button.removeAttribute('aria-current');
            }
        });
    }

    /**
     * Shows the first event after the record shown (`forward`) or the last before it.
     * @param {boolean} forward
     */
    step(forward) {
        const record = this.viewer.record;
        const i = forward ? this.viewer.events.findIndex((e) => e.from > record) : this.viewer.events.findLastIndex((e) => e.from < record);
        if (i < 0) {
            showNotice(forward ? uiFacts.kNoNextEventText : uiFacts.kNoPreviousEventText);
            return;
        }
        this.choose(i);
    }
}
