// The window's keys: Space plays or pauses, Left and Right move a record,
// Ctrl with them to the previous or next change of the map, Home and End to
// the first and the last record, Escape ends a comparison. Keys typed into a
// field are the field's; Ctrl+Shift with an arrow is the chronicle's.

import { nearestChange } from '../map_changes.mjs';

/**
 * @import { Player } from './player.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

/**
 * @param {Viewer} viewer
 * @param {Player} player
 */
export function wireNavigationKeys(viewer, player) {
    document.addEventListener('keydown', (event) => {
        const war = viewer.war;
        if (!war || typingIn(event.target) || event.altKey || event.metaKey || (event.ctrlKey && event.shiftKey))
            return;
        const index = viewer.record - war.first;
        /** @type {Record<string, () => number>} */
        const moves = {
            ArrowLeft: () => (event.ctrlKey ? war.first + nearestChange(viewer.changes, index, -1) : viewer.record - 1),
            ArrowRight: () => (event.ctrlKey ? war.first + nearestChange(viewer.changes, index, 1) : viewer.record + 1),
            Home: () => war.first,
            End: () => war.last,
        };
        if (event.key === ' ' && !event.ctrlKey) {
            event.preventDefault();
            if (!event.repeat)
                player.toggle();
        } else if (event.key === 'Escape' && viewer.comparison) {
            event.preventDefault();
            viewer.show(viewer.record);
        } else if (Object.hasOwn(moves, event.key)) {
            event.preventDefault();
            viewer.show(moves[event.key]());
        }
    }, true);
    // A Space that started playing must not also press the focused button.
    document.addEventListener('keyup', (event) => {
        if (event.key === ' ' && !typingIn(event.target))
            event.preventDefault();
    }, true);
}

/** @param {EventTarget | null} target */
export function typingIn(target) {
    return target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement ||
        (target instanceof HTMLInputElement && target.type !== 'range');
}
