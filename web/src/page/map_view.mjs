// The map in a canvas, every pixel a sharp square at any size: the record
// shown, from the picture on screen only what changed, or a comparison: the
// later record with the provinces that changed hands in their owners'
// colours and every other muted, both dates in the corner. The front lines
// when they are asked for, and the provinces of an event chosen in the
// chronicle ringed at its record.
//
// Its size: ×1 to the war page's largest zoom, or 「画面に合わせる」, the size
// that fills the map's frame; at first the largest whole zoom that fits, as
// the window does, or the fitting size where even ×1 does not fit. A whole
// zoom chosen is given the page's width before the panels'. The wheel and a
// pinch zoom about the point under them, between the fitting size (or ×1)
// and the largest; a drag pans a map larger than its frame.
// Says 'zoom' when the size changes.

import { comparisonDates } from '../comparison.mjs';
import { exportFacts } from '../facts.mjs';
import { drawDateOverlayOutlined } from '../letters.mjs';
import { element, elementOf } from './dom.mjs';

/**
 * @import { Letters } from '../letters.mjs'
 * @import { Viewer } from './viewer.mjs'
 * @typedef {number | 'fit' | 'auto'} ZoomChoice a zoom, the frame's size, or the largest whole zoom that fits
 */

const kWheelStep = 0.002; // the zoom's factor for a pixel of wheel: e^(0.002 × 100) for a notch
const kMaxZoom = exportFacts.kMaxWarPageZoom;
// The provinces of the event chosen in the chronicle, as the window rings them.

export class MapView extends EventTarget {
    /**
     * @param {Viewer} viewer
     * @param {Letters} letters
     */
    constructor(viewer, letters) {
        super();
        this.viewer = viewer;
        this.painter = viewer.painter;
        this.letters = letters;
        /** The size shown: the map's pixels are this many of the page's. */
        this.zoom = 1;
        /** @type {ZoomChoice} what the player chose */
        this.choice = 'auto';
        /** @type {Uint8Array | null} the owners of the map on screen; null for none's */
        this.painted = null;
        this.frame = element('map-frame');
        this.canvas = elementOf('map', HTMLCanvasElement);
        this.canvas.width = this.painter.width;
        this.canvas.height = this.painter.height;
        const context = this.canvas.getContext('2d');
        if (!context)
            throw new Error('the browser gives the map no canvas to paint');
        this.context = context;
        /** @type {[ZoomChoice, HTMLButtonElement][]} */
        this.zoomButtons = [...Array.from({ length: kMaxZoom }, (_, i) => i + 1), /** @type {'fit'} */ ('fit')].map((choice) => {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = choice === 'fit' ? '画面に合わせる' : `×${choice}`;
            button.dataset.zoom = String(choice);
            button.addEventListener('click', () => this.setZoom(choice));
            return [choice, button];
        });
        element('zoom').append(...this.zoomButtons.map(([, button]) => button));
        viewer.addEventListener('record', () => this.paintRecord());
        viewer.addEventListener('comparison', () => this.paintComparison());
        for (const change of ['names', 'view'])
            viewer.addEventListener(change, () => this.paintAnew());
        new ResizeObserver(() => {
            if (this.choice === 'fit' || this.choice === 'auto')
                this.setZoom(this.choice);
        }).observe(element('viewer'));
        this.wirePointer();
    }

    // The sizes that fit the frame: the map's box within the page's width
    // and the frame's largest height.
    fitting() {
        const stage = element('viewer');
        const style = getComputedStyle(this.frame);
        const borders = Number.parseFloat(style.borderLeftWidth) + Number.parseFloat(style.borderRightWidth);
        const width = stage.clientWidth - borders;
        const maxHeight = Number.parseFloat(style.maxHeight);
        const height = (Number.isFinite(maxHeight) ? maxHeight : window.innerHeight) - borders;
        // A pixel short of the box, so that no scroll bar comes of a fraction.
        return Math.max(0.05, Math.min((width - 1) / this.painter.width, (height - 1) / this.painter.height));
    }

    /** The smallest size the wheel and a pinch go to. */
    smallest() {
        return Math.min(this.fitting(), 1);
    }

    /**
     * Shows the map at `choice`: a zoom (brought within the smallest and
     * the largest), 'fit' for the frame's size, 'auto' for the largest whole
     * zoom that fits. The point of the map at `anchor` (a point of the page)
     * stays under it; by default the frame's centre.
     * @param {ZoomChoice} choice
     * @param {{ x: number, y: number } | null} anchor
     */
    setZoom(choice, anchor = null) {
        const before = anchor ?? this.frameCentre();
        const point = this.mapPoint(before.x, before.y);
        // A whole zoom chosen takes the width it needs, the panels going
        // below the map where they no longer fit beside it; the fitting
        // sizes share the row with them, and the wheel's leave it as it is.
        const stage = /** @type {HTMLElement} */ (this.frame.closest('.stage'));
        if (Number.isInteger(choice)) {
            const style = getComputedStyle(this.frame);
            const borders = Number.parseFloat(style.borderLeftWidth) + Number.parseFloat(style.borderRightWidth);
            stage.style.flexBasis = `${this.painter.width * Number(choice) + borders}px`;
        } else if (typeof choice !== 'number') {
            stage.style.flexBasis = '';
        }
        const fit = this.fitting();
        let zoom;
        if (choice === 'fit')
            zoom = fit;
        else if (choice === 'auto')
            zoom = fit >= 1 ? Math.min(Math.floor(fit), kMaxZoom) : fit;
        else
            zoom = Math.min(Math.max(choice, Math.min(fit, 1)), kMaxZoom);
        this.choice = choice;
        this.zoom = zoom;
        this.canvas.style.width = `${Math.round(this.painter.width * zoom)}px`;
        this.canvas.style.height = `${Math.round(this.painter.height * zoom)}px`;
        // Firefox keeps the scroll bars of a larger map on a frame that no
        // longer needs them: laid out once without, they go.
        this.frame.style.overflow = 'hidden';
        void this.frame.offsetWidth;
        this.frame.style.overflow = '';
        const pannable = this.pannable();
        this.canvas.classList.toggle('pannable', pannable);
        this.scrollTo(point, anchor ?? this.frameCentre());
        for (const [value, button] of this.zoomButtons) {
            const pressed = typeof value === 'number' ? Math.abs(zoom - value) < 1e-6 && choice !== 'fit' : choice === 'fit';
            button.setAttribute('aria-pressed', String(pressed));
        }
        this.dispatchEvent(new Event('zoom'));
    }

    /** The point of the page at the middle of the frame's inside. */
    frameCentre() {
        const box = this.frame.getBoundingClientRect();
        return { x: box.left + this.frame.clientLeft + this.frame.clientWidth / 2,
            y: box.top + this.frame.clientTop + this.frame.clientHeight / 2 };
    }

    pannable() {
        return Math.round(this.painter.width * this.zoom) > this.frame.clientWidth ||
            Math.round(this.painter.height * this.zoom) > this.frame.clientHeight;
    }

    /**
     * The point of the map (in its own pixels, fractions kept) under a point
     * of the page.
     * @param {number} clientX
     * @param {number} clientY
     */
    mapPoint(clientX, clientY) {
        const box = this.canvas.getBoundingClientRect();
        return {
            x: ((clientX - box.left) / box.width) * this.painter.width,
            y: ((clientY - box.top) / box.height) * this.painter.height,
        };
    }

    /**
     * Scrolls the frame so that `point` of the map lies under `at` of the page.
     * @param {{ x: number, y: number }} point
     * @param {{ x: number, y: number }} at
     */
    scrollTo(point, at) {
        const frameBox = this.frame.getBoundingClientRect();
        this.frame.scrollLeft = point.x * this.zoom - (at.x - frameBox.left - this.frame.clientLeft);
        this.frame.scrollTop = point.y * this.zoom - (at.y - frameBox.top - this.frame.clientTop);
    }

    /** The map's point at the frame's centre, as shares of its size. */
    get view() {
        const centre = this.frameCentre();
        const { x, y } = this.mapPoint(centre.x, centre.y);
        return { x: x / this.painter.width, y: y / this.painter.height };
    }

    /** @param {{ x: number, y: number }} share */
    set view({ x, y }) {
        this.scrollTo({ x: x * this.painter.width, y: y * this.painter.height }, this.frameCentre());
    }

    // The wheel zooms; one pointer drags the map (or, where the map is not
    // larger than its frame, the page), two pinch it.
    wirePointer() {
        const canvas = this.canvas;
        canvas.addEventListener('wheel', (event) => {
            if (!this.viewer.war || event.ctrlKey) // Ctrl+wheel is the browser's own zoom of the page
                return;
            event.preventDefault();
            const pixels = event.deltaY * (event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 16 : event.deltaMode === 2 ? 400 : 1);
            this.setZoom(this.zoom * Math.exp(-pixels * kWheelStep), { x: event.clientX, y: event.clientY });
        }, { passive: false });
        /** @type {Map<number, { x: number, y: number }>} */
        const pointers = new Map();
        /** @type {{ distance: number, zoom: number } | null} */
        let pinch = null;
        const distance = () => {
            const [a, b] = [...pointers.values()];
            return Math.hypot(a.x - b.x, a.y - b.y);
        };
        canvas.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'mouse' && (event.button !== 0 || !this.pannable()))
                return;
            canvas.setPointerCapture(event.pointerId);
            pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
            pinch = pointers.size === 2 ? { distance: distance(), zoom: this.zoom } : null;
            if (pointers.size === 1)
                canvas.classList.add('dragging');
        });
        canvas.addEventListener('pointermove', (event) => {
            const before = pointers.get(event.pointerId);
            if (!before)
                return;
            const now = { x: event.clientX, y: event.clientY };
            pointers.set(event.pointerId, now);
            if (pinch && pointers.size === 2) {
                const [a, b] = [...pointers.values()];
                if (pinch.distance > 0)
                    this.setZoom(pinch.zoom * (distance() / pinch.distance), { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
                return;
            }
            const dx = now.x - before.x, dy = now.y - before.y;
            const { scrollLeft, scrollTop } = this.frame;
            this.frame.scrollLeft -= dx;
            this.frame.scrollTop -= dy;
            // What the frame could not take moves the page, as a touch would.
            if (event.pointerType !== 'mouse')
                window.scrollBy(-(dx + this.frame.scrollLeft - scrollLeft), -(dy + this.frame.scrollTop - scrollTop));
        });
        const release = (/** @type {PointerEvent} */ event) => {
            pointers.delete(event.pointerId);
            pinch = null;
            if (pointers.size === 0)
                canvas.classList.remove('dragging');
        };
        canvas.addEventListener('pointerup', release);
        canvas.addEventListener('pointercancel', release);
    }

    /**
     * The painted province under a point of the page, or -1.
     * @param {number} clientX
     * @param {number} clientY
     */
    provinceAt(clientX, clientY) {
        const { x, y } = this.mapPoint(clientX, clientY);
        return this.painter.provinceAt(Math.floor(x), Math.floor(y));
    }

    paintRecord() {
        const { frontLines, marked } = this.viewer;
        const owners = this.viewer.shownWar.ownersOf(this.viewer.record);
        const plain = !frontLines && !marked;
        if (this.painted && plain) {
            const { x, y, width, height } = this.painter.changedArea(this.painted, owners);
            if (width > 0) {
                this.painter.paint(owners);
                this.context.putImageData(this.painter.imageData(), 0, 0, x, y, width, height);
            }
        } else {
            this.painter.paint(owners);
            if (frontLines)
                this.painter.drawFrontLines(owners);
            if (marked)
                this.painter.drawEventRing(marked.provinces);
            this.context.putImageData(this.painter.imageData(), 0, 0);
        }
        // Only a plain map is painted over by what changed.
        this.painted = plain ? owners.slice() : null;
    }

    // The picture on screen painted again whole, in the colours and with the lines now asked for.
    paintAnew() {
        if (!this.viewer.war)
            return;
        this.painted = null;
        if (this.viewer.comparison)
            this.paintComparison();
        else
            this.paintRecord();
    }

    paintComparison() {
        const comparison = this.viewer.comparison;
        if (!comparison)
            return; // the record that follows is painted anew
        const { from, to, holdings } = comparison;
        const changed = new Set(holdings.changed.map(({ province }) => province));
        const { width, height } = this.painter;
        this.painted = null;
        const dates = comparisonDates(from, to); // of the core: before the picture's view is taken
        const pixels = this.painter.paint(this.viewer.shownWar.ownersOf(to), (province) => !changed.has(province));
        drawDateOverlayOutlined({ pixels, width, height }, this.letters, dates);
        this.context.putImageData(this.painter.imageData(), 0, 0);
    }
}
