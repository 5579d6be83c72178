// The province under the pointer, beside it, in the words of the window's
// status bar: its owner and since when it is held, or in a comparison its
// owners at both records.

import { comparisonDates } from '../comparison.mjs';
import { recordDateText } from '../calendar.mjs';
import { format, uiFacts } from '../facts.mjs';
import { ownerName } from '../names.mjs';
import { element } from './dom.mjs';

/**
 * @import { MapView } from './map_view.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

const kGap = 14; // pixels between the pointer and the tip

export class ProvinceTip {
    /**
     * @param {Viewer} viewer
     * @param {MapView} mapView
     */
    constructor(viewer, mapView) {
        this.viewer = viewer;
        this.mapView = mapView;
        this.tip = element('tip');
        mapView.canvas.addEventListener('mousemove', (event) => this.follow(event));
        mapView.canvas.addEventListener('mouseleave', () => this.hide());
        mapView.addEventListener('zoom', () => this.hide());
    }

    hide() {
        this.tip.hidden = true;
    }

    /** @param {MouseEvent} event */
    follow(event) {
        const province = this.viewer.war ? this.mapView.provinceAt(event.clientX, event.clientY) : -1;
        if (province < 0) {
            this.hide();
            return;
        }
        const tip = this.tip;
        tip.textContent = this.describe(province);
        tip.hidden = false;
        // Beside the pointer, on its left near the right edge of the map.
        const frame = tip.parentElement;
        if (!frame)
            return;
        const box = frame.getBoundingClientRect();
        const x = event.clientX - box.left + frame.scrollLeft, y = event.clientY - box.top + frame.scrollTop;
        const left = x + kGap + tip.offsetWidth <= frame.scrollWidth ? x + kGap : x - kGap - tip.offsetWidth;
        const top = y + kGap + tip.offsetHeight <= frame.scrollHeight ? y + kGap : y - kGap - tip.offsetHeight;
        tip.style.left = `${Math.round(Math.max(0, left))}px`;
        tip.style.top = `${Math.round(Math.max(0, top))}px`;
    }

    /** @param {number} province */
    describe(province) {
        const war = this.viewer.shownWar;
        const { comparison, names } = this.viewer;
        if (comparison) {
            const { from, to } = comparison;
            const dates = comparisonDates(from, to);
            const before = war.ownersOf(from)[province], after = war.ownersOf(to)[province];
            return before === after
                ? format(uiFacts.kComparedUnchangedText, province, ownerName(names, after), dates)
                : format(uiFacts.kComparedChangedText, province, ownerName(names, before), ownerName(names, after), dates);
        }
        const record = this.viewer.record;
        const owner = war.ownersOf(record)[province];
        const noColour = owner < this.viewer.painter.palette.length ? '' : uiFacts.kNoColourOnMapText;
        return format(uiFacts.kProvinceHoverText, province, ownerName(names, owner), noColour,
            recordDateText(war.heldSince(province, record)));
    }
}
