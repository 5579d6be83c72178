// How far a dragged file is inside the page, for the "drop here" overlay:
// each element it enters counts one, each it leaves one less; a drop, the end
// of the drag or Escape leave the page at once. The overlay shows while the
// depth is above 0.

/**
 * The depth after `event`.
 * @param {number} depth
 * @param {'enter' | 'leave' | 'drop' | 'end' | 'escape'} event
 */
export function nextDragDepth(depth, event) {
    switch (event) {
    case 'enter':
        return depth + 1;
    case 'leave':
        return Math.max(0, depth - 1);
    default:
        return 0;
    }
}
