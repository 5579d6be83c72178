// The page's side of the exports' worker: starts it from the page's own
// script (a blob: address, so that the page stays one file that works from
// file:// and any host), sends it what the exports draw with, and turns its
// answers into promises. A movie that streams is written here, part by part,
// into the file the player chose; a cancel goes to the worker, which stops
// at its next frame. Should the worker die, every export under way fails
// with the reason, and so does any later one.

import { contentProblem, movieRequest } from '../frames.mjs';
import { formatMeta } from '../exports/meta.mjs';

/**
 * @import { StreamTargetChunk } from 'mediabunny'
 * @import { Abilities } from '../exports/formats.mjs'
 * @import { FromWorker, ToWorker, WorkerSetup } from '../exports/worker_messages.mjs'
 * @import { WarEvent } from '../chronicle.mjs'
 * @import { OwnerNames } from '../names.mjs'
 * @import { War } from '../war.mjs'
 * @typedef {{ write(chunk: StreamTargetChunk): Promise<void> }} FileDestination a file's writable stream
 * @typedef {object} Job
 * @property {(value: any) => void} resolve
 * @property {(error: Error) => void} reject
 * @property {(done: number) => void} progress
 * @property {FileDestination | null} destination
 * @property {Promise<void>} writing the file's writes so far, in order
 */

export class ExportBridge {
    /**
     * @param {string} workerSource the worker's script
     * @param {WorkerSetup} setup
     */
    constructor(workerSource, setup) {
        const address = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
        this.worker = new Worker(address);
        /** @type {Map<number, Job>} */
        this.jobs = new Map();
        this.nextId = 1;
        /** @type {string | null} why the worker can make nothing more */
        this.failure = null;
        this.worker.onmessage = ({ data }) => this.take(/** @type {FromWorker} */ (data));
        this.worker.onerror = (event) => {
            event.preventDefault();
            this.failure = `書き出しの処理が止まりました（${event.message || 'worker error'}）`;
            for (const job of this.jobs.values())
                job.reject(new Error(this.failure));
            this.jobs.clear();
        };
        this.post({ type: 'setup', setup });
        /** @type {Promise<Abilities>} */
        this.abilities = askAbilities(address, setup);
    }

    /** @param {ToWorker} message */
    post(message) {
        this.worker.postMessage(message);
    }

    /**
     * Sends `message`; the promise of the answer to its id.
     * @param {ToWorker & { id: number }} message
     * @param {(done: number) => void} progress
     * @param {FileDestination | null} destination
     */
    ask(message, progress, destination) {
        return new Promise((resolve, reject) => {
            if (this.failure) {
                reject(new Error(this.failure));
                return;
            }
            this.jobs.set(message.id, { resolve, reject, progress, destination, writing: Promise.resolve() });
            this.post(message);
        });
    }

    /** @param {FromWorker} message */
    take(message) {
        const job = this.jobs.get(message.id);
        if (!job)
            return;
        switch (message.type) {
        case 'progress':
            job.progress(message.done);
            break;
        case 'write': {
            const { destination } = job;
            const write = async () => {
                if (!destination)
                    throw new Error('the movie has no file to go into');
                await destination.write(message.chunk);
            };
            job.writing = job.writing.then(write).then(() => null, (/** @type {Error} */ error) => error.message)
                .then((failure) => this.post({ type: 'written', id: message.id, failure }));
            break;
        }
        case 'events':
            this.jobs.delete(message.id);
            job.resolve(message.events);
            break;
        case 'done':
            this.jobs.delete(message.id);
            // The file's last writes are done before the caller closes it.
            void job.writing.then(() => job.resolve(message.blob));
            break;
        case 'failed':
            this.jobs.delete(message.id);
            void job.writing.then(() => job.reject(message.name === 'AbortError'
                ? new DOMException(message.message, 'AbortError') : new Error(message.message)));
            break;
        }
    }

    /**
     * The events of `war`, found on the worker.
     * @param {War} war
     * @returns {Promise<WarEvent[]>}
     */
    findEvents(war) {
        const { first, count, owners } = war;
        return /** @type {Promise<WarEvent[]>} */ (this.ask({ type: 'chronicle', id: this.nextId++, war: { first, count, owners } },
            () => {}, null));
    }

    /**
     * One export of records of `war` in the player's `names`, with the
     * war's `events` for its captions: the options as window.senki.exportFile
     * takes them, checked here; a format that streams writes into
     * `destination` when given one. A Blob, or null once written.
     * @param {War} war
     * @param {Record<string, unknown>} options
     * @param {{ names: OwnerNames, events: WarEvent[] }} look
     * @param {AbortSignal | null} signal
     * @param {(done: number) => void} progress
     * @param {FileDestination | null} destination
     * @returns {Promise<Blob | null>}
     */
    async exportWar(war, { format: name, ...options }, { names, events }, signal, progress, destination = null) {
        const meta = formatMeta(name);
        // Only a movie waits for what the browser's encoders take; the worker
        // tells why it cannot make any other.
        const { unavailable, scales } = meta.streams ? await unlessAborted(this.abilities, signal)
            : { unavailable: {}, scales: {} };
        const reason = unavailable[meta.format];
        if (reason)
            throw new Error(reason);
        const request = movieRequest(war, options, scales[meta.format] ?? meta.maxScale);
        if (request.maxBytes > 0 && !meta.streams)
            throw new Error('サイズの上限を指定できるのは MP4 と WebM だけです');
        const problem = contentProblem(meta.format, request);
        if (problem)
            throw new Error(problem);
        signal?.throwIfAborted();
        const { first, owners, values, sinceAtFirst } = war.range(request.from, meta.oneRecord ? request.from : request.to);
        const streams = destination !== null && meta.streams === true && request.maxBytes === 0;
        const id = this.nextId++;
        const cancel = () => this.post({ type: 'cancel', id });
        signal?.addEventListener('abort', cancel);
        try {
            const records = { first, owners, values, sinceAtFirst };
            return await this.ask({ type: 'export', id, format: meta.format, request, war: records, names,
                events: request.captions ? events : [], streams },
                progress, streams ? destination : null);
        } finally {
            signal?.removeEventListener('abort', cancel);
        }
    }
}

/**
 * `promise`, or its rejection with an AbortError as soon as `signal` aborts.
 * @template T
 * @param {Promise<T>} promise
 * @param {AbortSignal | null} signal
 * @returns {Promise<T>}
 */
function unlessAborted(promise, signal) {
    if (!signal)
        return promise;
    return new Promise((resolve, reject) => {
        const abort = () => reject(new DOMException('書き出しを中止しました', 'AbortError'));
        if (signal.aborted) {
            abort();
            return;
        }
        signal.addEventListener('abort', abort, { once: true });
        promise.then(resolve, reject).finally(() => signal.removeEventListener('abort', abort));
    });
}

/**
 * What the browser's encoders take, asked on a worker of its own that ends
 * once it has answered: a question about a large frame can hold its thread
 * for seconds (Chromium's VP9 at ×8), and the exports' worker stays free.
 * @param {string} address the worker's script
 * @param {WorkerSetup} setup
 * @returns {Promise<Abilities>}
 */
function askAbilities(address, setup) {
    const worker = new Worker(address);
    return new Promise((resolve, reject) => {
        worker.onmessage = ({ data }) => {
            const message = /** @type {FromWorker} */ (data);
            if (message.type === 'abilities')
                resolve(message.abilities);
            else if (message.type === 'failed')
                reject(new Error(message.message));
        };
        worker.onerror = (event) => {
            event.preventDefault();
            reject(new Error(event.message || 'worker error'));
        };
        worker.postMessage(/** @type {ToWorker} */ ({ type: 'setup', setup }));
        worker.postMessage(/** @type {ToWorker} */ ({ type: 'abilities', id: 1 }));
    }).finally(() => worker.terminate());
}
