// The comparison of the record shown with another, as `senki-export diff`
// tells it: the form that asks for the other record, and in the legend's
// place each owner's provinces at both records with what it gained and
// lost; "やめる" or any other record returns to the map, "画像を保存..."
// saves the picture and says so beside it.

import { parseRecord } from '../calendar.mjs';
import { ownerName } from '../names.mjs';
import { element, elementOf, inputElement, showNotice } from './dom.mjs';

/**
 * @import { Holdings } from '../comparison.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

export class ComparisonPanel {
    /**
     * @param {Viewer} viewer
     * @param {() => Promise<void>} savePicture offers the picture of the comparison shown
     */
    constructor(viewer, savePicture) {
        this.viewer = viewer;
        this.table = elementOf('comparison-table', HTMLTableElement);
        element('compare').addEventListener('submit', (event) => {
            event.preventDefault();
            this.compareWithTyped();
        });
        element('compare-end').addEventListener('click', () => viewer.show(viewer.record));
        element('compare-save').addEventListener('click', () => {
            savePicture().catch((/** @type {Error} */ error) => showNotice(`画像を保存できませんでした: ${error.message}`, true));
        });
        viewer.addEventListener('comparison', () => this.showComparison());
        viewer.addEventListener('names', () => this.showComparison());
    }

    compareWithTyped() {
        try {
            this.viewer.compare(parseRecord(inputElement('compare-with').value, this.viewer.shownWar.last));
            showNotice('');
        } catch (error) {
            showNotice(/** @type {Error} */ (error).message, true);
        }
    }

    showComparison() {
        const comparison = this.viewer.comparison;
        this.table.hidden = !comparison;
        element('compare-end').hidden = !comparison;
        element('compare-save').hidden = !comparison;
        element('compare-result').hidden = true;
        if (!comparison)
            return;
        element('legend').hidden = true;
        this.showHoldings(comparison.holdings);
    }

    /** @param {Holdings} holdings */
    showHoldings(holdings) {
        element('legend-heading').textContent = `比較: ${holdings.changed.length} 州が所有者を変えました`;
        const rows = holdings.owners.map(({ owner, atFrom, atTo, gained, lost }) => {
            const row = document.createElement('tr');
            const change = atTo - atFrom;
            for (const text of [ownerName(this.viewer.names, owner), atFrom, atTo, change > 0 ? `+${change}` : `${change}`, gained, lost]) {
                const cell = document.createElement('td');
                cell.textContent = String(text);
                row.append(cell);
            }
            return row;
        });
        this.table.tBodies[0].replaceChildren(...rows);
    }
}
