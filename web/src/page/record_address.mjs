// The address follows the record shown (#record=42), and a record typed into
// it, by number or date, is shown.

import { parseRecordFragment, recordFragment } from '../calendar.mjs';

/** @import { Viewer } from './viewer.mjs' */

const kWriteInterval = 200; // milliseconds between two updates of the address, at most

export class RecordAddress {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.timer = 0;
        this.written = 0; // when the address was last updated
        viewer.addEventListener('record', () => this.follow());
        window.addEventListener('hashchange', () => {
            const wanted = this.wanted();
            if (viewer.war && wanted !== null && wanted !== viewer.record)
                viewer.show(wanted);
        });
    }

    /** The record the address names, or null. */
    wanted() {
        return parseRecordFragment(location.hash);
    }

    // Browsers refuse a flood of history updates: at most one each
    // kWriteInterval, the last one always.
    follow() {
        clearTimeout(this.timer);
        const write = () => {
            this.written = performance.now();
            const fragment = recordFragment(this.viewer.record);
            if (location.hash !== fragment)
                history.replaceState(history.state, '', fragment);
        };
        const wait = this.written + kWriteInterval - performance.now();
        if (wait <= 0)
            write();
        else
            this.timer = window.setTimeout(write, wait);
    }
}
