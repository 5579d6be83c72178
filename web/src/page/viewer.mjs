// The war on screen: the map in a canvas pixel for pixel at ×1 to ×3, the
// slider with its change strip, play and pause at six speeds, the keys, the
// legend, the province under the pointer, the chart, the address that
// follows the record shown, and the comparison of two records.

import { parseRecordFragment, recordCaption, recordDateText, recordFragment } from '../calendar.mjs';
import { compareOwners } from '../comparison.mjs';
import { drawDateOverlayOutlined } from '../letters.mjs';
import { legendEntries, mapChanges, nearestChange } from '../map_changes.mjs';
import { Chart } from './chart.mjs';
import { cssColour, element } from './dom.mjs';

const kRecordInterval = 500; // milliseconds a record at ×1, as the viewer plays
const kHashInterval = 200; // milliseconds between two updates of the address, at most
const kPlayCaption = '再生';
const kPauseCaption = '一時停止';

// "所有者 5", as the window names an owner.
export function ownerName(owner) {
    return `所有者 ${owner}`;
}

export class Viewer {
    constructor(painter, letters) {
        this.painter = painter;
        this.letters = letters;
        this.war = null;
        this.record = 0;
        this.zoom = 1;
        this.timer = 0;
        this.hashTimer = 0;
        this.hashWritten = 0;
        this.comparison = null;
        this.painted = null; // the owners of the map on screen
        this.shownListeners = [];

        this.canvas = element('map');
        this.canvas.width = painter.width;
        this.canvas.height = painter.height;
        this.context = this.canvas.getContext('2d');
        this.picture = this.context.createImageData(painter.width, painter.height);
        this.pixels = new Uint32Array(this.picture.data.buffer);
        this.wire();
    }

    wire() {
        const slider = element('slider');
        slider.addEventListener('input', () => this.show(this.war.first + Number(slider.value)));
        element('play').addEventListener('click', () => this.togglePlay());
        const speed = element('speed');
        this.speed = Number(speed.value); // a reload may bring back the last choice
        speed.addEventListener('change', () => {
            this.speed = Number(speed.value);
            speed.blur();
        });
        for (const button of document.querySelectorAll('button[data-zoom]'))
            button.addEventListener('click', () => this.setZoom(Number(button.dataset.zoom)));
        document.addEventListener('keydown', (event) => this.onKey(event), true);
        // A Space that started playing must not also press the focused button.
        document.addEventListener('keyup', (event) => {
            if (event.key === ' ' && !typingIn(event.target))
                event.preventDefault();
        }, true);
        window.addEventListener('hashchange', () => this.showFragment());
        this.canvas.addEventListener('mousemove', (event) => this.showTip(event));
        this.canvas.addEventListener('mouseleave', () => {
            element('tip').hidden = true;
        });
        new ResizeObserver(() => this.drawStrip()).observe(element('strip'));
    }

    get index() {
        return this.record - this.war.first;
    }

    // Shows `war` from `record` (the address's record, or its first when
    // there is none) at `zoom`.
    showWar(war, { record = null, zoom = this.zoom } = {}) {
        this.stop();
        this.war = war;
        this.changes = mapChanges(war, this.painter.provinces, this.painter.palette);
        this.chart = new Chart(war);
        element('slider').max = String(war.count - 1);
        element('welcome').hidden = true;
        element('viewer').hidden = false;
        element('panels').hidden = false;
        this.setZoom(zoom);
        this.drawStrip();
        this.show(record ?? parseRecordFragment(location.hash) ?? war.first);
    }

    // Takes the same save's new history: stays on the record shown, or
    // follows the end when it was there.
    replaceWar(war) {
        const atEnd = this.record === this.war.last;
        const playing = this.timer !== 0;
        this.showWar(war, { record: atEnd ? war.last : Math.min(this.record, war.last) });
        if (playing && this.record < war.last)
            this.togglePlay();
    }

    showFragment() {
        const wanted = parseRecordFragment(location.hash);
        if (this.war && wanted !== null && wanted !== this.record)
            this.show(wanted);
    }

    // Shows record `record` of the war, or the nearest one it holds.
    show(record) {
        this.leaveComparison();
        this.record = Math.min(Math.max(record, this.war.first), this.war.last);
        const owners = this.war.ownersOf(this.record);
        this.paintMap(owners);

        const date = recordDateText(this.record);
        document.title = recordCaption(this.record);
        element('date').textContent = date;
        const slider = element('slider');
        slider.value = String(this.index);
        slider.setAttribute('aria-valuetext', date);
        element('position').textContent = `記録 ${this.record}（${this.war.first}〜${this.war.last}）`;
        this.showLegend(owners);
        this.chart.mark(this.record);
        this.writeFragment();
        for (const listener of this.shownListeners)
            listener(this.record);
    }

    // The map of `owners`: from the map on screen, only what changed.
    paintMap(owners) {
        if (this.painted) {
            const { x, y, width, height } = this.painter.repaint(this.painted, owners, this.pixels);
            if (width > 0)
                this.context.putImageData(this.picture, 0, 0, x, y, width, height);
        } else {
            this.painter.paint(owners, this.pixels);
            this.context.putImageData(this.picture, 0, 0);
        }
        this.painted = owners.slice();
    }

    // The address follows every move, but browsers refuse a flood of
    // history updates: at most one each kHashInterval, the last one always.
    writeFragment() {
        clearTimeout(this.hashTimer);
        const wait = this.hashWritten + kHashInterval - performance.now();
        const write = () => {
            this.hashWritten = performance.now();
            const fragment = recordFragment(this.record);
            if (location.hash !== fragment)
                history.replaceState(history.state, '', fragment);
        };
        if (wait <= 0)
            write();
        else
            this.hashTimer = setTimeout(write, wait);
    }

    togglePlay() {
        if (!this.war)
            return;
        if (this.timer) {
            this.stop();
            return;
        }
        if (this.record === this.war.last)
            this.show(this.war.first);
        element('play').textContent = kPauseCaption;
        element('play').setAttribute('aria-pressed', 'true');
        this.scheduleStep();
    }

    scheduleStep() {
        this.timer = setTimeout(() => {
            this.show(this.record + 1);
            if (this.record === this.war.last)
                this.stop();
            else
                this.scheduleStep();
        }, kRecordInterval / this.speed);
    }

    stop() {
        clearTimeout(this.timer);
        this.timer = 0;
        element('play').textContent = kPlayCaption;
        element('play').setAttribute('aria-pressed', 'false');
    }

    onKey(event) {
        if (!this.war || typingIn(event.target) || event.altKey || event.metaKey)
            return;
        const moves = {
            ArrowLeft: () => (event.ctrlKey ? this.war.first + nearestChange(this.changes, this.index, -1) : this.record - 1),
            ArrowRight: () => (event.ctrlKey ? this.war.first + nearestChange(this.changes, this.index, 1) : this.record + 1),
            Home: () => this.war.first,
            End: () => this.war.last,
        };
        if (event.key === ' ' && !event.ctrlKey) {
            event.preventDefault();
            if (!event.repeat)
                this.togglePlay();
        } else if (event.key === 'Escape' && this.comparison) {
            event.preventDefault();
            this.show(this.record);
        } else if (moves[event.key]) {
            event.preventDefault();
            this.show(moves[event.key]());
        }
    }

    setZoom(zoom) {
        this.zoom = Math.min(Math.max(zoom, 1), 3);
        this.canvas.style.width = `${this.painter.width * this.zoom}px`;
        this.canvas.style.height = `${this.painter.height * this.zoom}px`;
        for (const button of document.querySelectorAll('button[data-zoom]'))
            button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === this.zoom));
        element('tip').hidden = true;
    }

    showTip(event) {
        if (!this.war)
            return;
        const box = this.canvas.getBoundingClientRect();
        const x = Math.floor(((event.clientX - box.left) / box.width) * this.painter.width);
        const y = Math.floor(((event.clientY - box.top) / box.height) * this.painter.height);
        const tip = element('tip');
        const province = this.painter.provinceAt(x, y);
        if (province < 0) {
            tip.hidden = true;
            return;
        }
        tip.textContent = this.describe(province);
        tip.hidden = false;
        // Beside the pointer, on its left near the right edge of the map.
        const frame = tip.parentElement.getBoundingClientRect();
        const x0 = event.clientX - frame.left + tip.parentElement.scrollLeft;
        const y0 = event.clientY - frame.top + tip.parentElement.scrollTop;
        const width = tip.parentElement.scrollWidth, height = tip.parentElement.scrollHeight;
        const left = x0 + 14 + tip.offsetWidth <= width ? x0 + 14 : x0 - 14 - tip.offsetWidth;
        const top = y0 + 14 + tip.offsetHeight <= height ? y0 + 14 : y0 - 14 - tip.offsetHeight;
        tip.style.left = `${Math.round(Math.max(0, left))}px`;
        tip.style.top = `${Math.round(Math.max(0, top))}px`;
    }

    // What the tip says about `province`, as the window's status bar does.
    describe(province) {
        if (this.comparison) {
            const { from, to } = this.comparison;
            const dates = `${recordDateText(from)} → ${recordDateText(to)}`;
            const before = this.war.ownersOf(from)[province], after = this.war.ownersOf(to)[province];
            return before === after
                ? `州 ${province} — ${ownerName(after)} — 変化なし（${dates}）`
                : `州 ${province} — ${ownerName(before)} → ${ownerName(after)}（${dates}）`;
        }
        const owner = this.war.ownersOf(this.record)[province];
        const since = this.war.heldSince(province, this.record);
        return `州 ${province} — ${ownerName(owner)} — ${recordDateText(since)} から`;
    }

    showLegend(owners) {
        element('legend-heading').textContent = '勢力';
        element('legend').hidden = false;
        element('comparison-table').hidden = true;
        // Most records hold the same owners as the one before: nothing to redo.
        const entries = legendEntries(owners, this.painter.provinces);
        const key = entries.map(({ owner, count }) => `${owner}:${count}`).join(' ');
        if (key === this.legendShown)
            return;
        this.legendShown = key;
        const items = entries.map(({ owner, count }) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'swatch';
            if (owner < this.painter.palette.length)
                swatch.style.backgroundColor = cssColour(this.painter.palette[owner]);
            else
                swatch.classList.add('none');
            const name = document.createElement('span');
            name.className = 'owner';
            name.textContent = owner < this.painter.palette.length ? ownerName(owner) : `${ownerName(owner)}（色なし）`;
            const number = document.createElement('span');
            number.className = 'count';
            number.textContent = `${count} 州`;
            item.append(swatch, name, number);
            return item;
        });
        element('legend').replaceChildren(...items);
    }

    // The change strip: one mark a record, darker where more provinces changed.
    drawStrip() {
        const strip = element('strip');
        const width = strip.clientWidth, height = strip.clientHeight;
        if (width === 0 || !this.war)
            return;
        strip.width = width;
        strip.height = height;
        const context = strip.getContext('2d');
        context.clearRect(0, 0, width, height);
        const most = this.changes.reduce((a, b) => Math.max(a, b), 1);
        // The slider's thumb centre runs from half a thumb in to half a thumb short of the end.
        const thumb = Number.parseFloat(getComputedStyle(strip).getPropertyValue('--thumb')) || 0;
        const span = width - thumb;
        const last = this.war.count - 1;
        const step = last > 0 ? span / last : 0;
        const mark = Math.max(1, Math.ceil(step));
        this.changes.forEach((count, r) => {
            if (count === 0)
                return;
            context.fillStyle = `rgba(96, 0, 0, ${0.25 + (0.75 * count) / most})`;
            context.fillRect(Math.round(thumb / 2 + r * step - mark / 2), 0, mark, height);
        });
    }

    // Compares the record shown with `other`, from the earlier to the later:
    // the map of the later with the provinces that changed hands in their
    // owners' colours and every other muted, the dates in the corner, and
    // each owner's gains and losses in the legend's place.
    compare(other) {
        this.stop();
        const from = Math.min(this.record, other), to = Math.max(this.record, other);
        const holdings = compareOwners(this.war.ownersOf(from), this.war.ownersOf(to), this.painter.provinces);
        const changed = new Set(holdings.changed.map(({ province }) => province));
        this.painted = null; // the map on screen is no record's
        this.painter.paint(this.war.ownersOf(to), this.pixels, (province) => !changed.has(province));
        drawDateOverlayOutlined({ pixels: this.pixels, width: this.painter.width, height: this.painter.height },
            this.letters, `${recordDateText(from)} → ${recordDateText(to)}`);
        this.context.putImageData(this.picture, 0, 0);
        this.comparison = { from, to, holdings };
        this.showComparisonTable(holdings);
        element('compare-end').hidden = false;
        element('compare-save').hidden = false;
        return this.comparison;
    }

    showComparisonTable(holdings) {
        element('legend-heading').textContent = `比較: ${holdings.changed.length} 州が所有者を変えました`;
        element('legend').hidden = true;
        const rows = holdings.owners.map(({ owner, atFrom, atTo, gained, lost }) => {
            const row = document.createElement('tr');
            const change = atTo - atFrom;
            for (const text of [ownerName(owner), atFrom, atTo, change > 0 ? `+${change}` : `${change}`, gained, lost]) {
                const cell = document.createElement('td');
                cell.textContent = String(text);
                row.append(cell);
            }
            return row;
        });
        const table = element('comparison-table');
        table.tBodies[0].replaceChildren(...rows);
        table.hidden = false;
    }

    leaveComparison() {
        if (!this.comparison)
            return;
        this.comparison = null;
        element('compare-end').hidden = true;
        element('compare-save').hidden = true;
    }
}

// Keys typed into a field of a form are the field's, not the viewer's.
function typingIn(target) {
    return target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement ||
        (target instanceof HTMLInputElement && target.type !== 'range');
}
