// The window's keys: Space plays or pauses, Left and Right move a record,
// Ctrl with them to the previous or next change of the map, Home and End to
// the first and the last record, Escape ends a comparison; + and - zoom the
// map. Keys typed into a field are the field's, Space on a focused button or
// check box presses it, and Ctrl+Shift with an arrow is the chronicle's.

import { nearestChange } from '../map_changes.mjs';

/**
 * @import { MapView } from './map_view.mjs'
 * @import { Player } from './player.mjs'
 * @import { Viewer } from './viewer.mjs'
 */

const kZoomStep = 1.25; // + and - make the map this much larger or smaller

/**
 * @param {Viewer} viewer
 * @param {Player} player
 * @param {MapView} mapView
 */
export function wireNavigationKeys(viewer, player, mapView) {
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
            if (pressable(event.target))
                return;
            event.preventDefault();
            if (!event.repeat)
                player.toggle();
        } else if (event.key === 'Escape' && viewer.comparison) {
            event.preventDefault();
            viewer.show(viewer.record);
        } else if ((event.key === '+' || event.key === '=' || event.key === '-') && !event.ctrlKey) {
            event.preventDefault();
            mapView.setZoom(mapView.zoom * (event.key === '-' ? 1 / kZoomStep : kZoomStep));
        } else if (Object.hasOwn(moves, event.key)) {
            event.preventDefault();
            viewer.show(moves[event.key]());
        }
    }, true);
    // A Space that started playing must not also act on what has the focus.
    document.addEventListener('keyup', (event) => {
        if (event.key === ' ' && !typingIn(event.target) && !pressable(event.target))
            event.preventDefault();
    }, true);
}

// What Space presses itself: a button, a check box, a link.
/** @param {EventTarget | null} target */
function pressable(target) {
    return target instanceof HTMLButtonElement || target instanceof HTMLAnchorElement ||
        (target instanceof HTMLElement && target.tagName === 'SUMMARY') ||
        (target instanceof HTMLInputElement && (target.type === 'checkbox' || target.type === 'radio'));
}

/** @param {EventTarget | null} target */
export function typingIn(target) {
    return target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement ||
        (target instanceof HTMLInputElement && target.type !== 'range');
}
