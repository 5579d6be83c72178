// The slider over the records, with the strip above it that darkens where
// the map changed and marks where an event of the chronicle begins, and the
// record shown with the war's range beside it.

import { recordDateText } from '../calendar.mjs';
import { element, elementOf, inputElement } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

export class Timeline {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.slider = inputElement('slider');
        this.strip = elementOf('strip', HTMLCanvasElement);
        this.slider.addEventListener('input', () => viewer.show(viewer.shownWar.first + Number(this.slider.value)));
        viewer.addEventListener('war', () => {
            this.slider.max = String(viewer.shownWar.count - 1);
            this.drawStrip();
        });
        viewer.addEventListener('record', () => this.showRecord());
        viewer.addEventListener('names', () => this.drawStrip());
        viewer.addEventListener('events', () => this.drawStrip());
        new ResizeObserver(() => this.drawStrip()).observe(this.strip);
        // A click on the strip goes to the record under it, as the slider would.
        this.strip.addEventListener('click', (event) => {
            const war = viewer.war;
            const { step, thumb } = this.stripScale();
            if (war && step > 0)
                viewer.show(war.first + Math.round((event.offsetX - thumb / 2) / step));
        });
    }

    // Where the strip's marks lie: the slider's thumb centre runs from half
    // a thumb in to half a thumb short of the end.
    stripScale() {
        const thumb = Number.parseFloat(getComputedStyle(this.strip).getPropertyValue('--thumb')) || 0;
        const last = (this.viewer.war?.count ?? 1) - 1;
        return { thumb, step: last > 0 ? (this.strip.clientWidth - thumb) / last : 0 };
    }

    showRecord() {
        const { record } = this.viewer;
        const war = this.viewer.shownWar;
        this.slider.value = String(record - war.first);
        this.slider.setAttribute('aria-valuetext', recordDateText(record));
        element('position').textContent = `記録 ${record}（${war.first}〜${war.last}）`;
    }

    // One mark a record, darker where more provinces changed.
    drawStrip() {
        const { strip } = this;
        const { war, changes } = this.viewer;
        const width = strip.clientWidth, height = strip.clientHeight;
        const context = strip.getContext('2d');
        if (width === 0 || !war || !context)
            return;
        strip.width = width;
        strip.height = height;
        context.clearRect(0, 0, width, height);
        const most = changes.reduce((a, b) => Math.max(a, b), 1);
        const { thumb, step } = this.stripScale();
        const mark = Math.max(1, Math.ceil(step));
        changes.forEach((count, r) => {
            if (count === 0)
                return;
            context.fillStyle = `rgba(96, 0, 0, ${0.25 + (0.75 * count) / most})`;
            context.fillRect(Math.round(thumb / 2 + r * step - mark / 2), 0, mark, height);
        });
        // An event: a red mark over the top half, as the window's, wide enough to be seen among the changes.
        context.fillStyle = '#c00000';
        for (const { from } of this.viewer.events)
            context.fillRect(Math.round(thumb / 2 + (from - war.first) * step) - 1, 0, 3, Math.ceil(height / 2));
    }
}
