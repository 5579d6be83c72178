// The address follows the record shown (#record=42), and a record typed into
// it, by number or date, is shown. The record of the address the page was
// opened with (or given before any war is shown) is the one a save opened
// later starts at; an address that names no record of the war is named in
// the notice, with why.

import { parseRecord, parseRecordFragment, recordFragment } from '../calendar.mjs';

/**
 * @import { War } from '../war.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

const kWriteInterval = 200; // milliseconds between two updates of the address, at most

export class RecordAddress {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.timer = 0;
        this.written = 0; // when the address was last updated
        /** Whether the address is the player's, for the next war shown. */
        this.pending = true;
        viewer.addEventListener('record', () => this.follow());
        window.addEventListener('hashchange', () => {
            if (!viewer.war) {
                this.pending = true;
                return;
            }
            const wanted = this.wanted();
            if (wanted !== null && wanted !== viewer.record)
                viewer.show(wanted);
        });
    }

    /** The record the address names, or null. */
    wanted() {
        return parseRecordFragment(location.hash);
    }

    /**
     * The record of `war` that the address names, once: null when it names
     * none or has been taken; `problem` says why a record it names is not
     * the war's, and `record` is then the nearest the war holds.
     * @param {War} war
     * @returns {{ record: number | null, problem: string | null }}
     */
    take(war) {
        const pending = this.pending;
        this.pending = false;
        const match = /^#?record=(.*)$/.exec(location.hash);
        if (!pending || !match)
            return { record: null, problem: null };
        let text;
        try {
            text = decodeURIComponent(match[1]);
        } catch {
            text = match[1];
        }
        try {
            const record = parseRecord(text, war.last);
            if (record >= war.first)
                return { record, problem: null };
            return { record: war.first, problem: `アドレスの記録「${text}」はこの戦記にありません（${war.first}〜${war.last}）` };
        } catch (error) {
            const read = parseRecordFragment(location.hash);
            return { record: read === null ? null : Math.min(Math.max(read, war.first), war.last),
                problem: `アドレスの記録: ${/** @type {Error} */ (error).message}` };
        }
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
