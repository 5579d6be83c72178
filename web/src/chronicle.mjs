// @ts-check
// The story of a war, found in who held which painted province in each half
// month, and told in sentences with the player's names: the page finds and
// tells the same events as the program (chronicle/war_events.h,
// chronicle/chronicle_text.h), held to one table of cases.
//
//   offensive      one owner takes provinces from another over a run of
//                  records (at most kMaxOffensiveGap quiet records inside),
//                  at least kMinOffensiveProvinces provinces in all: one
//                  event per (taker, loser) run, with how many the loser
//                  took back within it
//   fall           an owner loses its last painted province; `owner` took
//                  the most of its last ones (the lowest code on a tie)
//   return         an owner that had fallen holds a province again; it took
//                  most of them from `fromOwner`
//   peak           the first record of an owner's largest holding, when it
//                  reached kMinPeakProvinces and grew past its first record's
//   turning point  the record after which an owner that had grown at each of
//                  kTurnRecords records shrinks at each of kTurnRecords records
//
// Events come in the order of their first record, then of their kind (as
// listed above), then of their owners.

import { recordDateText } from './calendar.mjs';
import { chronicleFacts, format, historyFacts, mapFacts } from './facts.mjs';
import { ownerName } from './names.mjs';

/** @typedef {import('./names.mjs').OwnerNames} OwnerNames */

/**
 * `text` as the program writes text in UTF-8: half of a surrogate pair alone is '?'.
 * @param {string} text
 */
function asUtf8Text(text) {
    return text.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '?');
}

/** @typedef {'offensive' | 'fall' | 'return' | 'peak' | 'turning-point'} WarEventKind */
/**
 * One event: records `from` to `to` (one record for all but an offensive);
 * `owner` the taker or the owner it is about; `fromOwner` who lost
 * provinces to `owner` (offensive, fall, return), else null; `provinces`
 * taken, lost, held again, or held at the peak or top, in order; `count`
 * those the loser took back in an offensive, or the holding of a peak or top.
 * @typedef {{ kind: WarEventKind, from: number, to: number, owner: number,
 *             fromOwner: number | null, provinces: number[], count: number }} WarEvent
 */
/**
 * Records `first` to `first + count - 1`, each as kProvinceCount owner codes
 * one after another in `owners` (the page's War).
 * @typedef {{ first: number, count: number, owners: Uint8Array }} OwnerHistory
 */

const { kFirstPaintedProvince, kLastPaintedProvince } = mapFacts;
const kPaintedCount = kLastPaintedProvince - kFirstPaintedProvince + 1;
const { kProvinceCount } = historyFacts;

const kMinOffensiveProvinces = chronicleFacts.kMinOffensiveProvinces;
const kMaxOffensiveGap = chronicleFacts.kMaxOffensiveGap;
const kMinPeakProvinces = chronicleFacts.kMinPeakProvinces;
const kTurnRecords = chronicleFacts.kTurnRecords;

/** @type {readonly WarEventKind[]} in the order events of one record come in */
const kKinds = ['offensive', 'fall', 'return', 'peak', 'turning-point'];

/**
 * The events of the war in `history`, in order.
 * @param {OwnerHistory} history
 * @returns {WarEvent[]}
 */
export function findWarEvents(history) {
    if (history.count < 1)
        return [];
    return new EventFinder(history).find();
}

class EventFinder {
    /** @param {OwnerHistory} history */
    constructor(history) {
        this.first = history.first;
        this.records = history.count;
        // The painted provinces' owners, kPaintedCount a record.
        this.painted = new Uint8Array(this.records * kPaintedCount);
        /** @type {(Int32Array | undefined)[]} each owner's holding at each record, for owners that ever hold one */
        this.holdings = new Array(256);
        /** @type {{ taker: number, loser: number, record: number, province: number }[]} */
        this.takes = [];
        /** @type {WarEvent[]} */
        this.events = [];
        for (let r = 0; r < this.records; ++r) {
            const at = r * kProvinceCount + kFirstPaintedProvince;
            this.painted.set(history.owners.subarray(at, at + kPaintedCount), r * kPaintedCount);
            for (let i = 0; i < kPaintedCount; ++i) {
                const owner = this.painted[r * kPaintedCount + i];
                const held = (this.holdings[owner] ??= new Int32Array(this.records));
                ++held[r];
                const before = r > 0 ? this.painted[(r - 1) * kPaintedCount + i] : owner;
                if (before !== owner)
                    this.takes.push({ taker: owner, loser: before, record: r, province: kFirstPaintedProvince + i });
            }
        }
        this.takes.sort((a, b) => a.taker - b.taker || a.loser - b.loser || a.record - b.record || a.province - b.province);
    }

    /** @returns {WarEvent[]} */
    find() {
        this.findOffensives();
        this.holdings.forEach((held, owner) => this.findOwnerEvents(owner, held));
        // Records here count from the war's first; the events name them as the history does.
        const events = this.events.map((event) => ({ ...event, from: event.from + this.first, to: event.to + this.first }));
        return events.sort((a, b) => a.from - b.from || kKinds.indexOf(a.kind) - kKinds.indexOf(b.kind) ||
            a.owner - b.owner || (a.fromOwner ?? 0) - (b.fromOwner ?? 0) || a.to - b.to);
    }

    /**
     * The provinces that `taker` took from `loser` in records first..last, in order.
     * @param {number} taker
     * @param {number} loser
     * @param {number} first
     * @param {number} last
     */
    taken(taker, loser, first, last) {
        const takes = this.takes;
        // The first take at or after (taker, loser, first).
        let low = 0, high = takes.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            const t = takes[middle];
            if ((t.taker - taker || t.loser - loser || t.record - first) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        const provinces = new Set();
        for (let i = low; i < takes.length && takes[i].taker === taker && takes[i].loser === loser && takes[i].record <= last; ++i)
            provinces.add(takes[i].province);
        return [...provinces].sort((a, b) => a - b);
    }

    findOffensives() {
        const takes = this.takes;
        for (let start = 0; start < takes.length;) {
            // A run of one taker from one loser, no pause longer than kMaxOffensiveGap.
            let end = start + 1;
            while (end < takes.length && takes[end].taker === takes[start].taker &&
                   takes[end].loser === takes[start].loser &&
                   takes[end].record - takes[end - 1].record <= kMaxOffensiveGap + 1)
                ++end;
            const { taker, loser, record: from } = takes[start];
            const to = takes[end - 1].record;
            const provinces = this.taken(taker, loser, from, to);
            if (provinces.length >= kMinOffensiveProvinces)
                this.events.push({
                    kind: 'offensive', from, to, owner: taker, fromOwner: loser, provinces,
                    count: this.taken(loser, taker, from, to).length,
                });
            start = end;
        }
    }

    /**
     * @param {number} owner
     * @param {number} record
     */
    heldBy(owner, record) {
        const provinces = [];
        for (let i = 0; i < kPaintedCount; ++i)
            if (this.painted[record * kPaintedCount + i] === owner)
                provinces.push(kFirstPaintedProvince + i);
        return provinces;
    }

    /**
     * Who owns most of `provinces` at `record`, the lowest code on a tie.
     * @param {number[]} provinces
     * @param {number} record
     */
    mostOf(provinces, record) {
        const counts = new Int32Array(256);
        for (const province of provinces)
            ++counts[this.painted[record * kPaintedCount + province - kFirstPaintedProvince]];
        let most = 0;
        for (let owner = 1; owner < 256; ++owner)
            if (counts[owner] > counts[most])
                most = owner;
        return most;
    }

    /**
     * @param {number} owner
     * @param {Int32Array | undefined} held
     */
    findOwnerEvents(owner, held) {
        if (!held)
            return;
        let heldBefore = held[0] > 0;
        for (let record = 1; record < this.records; ++record) {
            const before = held[record - 1], now = held[record];
            if (before > 0 && now === 0) {
                const lost = this.heldBy(owner, record - 1);
                const taker = this.mostOf(lost, record);
                this.events.push({ kind: 'fall', from: record, to: record, owner: taker, fromOwner: owner, provinces: lost, count: 0 });
            } else if (before === 0 && now > 0 && heldBefore) {
                const regained = this.heldBy(owner, record);
                const loser = this.mostOf(regained, record - 1);
                this.events.push({ kind: 'return', from: record, to: record, owner, fromOwner: loser, provinces: regained, count: 0 });
            }
            heldBefore ||= now > 0;
        }

        // The first record of the largest holding.
        let peak = 0;
        for (let record = 1; record < this.records; ++record)
            if (held[record] > held[peak])
                peak = record;
        if (held[peak] >= kMinPeakProvinces && held[peak] > held[0])
            this.events.push({
                kind: 'peak', from: peak, to: peak, owner, fromOwner: null,
                provinces: this.heldBy(owner, peak), count: held[peak],
            });

        // Grown at each of the records up to the top, shrunk at each after it.
        for (let top = kTurnRecords; top + kTurnRecords < this.records; ++top) {
            let turns = true;
            for (let step = 0; turns && step < kTurnRecords; ++step)
                turns = held[top - kTurnRecords + step] < held[top - kTurnRecords + step + 1] &&
                        held[top + step + 1] < held[top + step];
            if (turns)
                this.events.push({
                    kind: 'turning-point', from: top, to: top, owner, fromOwner: null,
                    provinces: this.heldBy(owner, top), count: held[top],
                });
        }
    }
}

/**
 * "1940/05/上旬–06/下旬" for records `from` to `to`, or one date; the last
 * date leaves out the year in the same year.
 * @param {number} from
 * @param {number} to
 */
export function eventDates(from, to) {
    const first = recordDateText(from);
    if (from === to)
        return first;
    let last = recordDateText(to);
    const year = first.indexOf('/') + 1;
    if (last.slice(0, year) === first.slice(0, year))
        last = last.slice(year);
    return format(chronicleFacts.kDateRangeText, first, last);
}

/**
 * "1940/05/上旬–06/下旬 北方連合 (21) が 所有者 7 から 12 州を奪う".
 * @param {WarEvent} event
 * @param {OwnerNames} names
 * @returns {string}
 */
export function warEventText(event, names) {
    const dates = eventDates(event.from, event.to);
    const owner = ownerName(names, event.owner);
    const other = event.fromOwner === null ? '' : ownerName(names, event.fromOwner);
    // Each text filled in one pass: a name may hold "%1" of its own.
    const provinces = event.provinces.length;
    switch (event.kind) {
    case 'offensive': {
        const taken = format(chronicleFacts.kOffensiveText, dates, owner, other, provinces);
        return event.count > 0 ? taken + format(chronicleFacts.kRetakenText, event.count) : taken;
    }
    case 'fall':
        return format(chronicleFacts.kFallText, dates, other, owner);
    case 'return':
        return format(chronicleFacts.kReturnText, dates, owner, other, provinces);
    case 'peak':
        return format(chronicleFacts.kPeakText, dates, owner, event.count);
    case 'turning-point':
        return format(chronicleFacts.kTurningPointText, dates, owner, event.count);
    }
}

/**
 * The events as `senki-export chronicle --json` prints them, each a plain
 * object with its keys in the program's order: kind, from, to, owner,
 * from_owner (offensive, fall, return), provinces, retaken (offensives), text.
 * @param {WarEvent[]} events
 * @param {OwnerNames} names
 * @returns {Record<string, string | number | number[]>[]}
 */
export function warEventsJson(events, names) {
    return events.map((event) => {
        /** @type {Record<string, string | number | number[]>} */
        const json = { kind: event.kind, from: event.from, to: event.to, owner: event.owner };
        if (event.fromOwner !== null)
            json.from_owner = event.fromOwner;
        json.provinces = [...event.provinces];
        if (event.kind === 'offensive')
            json.retaken = event.count;
        json.text = asUtf8Text(warEventText(event, names));
        return json;
    });
}
