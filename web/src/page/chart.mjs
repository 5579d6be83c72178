// The chart of the three values beside the map, with a marker at the record shown.

import { recordDateText } from '../calendar.mjs';
import { axisLabel, chartPoint, linePoints, valueRange } from '../chart_lines.mjs';
import { element, svgElement } from './dom.mjs';

const kSeriesColours = ['#ff0000', '#008000', '#d8c000'];
const kChartSize = { width: 264, height: 140 };
const kPlot = { left: 40, top: 6, width: 218, height: 112 }; // the lines' box inside the chart

export class Chart {
    // Draws the lines of every record of `war`.
    constructor(war) {
        this.war = war;
        const { left, top, width, height } = kPlot;
        this.range = valueRange(war.values);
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
                points: linePoints(series, this.range, width, height),
                fill: 'none',
                stroke: kSeriesColours[s],
                'stroke-width': 1.5,
                'stroke-linejoin': 'round',
            }));
        });
        this.marker = svgElement('line', { y1: 0, y2: height, stroke: '#1e1c18', 'stroke-dasharray': '3 2' });
        this.dots = war.values.map((_, s) =>
            svgElement('circle', { r: 3, fill: kSeriesColours[s], stroke: '#1e1c18', 'stroke-width': 0.75 }));
        plot.append(this.marker, ...this.dots);
        const label = (text, x, y, anchor) => {
            const node = svgElement('text', { x, y, 'text-anchor': anchor, 'font-size': 10, fill: '#5f5a50' });
            node.textContent = text;
            return node;
        };
        svg.append(
            plot,
            label(axisLabel(this.range[1]), left - 4, top + 8, 'end'),
            label(axisLabel(this.range[0]), left - 4, top + height, 'end'),
            label(recordDateText(war.first), left, top + height + 14, 'start'),
            label(recordDateText(war.last), left + width, top + height + 14, 'end'),
        );
        element('chart').replaceChildren(svg);
        this.cells = war.values.map((_, s) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'line';
            swatch.style.backgroundColor = kSeriesColours[s];
            const number = document.createElement('span');
            item.append(swatch, number);
            return { item, number };
        });
        element('values').replaceChildren(...this.cells.map(({ item }) => item));
    }

    mark(record) {
        const { width, height } = kPlot;
        const i = record - this.war.first;
        this.war.values.forEach((series, s) => {
            this.cells[s].number.textContent = series[i].toLocaleString('ja-JP');
            const [x, y] = chartPoint(i, series[i], this.war.count, this.range, width, height);
            this.dots[s].setAttribute('cx', x.toFixed(1));
            this.dots[s].setAttribute('cy', y.toFixed(1));
        });
        // The marker stands at the record, whatever the values.
        const x = chartPoint(i, 0, this.war.count, this.range, width, height)[0].toFixed(1);
        this.marker.setAttribute('x1', x);
        this.marker.setAttribute('x2', x);
    }
}
