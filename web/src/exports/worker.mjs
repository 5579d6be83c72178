// The exports, made in a worker so that the page's thread only shows their
// progress. The page sends once what the exports draw with, then asks what
// this browser makes and starts exports; each export answers with its
// progress, with the writes of a movie that goes straight into a file, and
// with the file or why it failed. A cancel ends an export at its next frame.
// The chronicle of a war is found here too, off the page's thread.

import { findWarEvents } from '../chronicle.mjs';
import { startCoreNow } from '../core.mjs';
import { paletteWith } from '../names.mjs';
import { Painter } from '../core_painter.mjs';
import { War } from '../war.mjs';
import { abilities, kEncoders } from './formats.mjs';
import { rasteriseTitle } from './title_letters.mjs';

/**
 * @import { StreamTargetChunk } from 'mediabunny'
 * @import { WarEvent } from '../chronicle.mjs'
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { OwnerNames } from '../names.mjs'
 * @import { Abilities } from './formats.mjs'
 * @import { FormatMeta } from './meta.mjs'
 * @import { FromWorker, ToWorker, WarRecords } from './worker_messages.mjs'
 */

const scope = /** @type {DedicatedWorkerGlobalScope} */ (/** @type {unknown} */ (globalThis));

/** @type {Omit<ExportContext, 'names' | 'events'> | null} what every export draws with, in the game's colours */
let context = null;
/** @type {Promise<Abilities> | null} */
let found = null;
/** The exports under way: how to cancel each, and the write it waits on. */
const running = /** @type {Map<number, { controller: AbortController, written: ((failure: string | null) => void) | null }>} */ (
    new Map());

/**
 * @param {FromWorker} message
 * @param {Transferable[]} transfer
 */
function answer(message, transfer = []) {
    scope.postMessage(message, transfer);
}

function exportContext() {
    if (!context)
        throw new Error('the exports were started before the page sent what they draw with');
    return context;
}

/**
 * What one export draws with: the player's names and colours, and the war's events.
 * @param {OwnerNames} names
 * @param {WarEvent[]} events
 * @returns {ExportContext}
 */
function contextFor(names, events) {
    const shared = exportContext();
    return { ...shared, painter: shared.painter.withPalette(paletteWith(names, shared.palette)), names, events };
}

/**
 * @param {number} id
 * @param {FormatMeta['format']} format
 * @param {MovieRequest} request
 * @param {WarRecords} records
 * @param {ExportContext} drawing
 * @param {boolean} streams
 */
async function runExport(id, format, request, records, drawing, streams) {
    const job = { controller: new AbortController(), written: /** @type {((failure: string | null) => void) | null} */ (null) };
    running.set(id, job);
    // The page writes each part into its file before the next is made.
    const destination = streams ? {
        /** @param {StreamTargetChunk} chunk */
        write: (chunk) => new Promise((resolve, reject) => {
            job.written = (failure) => (failure === null ? resolve(undefined) : reject(new Error(failure)));
            const data = chunk.data.slice(); // its own buffer, handed over whole
            answer({ type: 'write', id, chunk: { ...chunk, data } }, [data.buffer]);
        }),
    } : null;
    try {
        const reason = await kEncoders[format].featureTest(drawing.painter);
        if (reason)
            throw new Error(reason);
        const war = new War(records);
        const progress = (/** @type {number} */ done) => answer({ type: 'progress', id, done });
        const blob = await kEncoders[format].encode(job.controller.signal, drawing, war, request, progress, destination);
        answer({ type: 'done', id, blob });
    } catch (error) {
        const { name, message } = error instanceof Error ? error : new Error(String(error));
        answer({ type: 'failed', id, name, message });
    } finally {
        running.delete(id);
    }
}

scope.onmessage = (/** @type {MessageEvent<ToWorker>} */ { data: message }) => {
    switch (message.type) {
    case 'setup': {
        const { base, pieces, palette, letters, pageParts, core } = message.setup;
        startCoreNow(core);
        const painter = new Painter(base, pieces, palette);
        context = { painter, palette, letters, rasterise: rasteriseTitle, pageParts };
        break;
    }
    case 'abilities':
        found ??= abilities(exportContext().painter);
        found.then((abilities) => answer({ type: 'abilities', id: message.id, abilities }),
            (/** @type {Error} */ error) => answer({ type: 'failed', id: message.id, name: error.name, message: error.message }));
        break;
    case 'export': {
        /** @type {ExportContext | null} */
        let drawing = null;
        try {
            drawing = contextFor(message.names, message.events);
        } catch (error) {
            answer({ type: 'failed', id: message.id, name: 'Error', message: /** @type {Error} */ (error).message });
        }
        if (drawing)
            void runExport(message.id, message.format, message.request, message.war, drawing, message.streams);
        break;
    }
    case 'chronicle':
        try {
            answer({ type: 'events', id: message.id, events: findWarEvents(message.war) });
        } catch (error) {
            const { name, message: text } = error instanceof Error ? error : new Error(String(error));
            answer({ type: 'failed', id: message.id, name, message: text });
        }
        break;
    case 'cancel':
        running.get(message.id)?.controller.abort();
        break;
    case 'written':
        running.get(message.id)?.written?.(message.failure);
        break;
    }
};
