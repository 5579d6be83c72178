// The owners on the map with the provinces each holds, the largest first,
// as the window's legend lists them, in the player's names and colours; the
// comparison's table takes its place while one is shown. Each owner is named
// and coloured by a double-click, the context menu or its swatch, a button.

import { uiFacts } from '../facts.mjs';
import { legendEntries } from '../map_changes.mjs';
import { ownerColour, ownerName, shortOwnerName } from '../names.mjs';
import { provinceCountText } from '../owner_text.mjs';
import { cssColour, element } from './dom.mjs';

/**
 * @import { OwnerNames } from '../names.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

export class LegendPanel {
    /**
     * @param {Viewer} viewer
     * @param {(owner: number) => void} nameOwner asks the player for an owner's name and colour
     */
    constructor(viewer, nameOwner) {
        this.viewer = viewer;
        this.list = element('legend');
        this.shown = ''; // the owners and counts listed
        /** @type {OwnerNames | null} the names they are listed in */
        this.shownNames = null;
        viewer.addEventListener('record', () => this.showOwners());
        viewer.addEventListener('names', () => {
            if (viewer.war && !viewer.comparison)
                this.showOwners();
        });
        /** @param {Event} event */
        const ownerOf = (event) => {
            const item = event.target instanceof Element ? event.target.closest('li[data-owner]') : null;
            return item instanceof HTMLElement ? Number(item.dataset.owner) : null;
        };
        this.list.addEventListener('dblclick', (event) => {
            const owner = ownerOf(event);
            if (owner !== null)
                nameOwner(owner);
        });
        this.list.addEventListener('contextmenu', (event) => {
            const owner = ownerOf(event);
            if (owner === null)
                return;
            event.preventDefault();
            nameOwner(owner);
        });
        this.list.addEventListener('click', (event) => {
            if (event.target instanceof HTMLButtonElement) {
                const owner = ownerOf(event);
                if (owner !== null)
                    nameOwner(owner);
            }
        });
    }

    showOwners() {
        element('legend-heading').textContent = '勢力';
        this.list.hidden = false;
        const { names, gamePalette } = this.viewer;
        const entries = legendEntries(this.viewer.shownWar.ownersOf(this.viewer.record), this.viewer.painter.provinces);
        // Most records hold the same owners as the one before: nothing to redo.
        const key = entries.map(({ owner, count }) => `${owner}:${count}`).join(' ');
        if (key === this.shown && names === this.shownNames)
            return;
        this.shown = key;
        this.shownNames = names;
        this.list.replaceChildren(...entries.map(({ owner, count }) => {
            const item = document.createElement('li');
            item.dataset.owner = String(owner);
            item.title = uiFacts.kNamingHintText;
            // The swatch is the owner's button to name and colour it.
            const swatch = document.createElement('button');
            swatch.type = 'button';
            swatch.className = 'swatch';
            swatch.setAttribute('aria-label', `${shortOwnerName(names, owner)} の名前と色...`);
            const name = document.createElement('span');
            name.className = 'owner';
            name.textContent = ownerName(names, owner);
            const colour = ownerColour(names, owner, gamePalette);
            if (colour !== null) {
                swatch.style.backgroundColor = cssColour(colour);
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
