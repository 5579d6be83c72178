// The chart of the three values beside the map, with a marker at the record
// shown, and beneath it its key: each line's value by the player's name for
// it ("値 1" unnamed), with its number at that record.

import { recordDateText } from '../calendar.mjs';
import { axisLabel, chartPoint, linePoints, valueRange } from '../chart_lines.mjs';
import { valueName } from '../names.mjs';
import { element, svgElement } from './dom.mjs';

/**
 * @import { War } from '../war.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

const kSeriesColours = ['#ff0000', '#008000', '#d8c000'];
const kChartSize = { width: 264, height: 140 };
const kPlot = { left: 40, top: 6, width: 218, height: 112 }; // the lines' box inside the chart

export class ValueChart {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        /** @type {{ war: War, range: [number, number], marker: SVGElement, dots: SVGElement[],
         *          cells: { name: HTMLElement, number: HTMLElement }[] } | null} */
        this.drawn = null;
        viewer.addEventListener('war', () => this.draw(viewer.shownWar));
        viewer.addEventListener('record', () => this.mark(viewer.record));
        viewer.addEventListener('names', () => this.nameValues());
        // A click on the chart goes to the record under it.
        element('chart').addEventListener('click', (event) => {
            const svg = this.drawn && element('chart').querySelector('svg');
            if (!svg || !this.drawn)
                return;
            const { war } = this.drawn;
            const box = svg.getBoundingClientRect();
            const x = ((event.clientX - box.left) / box.width) * kChartSize.width - kPlot.left;
            const share = Math.min(Math.max(x / kPlot.width, 0), 1);
            viewer.show(war.first + Math.round(share * (war.count - 1)));
        });
    }

    // The key's names, as the player named the values.
    nameValues() {
        this.drawn?.cells.forEach(({ name }, s) => {
            name.textContent = valueName(this.viewer.names, s);
        });
    }

    /**
     * Draws the lines of every record of `war`.
     * @param {War} war
     */
    draw(war) {
        const { left, top, width, height } = kPlot;
        const range = valueRange(war.values);
        const svg = svgElement('svg', {
            viewBox: `0 0 ${kChartSize.width} ${kChartSize.height}`,
            width: kChartSize.width,
            height: kChartSize.height,
            role: 'img',
            'aria-label': '表',
        });
        const plot = svgElement('g', { transform: `translate(${left} ${top})` });
        plot.append(svgElement('rect', { x: 0, y: 0, width, height, fill: '#ffffff', stroke: '#a8a397' }));
        war.values.forEach((series, s) => {
            plot.append(svgElement('polyline', {
                points: linePoints(series, range, width, height),
                fill: 'none',
                stroke: kSeriesColours[s],
                'stroke-width': 1.5,
                'stroke-linejoin': 'round',
            }));
        });
        const marker = svgElement('line', { y1: 0, y2: height, stroke: '#1e1c18', 'stroke-dasharray': '3 2' });
        const dots = war.values.map((_, s) =>
            svgElement('circle', { r: 3, fill: kSeriesColours[s], stroke: '#1e1c18', 'stroke-width': 0.75 }));
        plot.append(marker, ...dots);
        /**
         * @param {string} text
         * @param {number} x
         * @param {number} y
         * @param {string} anchor
         */
        const label = (text, x, y, anchor) => {
            const node = svgElement('text', { x, y, 'text-anchor': anchor, 'font-size': 10, fill: '#5f5a50' });
            node.textContent = text;
            return node;
        };
        svg.append(
            plot,
            label(axisLabel(range[1]), left - 4, top + 8, 'end'),
            label(axisLabel(range[0]), left - 4, top + height, 'end'),
            label(recordDateText(war.first), left, top + height + 14, 'start'),
            label(recordDateText(war.last), left + width, top + height + 14, 'end'),
        );
        element('chart').replaceChildren(svg);
        const cells = war.values.map((_, s) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'line';
            swatch.style.backgroundColor = kSeriesColours[s];
            const name = document.createElement('span');
            name.className = 'value-name';
            const number = document.createElement('span');
            item.append(swatch, name, ' ', number);
            return { item, name, number };
        });
        element('values').replaceChildren(...cells.map(({ item }) => item));
        this.drawn = { war, range, marker, dots, cells };
        this.nameValues();
    }

    /** @param {number} record */
    mark(record) {
        if (!this.drawn)
            return;
        const { war, range, marker, dots, cells } = this.drawn;
        const { width, height } = kPlot;
        const i = record - war.first;
        war.values.forEach((series, s) => {
            cells[s].number.textContent = series[i].toLocaleString('ja-JP');
            const [x, y] = chartPoint(i, series[i], war.count, range, width, height);
            dots[s].setAttribute('cx', x.toFixed(1));
            dots[s].setAttribute('cy', y.toFixed(1));
        });
        // The marker stands at the record, whatever the values.
        const x = chartPoint(i, 0, war.count, range, width, height)[0].toFixed(1);
        marker.setAttribute('x1', x);
        marker.setAttribute('x2', x);
    }
}
