// The map in a canvas, pixel for pixel, at ×1 to the war page's largest
// zoom: the record shown, from the picture on screen only what changed, or a
// comparison: the later record with the provinces that changed hands in
// their owners' colours and every other muted, both dates in the corner.
// The front lines when they are asked for, and the provinces of an event
// chosen in the chronicle ringed at its record. Says 'zoom' when the zoom
// changes.

import { comparisonDates } from '../comparison.mjs';
import { exportFacts, mapFacts } from '../facts.mjs';
import { drawDateOverlayOutlined } from '../letters.mjs';
import { element, elementOf } from './dom.mjs';

/**
 * @import { Letters } from '../letters.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

// The provinces of the event chosen in the chronicle, as the window rings them.
const kEventMarkColour = 0xffd000;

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
        this.zoom = 1;
        /** @type {Uint8Array | null} the owners of the map on screen; null for none's */
        this.painted = null;
        this.canvas = elementOf('map', HTMLCanvasElement);
        this.canvas.width = this.painter.width;
        this.canvas.height = this.painter.height;
        const context = this.canvas.getContext('2d');
        if (!context)
            throw new Error('the browser gives the map no canvas to paint');
        this.context = context;
        this.picture = context.createImageData(this.painter.width, this.painter.height);
        this.pixels = new Uint32Array(this.picture.data.buffer);
        this.zoomButtons = Array.from({ length: exportFacts.kMaxWarPageZoom }, (_, i) => {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = `×${i + 1}`;
            button.dataset.zoom = String(i + 1);
            button.addEventListener('click', () => this.setZoom(i + 1));
            return button;
        });
        element('zoom').append(...this.zoomButtons);
        viewer.addEventListener('record', () => this.paintRecord());
        viewer.addEventListener('comparison', () => this.paintComparison());
        for (const change of ['names', 'view'])
            viewer.addEventListener(change, () => this.paintAnew());
    }

    /** @param {number} zoom 1 to the largest; another is brought within */
    setZoom(zoom) {
        this.zoom = Math.min(Math.max(zoom, 1), this.zoomButtons.length);
        this.canvas.style.width = `${this.painter.width * this.zoom}px`;
        this.canvas.style.height = `${this.painter.height * this.zoom}px`;
        this.zoomButtons.forEach((button, i) => button.setAttribute('aria-pressed', String(i + 1 === this.zoom)));
        this.dispatchEvent(new Event('zoom'));
    }

    /**
     * The painted province under a point of the page, or -1.
     * @param {number} clientX
     * @param {number} clientY
     */
    provinceAt(clientX, clientY) {
        const box = this.canvas.getBoundingClientRect();
        const x = Math.floor(((clientX - box.left) / box.width) * this.painter.width);
        const y = Math.floor(((clientY - box.top) / box.height) * this.painter.height);
        return this.painter.provinceAt(x, y);
    }

    paintRecord() {
        const { frontLines, marked } = this.viewer;
        const owners = this.viewer.shownWar.ownersOf(this.viewer.record);
        const plain = !frontLines && !marked;
        if (this.painted && plain) {
            const { x, y, width, height } = this.painter.repaint(this.painted, owners, this.pixels);
            if (width > 0)
                this.context.putImageData(this.picture, 0, 0, x, y, width, height);
        } else {
            this.painter.paint(owners, this.pixels);
            if (frontLines)
                this.painter.drawFrontLines(owners, this.pixels, mapFacts.kFrontLineColour);
            if (marked)
                this.painter.drawOutlines(this.pixels, marked.provinces, kEventMarkColour);
            this.context.putImageData(this.picture, 0, 0);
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
        this.painter.paint(this.viewer.shownWar.ownersOf(to), this.pixels, (province) => !changed.has(province));
        drawDateOverlayOutlined({ pixels: this.pixels, width, height }, this.letters, comparisonDates(from, to));
        this.context.putImageData(this.picture, 0, 0);
    }
}
