// How a value that a script gave is named in the reason it was refused.

/** @param {unknown} value */
export function givenText(value) {
    if (typeof value === 'string')
        return `「${value.length > 20 ? `${value.slice(0, 20)}…` : value}」`;
    if (typeof value === 'function')
        return '関数';
    if (Array.isArray(value))
        return '配列';
    if (typeof value === 'object' && value !== null)
        return 'オブジェクト';
    return String(value);
}
