// 戦記: the events of the war found in its history, one item each with its
// dates, in the words of the player's names, as the window lists them. A
// click or Enter on an event shows its first record with its provinces
// ringed on the map; Ctrl+Shift+Right and Left go to the next and the
// previous event from the record shown.
//
// A war may hold hundreds of thousands of events: the list makes only the
// items in view, all of one height (kRowHeight, as the style has it), and
// each is placed at its own height in a list as high as all of them.

import { warEventText } from '../chronicle.mjs';
import { uiFacts } from '../facts.mjs';
import { element, showNotice } from './dom.mjs';
import { typingIn } from './navigation_keys.mjs';

/** @import { Viewer } from './viewer.mjs' */

// The height of an item in CSS pixels: .chronicle li in senki.css.
const kRowHeight = 40;
// Items made beyond the view on either side, so that a short scroll shows no gap.
const kRowsBeyond = 4;
// Items made while the list has no height of its own yet (hidden).
const kRowsUnseen = 12;

export class ChroniclePanel {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.list = element('chronicle');
        /** @type {number} the event chosen last, or -1 */
        this.chosen = -1;
        /** The first and past the last event made into items. */
        this.shown = { first: 0, end: 0 };
        viewer.addEventListener('war', () => {
            this.chosen = -1;
            this.list.scrollTop = 0;
            this.tell();
        });
        viewer.addEventListener('events', () => this.tell());
        viewer.addEventListener('names', () => this.tell());
        // An event stays the current one while its record is shown with its provinces marked.
        viewer.addEventListener('record', () => {
            if (this.chosen >= 0 && !viewer.marked) {
                this.chosen = -1;
                this.markChosen();
            }
        });
        let scrolled = false;
        this.list.addEventListener('scroll', () => {
            if (scrolled)
                return;
            scrolled = true;
            requestAnimationFrame(() => {
                scrolled = false;
                this.makeRows();
            });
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
        this.shown = { first: 0, end: 0 };
        this.makeRows();
    }

    // Makes the items in view, and the list as high as all of them.
    makeRows() {
        const { events, eventsFailure, names } = this.viewer;
        const { list } = this;
        if (eventsFailure !== null) {
            const item = document.createElement('li');
            item.textContent = `戦記を作れませんでした（${eventsFailure}）`;
            list.style.setProperty('--chronicle-height', `${kRowHeight}px`);
            list.replaceChildren(item);
            this.shown = { first: 0, end: 0 };
            return;
        }
        const inView = list.clientHeight > 0 ? Math.ceil(list.clientHeight / kRowHeight) : kRowsUnseen;
        const first = Math.max(0, Math.min(Math.floor(list.scrollTop / kRowHeight), events.length - inView) - kRowsBeyond);
        const end = Math.min(events.length, first + inView + 2 * kRowsBeyond);
        if (first === this.shown.first && end === this.shown.end && list.childElementCount === end - first)
            return;
        this.shown = { first, end };
        const items = [];
        for (let i = first; i < end; ++i) {
            const item = document.createElement('li');
            item.style.top = `${i * kRowHeight}px`;
            item.setAttribute('aria-setsize', String(events.length));
            item.setAttribute('aria-posinset', String(i + 1));
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.event = String(i);
            button.textContent = button.title = warEventText(events[i], names);
            item.append(button);
            items.push(item);
        }
        list.style.setProperty('--chronicle-height', `${events.length * kRowHeight}px`);
        // A keyboard's focus on an item that goes stays in the list.
        const focused = list.contains(document.activeElement);
        list.replaceChildren(...items);
        if (focused)
            list.querySelector('button')?.focus({ preventScroll: true });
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
        // Into the list's view, the page left where it is.
        const { list } = this;
        const top = i * kRowHeight, bottom = top + kRowHeight;
        if (top < list.scrollTop)
            list.scrollTop = top;
        else if (bottom > list.scrollTop + list.clientHeight)
            list.scrollTop = bottom - list.clientHeight;
        this.makeRows();
        this.markChosen();
        this.viewer.showMarked(warEvent.from, warEvent.provinces);
    }

    markChosen() {
        for (const button of this.list.querySelectorAll('button')) {
            if (Number(/** @type {HTMLElement} */ (button).dataset.event) === this.chosen)
                button.setAttribute('aria-current', 'true');
            else
                button.removeAttribute('aria-current');
        }
    }

    /**
     * Shows the first event after the record shown (`forward`) or the last before it.
     * @param {boolean} forward
     */
    step(forward) {
        const { events, record } = this.viewer;
        // The events are in the order of their first records.
        let low = 0, high = events.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (forward ? events[middle].from <= record : events[middle].from < record)
                low = middle + 1;
            else
                high = middle;
        }
        const i = forward ? low : low - 1;
        if (i < 0 || i >= events.length) {
            showNotice(forward ? uiFacts.kNoNextEventText : uiFacts.kNoPreviousEventText);
            return;
        }
        this.choose(i);
    }
}
