// The owners on the map with the provinces each holds, the largest first,
// as the window's legend lists them; the comparison's table takes its place
// while one is shown.

import { uiFacts } from '../facts.mjs';
import { legendEntries } from '../map_changes.mjs';
import { ownerName, provinceCountText } from '../owner_text.mjs';
import { cssColour, element } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

export class LegendPanel {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.list = element('legend');
        this.shown = ''; // the owners and counts listed
        viewer.addEventListener('record', () => this.showOwners());
    }

    showOwners() {
        element('legend-heading').textContent = '勢力';
        this.list.hidden = false;
        const { palette, provinces } = this.viewer.painter;
        const entries = legendEntries(this.viewer.shownWar.ownersOf(this.viewer.record), provinces);
        // Most records hold the same owners as the one before: nothing to redo.
        const key = entries.map(({ owner, count }) => `${owner}:${count}`).join(' ');
        if (key === this.shown)
            return;
        this.shown = key;
        this.list.replaceChildren(...entries.map(({ owner, count }) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'swatch';
            const name = document.createElement('span');
            name.className = 'owner';
            name.textContent = ownerName(owner);
            if (owner < palette.length) {
                swatch.style.backgroundColor = cssColour(palette[owner]);
            } else {
                swatch.classList.add('none');
                name.textContent += uiFacts.kNoColourOnMapText;
            }
            const number = document.createElement('span');
            number.className = 'count';
            number.textContent = provinceCountText(count);
            item.append(swatch, name, number);
            return item;
        }));
    }
}
