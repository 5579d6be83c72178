// The "drop here" overlay follows a file dragged over the page.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { nextDragDepth } from '../../web/src/drag_depth.mjs';

test('the overlay shows while a file is over the page, and not a moment after', () => {
    const cases = [
        [['enter'], true],
        [['enter', 'leave'], false], // over the page and back out
        [['enter', 'enter', 'leave'], true], // into a child: the page's element left after the child's entered
        [['enter', 'enter', 'leave', 'leave'], false],
        [['enter', 'enter', 'escape'], false],
        [['enter', 'enter', 'drop'], false],
        [['enter', 'end'], false],
        [['leave', 'enter'], true], // a stray leave counts for nothing
        [['enter', 'drop', 'enter'], true], // the next drag
        [[], false],
    ];
    for (const [events, shown] of cases)
        assert.equal(events.reduce(nextDragDepth, 0) > 0, shown, events.join(' '));
});
