// The chart of the three values: where its lines and its marker lie, and how
// its axis names the values.

const kAxisLabelCharacters = 7; // as many as the chart's left margin holds

/**
 * The range of values of the chart's lines, never empty.
 * @param {ArrayLike<number>[]} series
 * @returns {[number, number]}
 */
export function valueRange(series) {
    let low = Infinity, high = -Infinity;
    for (const values of series)
        for (let i = 0; i < values.length; ++i) {
            low = Math.min(low, values[i]);
            high = Math.max(high, values[i]);
        }
    if (low === Infinity)
        return [0, 1];
    return low === high ? [low - 1, high + 1] : [low, high];
}

// A value as the chart's axis names it: in full while it fits beside the
// lines, else rounded to the largest Japanese unit (万, 億) it reaches.
/** @param {number} value */
export function axisLabel(value) {
    const full = value.toLocaleString('ja-JP');
    if (full.length <= kAxisLabelCharacters)
        return full;
    return new Intl.NumberFormat('ja-JP', { notation: 'compact', maximumFractionDigits: 1 }).format(value);
}

// Where the value of record i of `count` lies in a chart `width` × `height`
// over `range`: the first record at the left edge, the last at the right.
/**
 * @param {number} i
 * @param {number} value
 * @param {number} count
 * @param {[number, number]} range
 * @param {number} width
 * @param {number} height
 * @returns {[number, number]}
 */
export function chartPoint(i, value, count, [low, high], width, height) {
    const x = count > 1 ? (i * width) / (count - 1) : width / 2;
    return [x, height - ((value - low) / (high - low)) * height];
}

// One line of the chart as the points of an SVG polyline. A war with more
// records than the chart has room for keeps each column's lowest and
// highest value, in the order they came.
/**
 * @param {ArrayLike<number>} values
 * @param {[number, number]} range
 * @param {number} width
 * @param {number} height
 */
export function linePoints(values, range, width, height) {
    const count = values.length;
    const columns = Math.ceil(width) * 2;
    /** @type {string[]} */
    const points = [];
    /** @param {number} i */
    const add = (i) => points.push(chartPoint(i, values[i], count, range, width, height).map((c) => c.toFixed(1)).join(','));
    if (count <= 2 * columns) {
        for (let i = 0; i < count; ++i)
            add(i);
        return points.join(' ');
    }
    for (let c = 0; c < columns; ++c) {
        const start = Math.floor((c * count) / columns), end = Math.floor(((c + 1) * count) / columns);
        let low = start, high = start;
        for (let i = start; i < end; ++i) {
            if (values[i] < values[low])
                low = i;
            if (values[i] > values[high])
                high = i;
        }
        add(Math.min(low, high));
        if (low !== high)
            add(Math.max(low, high));
    }
    return points.join(' ');
}
