// The war on screen and what of it is shown: a record, or two records
// compared. It holds what is current and says when it changes; the page's
// widgets listen and ask it for the rest:
//   'war'         another war is shown, or the same save's new history (its
//                 chronicle empty until its events are found)
//   'events'      the events of the war shown were found, or could not be
//                 (eventsFailure says why)
//   'record'      the record shown changed (a comparison has ended first)
//   'comparison'  a comparison began or ended
//   'names'       the player's names and colours of the owners changed
//   'view'        what is drawn on the map besides the owners changed
//                 (the front lines, an event's provinces marked)

import { findWarEvents } from '../chronicle.mjs';
import { compareOwners } from '../comparison.mjs';
import { mapChanges } from '../map_changes.mjs';
import { noOwnerNames } from '../core_names.mjs';
import { paletteWith } from '../names.mjs';

/**
 * @import { WarEvent } from '../chronicle.mjs'
 * @import { Holdings } from '../comparison.mjs'
 * @import { OwnerNames } from '../names.mjs'
 * @import { Painter } from '../core_painter.mjs'
 * @import { War } from '../war.mjs'
 * @typedef {{ from: number, to: number, holdings: Holdings }} Comparison
 */

export class Viewer extends EventTarget {
    /**
     * @param {Painter} painter
     * @param {(war: War) => Promise<WarEvent[]>} findEvents the chronicle's
     *        events, found off the page's thread where there is a worker
     */
    constructor(painter, findEvents = async (war) => findWarEvents(war)) {
        super();
        this.painter = painter;
        this.findEvents = findEvents;
        /** @type {War | null} */
        this.war = null;
        this.record = 0;
        /** @type {Comparison | null} */
        this.comparison = null;
        /** For each record of the war, the provinces whose look changed since the record before. */
        this.changes = new Uint8Array(0);
        /** @type {WarEvent[]} the events of the war, in order; none until they are found */
        this.events = [];
        /** @type {string | null} why the events of the war could not be found */
        this.eventsFailure = null;
        /** @type {Promise<void>} settles once the events of the war shown are found, or could not be */
        this.eventsFound = Promise.resolve();
        /** The game's colours, which the player's names may replace. */
        this.gamePalette = painter.palette;
        /** @type {OwnerNames} */
        this.names = noOwnerNames();
        this.frontLines = false;
        /** @type {{ record: number, provinces: readonly number[] } | null} provinces marked at a record */
        this.marked = null;
    }

    /**
     * Shows the owners as `names` names and colours them.
     * @param {OwnerNames} names
     */
    setNames(names) {
        this.names = names;
        this.painter.setPalette(paletteWith(names, this.gamePalette));
        if (this.war)
            this.changes = mapChanges(this.war, this.painter.provinces, this.painter.palette);
        this.dispatchEvent(new Event('names'));
    }

    /** @param {boolean} shown whether the map shows the front lines */
    showFrontLines(shown) {
        this.frontLines = shown;
        this.dispatchEvent(new Event('view'));
    }

    /**
     * Shows `record` with `provinces` marked on it.
     * @param {number} record
     * @param {readonly number[]} provinces
     */
    showMarked(record, provinces) {
        this.marked = { record, provinces };
        this.show(record);
    }

    /** The war shown; only called once there is one. */
    get shownWar() {
        if (!this.war)
            throw new Error('no war is shown');
        return this.war;
    }

    /**
     * Shows `war` at `record`.
     * @param {War} war
     * @param {number} record
     */
    showWar(war, record) {
        this.war = war;
        this.changes = mapChanges(war, this.painter.provinces, this.painter.palette);
        // Never another war's events beside this war's map, whatever the finding comes to.
        this.events = [];
        this.eventsFailure = null;
        this.eventsFound = this.takeEvents(war);
        this.marked = null;
        this.dispatchEvent(new Event('war'));
        this.show(record);
    }

    /**
     * Lists the events of `war` once they are found, unless another war is shown by then.
     * @param {War} war
     */
    async takeEvents(war) {
        /** @type {WarEvent[]} */
        let events = [];
        /** @type {string | null} */
        let failure = null;
        try {
            events = await this.findEvents(war);
        } catch (error) {
            failure = error instanceof Error ? error.message : String(error);
        }
        if (this.war !== war)
            return;
        this.events = events;
        this.eventsFailure = failure;
        this.dispatchEvent(new Event('events'));
    }

    /**
     * Takes the same save's new history: stays on the record shown, or
     * follows the end when it was there.
     * @param {War} war
     */
    replaceWar(war) {
        const atEnd = this.record === this.war?.last;
        this.showWar(war, atEnd ? war.last : Math.min(this.record, war.last));
    }

    /**
     * Shows record `record` of the war, or the nearest one it holds.
     * @param {number} record
     */
    show(record) {
        const war = this.shownWar;
        if (this.comparison) {
            this.comparison = null;
            this.dispatchEvent(new Event('comparison'));
        }
        this.record = Math.min(Math.max(record, war.first), war.last);
        if (this.marked && this.marked.record !== this.record)
            this.marked = null;
        this.dispatchEvent(new Event('record'));
    }

    /**
     * Compares the record shown with `other`, from the earlier to the later.
     * @param {number} other a record of the war
     */
    compare(other) {
        const war = this.shownWar;
        const from = Math.min(this.record, other), to = Math.max(this.record, other);
        const holdings = compareOwners(war.ownersOf(from), war.ownersOf(to), this.painter.provinces);
        this.comparison = { from, to, holdings };
        this.dispatchEvent(new Event('comparison'));
    }
}
