// The war page: replays one war from the data that the exporter put into the
// page, with no request of its own. The first part holds the pure functions
// (tested with Node); the page part runs only where there is a document.

export const kProvinceCount = 110;
const kCaptionPrefix = 'トルメリア 戦記 ';
export const kRecordInterval = 500; // milliseconds a record at ×1, as the viewer plays

const kFirstHalfMonth = 17; // the second half of September, counted from January 1939
const kHalfLabel = ['上旬', '下旬'];
const kAxisLabelCharacters = 7; // as many as the chart's left margin holds

// The date of record `index` as the viewer shows it, such as "1939/09/下旬".
export function recordDateText(index) {
    const k = index + kFirstHalfMonth;
    const year = 1939 + Math.floor(k / 24);
    const month = Math.floor((k % 24) / 2) + 1;
    return `${String(year).padStart(4, '0')}/${String(month).padStart(2, '0')}/${kHalfLabel[k % 2]}`;
}

export function recordCaption(index) {
    return kCaptionPrefix + recordDateText(index);
}

export function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
        bytes[i] = binary.charCodeAt(i);
    return bytes;
}

// The owner codes of `recordCount` records from their stored form: the first
// record's 110 codes, then for each later record a count n and n pairs
// (province, new owner). Gives one Uint8Array of 110 codes a record.
export function decodeOwners(bytes, recordCount) {
    if (recordCount < 1 || bytes.length < kProvinceCount)
        throw new Error('the history has no first record');
    const records = [bytes.slice(0, kProvinceCount)];
    let at = kProvinceCount;
    for (let r = 1; r < recordCount; ++r) {
        if (at >= bytes.length)
            throw new Error(`the history ends before record ${r}`);
        const changes = bytes[at++];
        if (at + 2 * changes > bytes.length)
            throw new Error(`the history ends inside record ${r}`);
        const owners = records[r - 1].slice();
        for (let i = 0; i < changes; ++i, at += 2) {
            if (bytes[at] >= kProvinceCount)
                throw new Error(`record ${r} names province ${bytes[at]}`);
            owners[bytes[at]] = bytes[at + 1];
        }
        records.push(owners);
    }
    if (at !== bytes.length)
        throw new Error('the history has bytes after its last record');
    return records;
}

// The pixels that a four-neighbour fill from `seed` reaches without entering a
// pixel of the border colour (compared on 24 bits), as row spans: a flat
// Int32Array of (y, first x, one past the last x), sorted by row and x. Empty
// for a seed outside the image or on a border pixel. `rgba` holds four bytes
// a pixel, as ImageData does.
export function fillArea(rgba, width, height, seed, borderRgb) {
    const [sx, sy] = seed;
    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
        return new Int32Array(0);
    const border = [(borderRgb >> 16) & 0xff, (borderRgb >> 8) & 0xff, borderRgb & 0xff];
    const isBorder = (x, y) => {
        const i = 4 * (y * width + x);
        return rgba[i] === border[0] && rgba[i + 1] === border[1] && rgba[i + 2] === border[2];
    };
    if (isBorder(sx, sy))
        return new Int32Array(0);

    const reached = new Uint8Array(width * height);
    const spans = [];
    const pending = [[sx, sy]];
    while (pending.length > 0) {
        const [px, py] = pending.pop();
        if (reached[py * width + px] || isBorder(px, py))
            continue;
        let x0 = px, x1 = px + 1;
        while (x0 > 0 && !isBorder(x0 - 1, py))
            --x0;
        while (x1 < width && !isBorder(x1, py))
            ++x1;
        reached.fill(1, py * width + x0, py * width + x1);
        spans.push([py, x0, x1]);
        for (const y of [py - 1, py + 1]) {
            if (y < 0 || y >= height)
                continue;
            for (let x = x0; x < x1; ++x) {
                if (!reached[y * width + x] && !isBorder(x, y)) {
                    pending.push([x, y]);
                    while (x + 1 < x1 && !isBorder(x + 1, y))
                        ++x;
                }
            }
        }
    }
    spans.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
    return Int32Array.from(spans.flat());
}

// The fills of a record in painting order, one for each [province, x, y]
// piece: { province, spans }.
export function planFills(rgba, width, height, pieces, borderRgb) {
    return pieces.map(([province, x, y]) => ({ province, spans: fillArea(rgba, width, height, [x, y], borderRgb) }));
}

const kLittleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

// A 0xRRGGBB colour as one opaque pixel of a Uint32Array view of ImageData.
export function pixelValue(rgb) {
    const r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return (kLittleEndian ? (0xff << 24) | (b << 16) | (g << 8) | r : (r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
}

// Paints one record into `target` (a Uint32Array view of pixels `width`
// wide): a copy of `base`, then each fill in the owner's colour. An owner code
// past the palette leaves its province as the base map draws it.
export function paintMap(target, base, width, fills, owners, palettePixels) {
    target.set(base);
    for (const { province, spans } of fills) {
        const owner = owners[province];
        if (owner >= palettePixels.length)
            continue;
        const colour = palettePixels[owner];
        for (let i = 0; i < spans.length; i += 3)
            target.fill(colour, spans[i] * width + spans[i + 1], spans[i] * width + spans[i + 2]);
    }
    return target;
}

// For each pixel, the province whose fill paints it last; -1 where no fill reaches.
export function provinceAtPixel(width, height, fills) {
    const provinces = new Int16Array(width * height).fill(-1);
    for (const { province, spans } of fills)
        for (let i = 0; i < spans.length; i += 3)
            provinces.fill(province, spans[i] * width + spans[i + 1], spans[i] * width + spans[i + 2]);
    return provinces;
}

// The provinces that the map paints, in increasing order.
export function paintedProvinces(pieces) {
    return [...new Set(pieces.map(([province]) => province))].sort((a, b) => a - b);
}

// What a province looks like under `owner`: its palette colour, or -1 for
// the base map's own look.
function lookOf(owner, palette) {
    return owner < palette.length ? palette[owner] : -1;
}

// For each record, how many painted provinces look different from the record
// before: a change of owner between two owners of one colour leaves the map
// as it was. The first record counts none.
export function mapChanges(records, provinces, palette) {
    return records.map((owners, r) => {
        if (r === 0)
            return 0;
        const before = records[r - 1];
        return provinces.filter((p) => lookOf(owners[p], palette) !== lookOf(before[p], palette)).length;
    });
}

// The nearest record after (direction 1) or before (direction -1) `index`
// whose map differs from the record before it; `index` when there is none.
export function nearestChange(changes, index, direction) {
    for (let r = index + direction; r >= 0 && r < changes.length; r += direction)
        if (changes[r] > 0)
            return r;
    return index;
}

// The owners of the painted provinces with how many provinces each holds,
// the largest first (equal counts in the order of the owner code).
export function legendEntries(owners, provinces) {
    const counts = new Map();
    for (const p of provinces)
        counts.set(owners[p], (counts.get(owners[p]) ?? 0) + 1);
    return [...counts]
        .map(([owner, count]) => ({ owner, count }))
        .sort((a, b) => b.count - a.count || a.owner - b.owner);
}

// The record from which `province` has been held by its owner at record
// `index` (both counted from the first record of `records`, which is record
// `first` of the war). `sinceAtFirst` gives it for the first record, which
// may reach back before the records at hand.
export function heldSince(records, first, index, province, sinceAtFirst) {
    const owner = records[index][province];
    let r = index;
    while (r > 0 && records[r - 1][province] === owner)
        --r;
    return r === 0 ? sinceAtFirst[province] : first + r;
}

// The record that an address fragment such as "#record=42" names, or null.
export function parseRecordFragment(hash) {
    const match = /^#?record=(\d{1,10})$/.exec(hash);
    return match ? Number(match[1]) : null;
}

export function recordFragment(record) {
    return `#record=${record}`;
}

// The range of values of the chart's lines, never empty.
export function valueRange(series) {
    let low = Infinity, high = -Infinity;
    for (const values of series)
        for (const v of values) {
            low = Math.min(low, v);
            high = Math.max(high, v);
        }
    if (low === Infinity)
        return [0, 1];
    return low === high ? [low - 1, high + 1] : [low, high];
}

// A value as the chart's axis names it: in full while it fits beside the
// lines, else rounded to the largest Japanese unit (万, 億) it reaches.
export function axisLabel(value) {
    const full = value.toLocaleString('ja-JP');
    if (full.length <= kAxisLabelCharacters)
        return full;
    return new Intl.NumberFormat('ja-JP', { notation: 'compact', maximumFractionDigits: 1 }).format(value);
}

// Where the value of record i of `count` lies in a chart `width` × `height`
// over `range`: the first record at the left edge, the last at the right.
export function chartPoint(i, value, count, [low, high], width, height) {
    const x = count > 1 ? (i * width) / (count - 1) : width / 2;
    return [x, height - ((value - low) / (high - low)) * height];
}

// One line of the chart as the points of an SVG polyline.
export function linePoints(values, range, width, height) {
    return values
        .map((v, i) => chartPoint(i, v, values.length, range, width, height).map((c) => c.toFixed(1)).join(','))
        .join(' ');
}

// ---- The page ---------------------------------------------------------------

const kSvg = 'http://www.w3.org/2000/svg';
const kSeriesColours = ['#ff0000', '#008000', '#d8c000'];
const kHashInterval = 200; // milliseconds between two updates of the address, at most
const kChartSize = { width: 264, height: 140 };
const kChartPlot = { left: 40, top: 6, width: 218, height: 112 }; // the lines' box inside the chart

function element(id) {
    return document.getElementById(id);
}

function svgElement(name, attributes) {
    const node = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes))
        node.setAttribute(key, String(value));
    return node;
}

function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, '0')}`;
}

// The base map's pixels. Its PNG carries no colour profile or gamma, so
// drawing it on a canvas changes no pixel. Reading it from an image in the
// document (not from an asynchronous decode) lets the page's load wait for it.
function baseMapPixels(image) {
    if (!image.complete || image.naturalWidth === 0)
        throw new Error('the base map cannot be decoded');
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, canvas.width, canvas.height);
}

class WarPage {
    constructor(data, baseMap) {
        this.first = data.first;
        this.records = decodeOwners(base64Bytes(data.owners), data.last - data.first + 1);
        this.sinceAtFirst = data.heldSince;
        this.chart = data.chart;
        this.palette = data.palette;
        this.palettePixels = data.palette.map(pixelValue);
        this.width = baseMap.width;
        this.height = baseMap.height;
        this.base = new Uint32Array(baseMap.data.buffer);
        this.fills = planFills(baseMap.data, this.width, this.height, data.pieces, data.border);
        this.provinceAt = provinceAtPixel(this.width, this.height, this.fills);
        this.provinces = paintedProvinces(data.pieces);
        this.changes = mapChanges(this.records, this.provinces, this.palette);

        this.canvas = element('map');
        this.canvas.width = this.width;
        this.canvas.height = this.height;
        this.context = this.canvas.getContext('2d');
        this.picture = this.context.createImageData(this.width, this.height);
        this.pixels = new Uint32Array(this.picture.data.buffer);

        this.index = 0;
        this.zoom = data.zoom;
        this.timer = 0;
        this.hashTimer = 0;
        this.hashWritten = 0;
    }

    get last() {
        return this.records.length - 1;
    }

    start() {
        const slider = element('slider');
        slider.max = String(this.last);
        slider.addEventListener('input', () => this.show(Number(slider.value)));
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
            if (event.key === ' ')
                event.preventDefault();
        }, true);
        window.addEventListener('hashchange', () => this.showFragment());
        this.canvas.addEventListener('mousemove', (event) => this.showTip(event));
        this.canvas.addEventListener('mouseleave', () => {
            element('tip').hidden = true;
        });
        new ResizeObserver(() => this.drawStrip()).observe(element('strip'));

        this.drawChartLines();
        this.setZoom(this.zoom);
        const wanted = parseRecordFragment(location.hash);
        this.show(wanted === null ? 0 : wanted - this.first);
        document.body.classList.add('ready'); // the page is up: a test waits for this
    }

    showFragment() {
        const wanted = parseRecordFragment(location.hash);
        if (wanted !== null)
            this.show(wanted - this.first);
    }

    show(index) {
        this.index = Math.min(Math.max(index, 0), this.last);
        const record = this.first + this.index;
        const owners = this.records[this.index];
        paintMap(this.pixels, this.base, this.width, this.fills, owners, this.palettePixels);
        this.context.putImageData(this.picture, 0, 0);

        const date = recordDateText(record);
        document.title = recordCaption(record);
        element('date').textContent = date;
        element('slider').value = String(this.index);
        element('slider').setAttribute('aria-valuetext', date);
        element('position').textContent = `記録 ${record}（${this.first}〜${this.first + this.last}）`;
        this.showLegend(owners);
        this.markChart(record);
        this.writeFragment();
    }

    // The address follows every move, but browsers refuse a flood of
    // history updates: at most one each kHashInterval, the last one always.
    writeFragment() {
        clearTimeout(this.hashTimer);
        const wait = this.hashWritten + kHashInterval - performance.now();
        const write = () => {
            this.hashWritten = performance.now();
            const fragment = recordFragment(this.first + this.index);
            if (location.hash !== fragment)
                history.replaceState(history.state, '', fragment);
        };
        if (wait <= 0)
            write();
        else
            this.hashTimer = setTimeout(write, wait);
    }

    togglePlay() {
        if (this.timer) {
            this.stop();
            return;
        }
        if (this.index === this.last)
            this.show(0);
        element('play').textContent = '停止';
        element('play').setAttribute('aria-pressed', 'true');
        this.scheduleStep();
    }

    scheduleStep() {
        this.timer = setTimeout(() => {
            this.show(this.index + 1);
            if (this.index === this.last)
                this.stop();
            else
                this.scheduleStep();
        }, kRecordInterval / this.speed);
    }

    stop() {
        clearTimeout(this.timer);
        this.timer = 0;
        element('play').textContent = '自動';
        element('play').setAttribute('aria-pressed', 'false');
    }

    onKey(event) {
        if (event.target instanceof HTMLSelectElement || event.altKey || event.metaKey)
            return;
        const moves = {
            ArrowLeft: () => (event.ctrlKey ? nearestChange(this.changes, this.index, -1) : this.index - 1),
            ArrowRight: () => (event.ctrlKey ? nearestChange(this.changes, this.index, 1) : this.index + 1),
            Home: () => 0,
            End: () => this.last,
        };
        if (event.key === ' ' && !event.ctrlKey) {
            event.preventDefault();
            if (!event.repeat)
                this.togglePlay();
        } else if (moves[event.key]) {
            event.preventDefault();
            this.show(moves[event.key]());
        }
    }

    setZoom(zoom) {
        this.zoom = Math.min(Math.max(zoom, 1), 3);
        this.canvas.style.width = `${this.width * this.zoom}px`;
        this.canvas.style.height = `${this.height * this.zoom}px`;
        for (const button of document.querySelectorAll('button[data-zoom]'))
            button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === this.zoom));
        element('tip').hidden = true;
    }

    showTip(event) {
        const box = this.canvas.getBoundingClientRect();
        const x = Math.floor(((event.clientX - box.left) / box.width) * this.width);
        const y = Math.floor(((event.clientY - box.top) / box.height) * this.height);
        const tip = element('tip');
        const inside = x >= 0 && y >= 0 && x < this.width && y < this.height;
        const province = inside ? this.provinceAt[y * this.width + x] : -1;
        if (province < 0) {
            tip.hidden = true;
            return;
        }
        const owner = this.records[this.index][province];
        const since = heldSince(this.records, this.first, this.index, province, this.sinceAtFirst);
        tip.textContent = `地域 ${province}　所有 ${owner}　${recordDateText(since)}から`;
        tip.hidden = false;
        // Beside the pointer, on its left near the right edge of the map.
        const frame = tip.parentElement.getBoundingClientRect();
        const x0 = event.clientX - frame.left, y0 = event.clientY - frame.top;
        const left = x0 + 14 + tip.offsetWidth <= frame.width ? x0 + 14 : x0 - 14 - tip.offsetWidth;
        const top = y0 + 14 + tip.offsetHeight <= frame.height ? y0 + 14 : y0 - 14 - tip.offsetHeight;
        tip.style.left = `${Math.round(Math.max(0, left))}px`;
        tip.style.top = `${Math.round(Math.max(0, top))}px`;
    }

    showLegend(owners) {
        const list = element('legend');
        const items = legendEntries(owners, this.provinces).map(({ owner, count }) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'swatch';
            if (owner < this.palette.length)
                swatch.style.backgroundColor = cssColour(this.palette[owner]);
            else
                swatch.classList.add('none');
            const name = document.createElement('span');
            name.className = 'owner';
            name.textContent = owner < this.palette.length ? `所有 ${owner}` : `所有 ${owner}（色なし）`;
            const number = document.createElement('span');
            number.className = 'count';
            number.textContent = `${count}`;
            item.append(swatch, name, number);
            return item;
        });
        list.replaceChildren(...items);
    }

    // The change strip: one mark a record, darker where more provinces changed.
    drawStrip() {
        const strip = element('strip');
        const width = strip.clientWidth, height = strip.clientHeight;
        if (width === 0)
            return;
        strip.width = width;
        strip.height = height;
        const context = strip.getContext('2d');
        context.clearRect(0, 0, width, height);
        const most = this.changes.reduce((a, b) => Math.max(a, b), 1);
        // The slider's thumb centre runs from half a thumb in to half a thumb short of the end.
        const thumb = Number.parseFloat(getComputedStyle(strip).getPropertyValue('--thumb')) || 0;
        const span = width - thumb;
        const step = this.last > 0 ? span / this.last : 0;
        const mark = Math.max(1, Math.ceil(step));
        this.changes.forEach((count, r) => {
            if (count === 0)
                return;
            context.fillStyle = `rgba(96, 0, 0, ${0.25 + (0.75 * count) / most})`;
            context.fillRect(Math.round(thumb / 2 + r * step - mark / 2), 0, mark, height);
        });
    }

    drawChartLines() {
        const box = element('chart');
        const values = element('values');
        const count = this.chart[0].length;
        const { left, top, width, height } = kChartPlot;
        const range = valueRange(this.chart);
        const svg = svgElement('svg', {
            viewBox: `0 0 ${kChartSize.width} ${kChartSize.height}`,
            width: kChartSize.width,
            height: kChartSize.height,
            role: 'img',
            'aria-label': '表',
        });
        const plot = svgElement('g', { transform: `translate(${left} ${top})` });
        plot.append(svgElement('rect', { x: 0, y: 0, width, height, fill: '#ffffff', stroke: '#a8a397' }));
        this.chart.forEach((series, s) => {
            const line = { points: linePoints(series, range, width, height), fill: 'none', stroke: kSeriesColours[s] };
            plot.append(svgElement('polyline', { ...line, 'stroke-width': 1.5, 'stroke-linejoin': 'round' }));
        });
        this.chartMarker = svgElement('line', { y1: 0, y2: height, stroke: '#1e1c18', 'stroke-dasharray': '3 2' });
        this.chartDots = this.chart.map((_, s) =>
            svgElement('circle', { r: 3, fill: kSeriesColours[s], stroke: '#1e1c18', 'stroke-width': 0.75 }));
        plot.append(this.chartMarker, ...this.chartDots);
        const label = (text, x, y, anchor) => {
            const node = svgElement('text', { x, y, 'text-anchor': anchor, 'font-size': 10, fill: '#5f5a50' });
            node.textContent = text;
            return node;
        };
        svg.append(
            plot,
            label(axisLabel(range[1]), left - 4, top + 8, 'end'),
            label(axisLabel(range[0]), left - 4, top + height, 'end'),
            label(recordDateText(this.first), left, top + height + 14, 'start'),
            label(recordDateText(this.first + count - 1), left + width, top + height + 14, 'end'),
        );
        box.replaceChildren(svg);
        this.chartRange = range;
        this.valueCells = this.chart.map((_, s) => {
            const item = document.createElement('li');
            const swatch = document.createElement('span');
            swatch.className = 'line';
            swatch.style.backgroundColor = kSeriesColours[s];
            const number = document.createElement('span');
            item.append(swatch, number);
            values.append(item);
            return number;
        });
    }

    // Every record of the page has its values, as in the viewer's chart.
    markChart(record) {
        const { width, height } = kChartPlot;
        const i = record - this.first;
        const count = this.chart[0].length;
        this.chart.forEach((series, s) => {
            this.valueCells[s].textContent = series[i].toLocaleString('ja-JP');
            const [x, y] = chartPoint(i, series[i], count, this.chartRange, width, height);
            this.chartDots[s].setAttribute('cx', x.toFixed(1));
            this.chartDots[s].setAttribute('cy', y.toFixed(1));
        });
        // The marker stands at the record, whatever the values.
        const x = chartPoint(i, 0, count, this.chartRange, width, height)[0].toFixed(1);
        this.chartMarker.setAttribute('x1', x);
        this.chartMarker.setAttribute('x2', x);
    }
}

function startPage() {
    try {
        const data = JSON.parse(element('war-data').textContent);
        new WarPage(data, baseMapPixels(element('base-map'))).start();
    } catch (error) {
        const message = element('failure');
        message.textContent = `このページのデータを読み込めませんでした: ${error.message}`;
        message.hidden = false;
    }
}

if (typeof document !== 'undefined') {
    if (document.readyState === 'complete')
        startPage();
    else
        window.addEventListener('load', startPage, { once: true });
}
