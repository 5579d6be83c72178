// The small dialog that names an owner and chooses its colour, as the
// window's: the name (the code's own name as a hint), the colour with a way
// back to the game's, or "地図に色なし" for a code the map paints none for.
// A choice that breaks the names file's rules is refused with the reason in
// the dialog, which asks again.

import { mapFacts, format, uiFacts } from '../facts.mjs';
import { colourText } from '../core_names.mjs';
import { nameWithin } from '../names.mjs';
import { cssColour } from './dom.mjs';

/** @import { OwnerNaming } from '../names.mjs' */

/**
 * @param {string} tag
 * @param {Record<string, string>} properties
 * @param {(string | Node)[]} children
 */
function make(tag, properties = {}, children = []) {
    const node = document.createElement(tag);
    Object.assign(node, properties);
    node.append(...children);
    return node;
}

/**
 * Asks for `owner`'s name and colour, from `current`; `gameColour` is the
 * game's, null for a code that paints none. `problem(naming)` says why a
 * choice cannot be taken, or null. Settles on the choice taken, or null
 * when the player cancels.
 * @param {number} owner
 * @param {OwnerNaming} current
 * @param {number | null} gameColour
 * @param {(naming: OwnerNaming) => string | null} problem
 * @returns {Promise<OwnerNaming | null>}
 */
export function askOwnerNaming(owner, current, gameColour, problem) {
    const title = format(mapFacts.kOwnerNameText, owner);
    const name = /** @type {HTMLInputElement} */ (make('input', { type: 'text', value: current.name, placeholder: title }));
    // Held to the names file's length as it is typed; a word being composed is held once it is done.
    const holdLength = () => {
        const held = nameWithin(name.value, name.selectionEnd ?? name.value.length);
        if (held.text !== name.value) {
            name.value = held.text;
            name.setSelectionRange(held.cursor, held.cursor);
        }
    };
    name.addEventListener('input', (event) => {
        if (!(/** @type {InputEvent} */ (event).isComposing))
            holdLength();
    });
    name.addEventListener('compositionend', holdLength);
    let chosen = current.colour;
    const colour = /** @type {HTMLInputElement} */ (make('input', { type: 'color' }));
    const colourLabel = make('span', { className: 'colour-text' });
    const gameButton = /** @type {HTMLButtonElement} */ (make('button', { type: 'button', textContent: uiFacts.kGameColourText }));
    const showColour = () => {
        const shown = chosen ?? gameColour ?? 0;
        colour.value = cssColour(shown);
        colourLabel.textContent = colourText(shown);
        gameButton.disabled = chosen === null;
    };
    colour.addEventListener('input', () => {
        chosen = parseInt(colour.value.slice(1), 16);
        showColour();
    });
    gameButton.addEventListener('click', () => {
        chosen = null;
        showColour();
    });
    const colourRow = gameColour === null
        ? make('p', { className: 'row' }, ['色: 地図に色なし'])
        : make('p', { className: 'row' }, [make('label', {}, ['色: ', colour]), colourLabel, gameButton]);
    const reason = make('p', { className: 'failure', role: 'alert' });
    reason.hidden = true;
    const ok = make('button', { type: 'submit', textContent: 'OK' });
    const cancel = make('button', { type: 'button', textContent: 'キャンセル' });
    const form = make('form', { method: 'dialog', className: 'form' }, [
        make('h2', { textContent: title }),
        make('label', {}, ['名前: ', name]),
        colourRow,
        reason,
        make('div', { className: 'buttons' }, [ok, cancel]),
    ]);
    const dialog = /** @type {HTMLDialogElement} */ (make('dialog', { className: 'naming-dialog' }, [form]));
    dialog.setAttribute('aria-label', title);
    showColour();
    document.body.append(dialog);

    return new Promise((resolve) => {
        /** @param {OwnerNaming | null} naming */
        const close = (naming) => {
            dialog.close();
            dialog.remove();
            resolve(naming);
        };
        form.addEventListener('submit', (event) => {
            event.preventDefault();
            const naming = { name: name.value.trim(), colour: chosen };
            const why = problem(naming);
            if (why === null) {
                close(naming);
                return;
            }
            reason.textContent = why;
            reason.hidden = false;
            name.focus();
        });
        cancel.addEventListener('click', () => close(null));
        dialog.addEventListener('cancel', (event) => {
            event.preventDefault();
            close(null);
        });
        dialog.showModal();
        name.focus();
    });
}
