// What the page's thread and the exports' worker say to each other
// (page/export_bridge.mjs, exports/worker.mjs); the worker finds the chronicle's events too.

/**
 * @import { StreamTargetChunk } from 'mediabunny'
 * @import { WarEvent } from '../chronicle.mjs'
 * @import { MovieRequest } from '../frames.mjs'
 * @import { OwnerNames } from '../names.mjs'
 * @import { Letters } from '../letters.mjs'
 * @import { PageParts } from '../page_file.mjs'
 * @import { Abilities } from './formats.mjs'
 * @import { FormatMeta } from './meta.mjs'
 * @typedef {object} WorkerSetup what the exports draw with
 * @property {{ width: number, height: number, rgba: Uint8ClampedArray }} base the base map's pixels
 * @property {[number, number, number][]} pieces
 * @property {number[]} palette
 * @property {Letters} letters
 * @property {PageParts} pageParts
 * @property {WebAssembly.Module} core the page's compiled core, which the worker starts its own from
 * @typedef {{ first: number, owners: Uint8Array, values: Int32Array[], sinceAtFirst: Int32Array }} WarRecords
 * @typedef {{ type: 'setup', setup: WorkerSetup }
 *         | { type: 'abilities', id: number }
 *         | { type: 'export', id: number, format: FormatMeta['format'], request: MovieRequest, war: WarRecords,
 *             names: OwnerNames, events: WarEvent[], streams: boolean }
 *         | { type: 'chronicle', id: number, war: { first: number, count: number, owners: Uint8Array } }
 *         | { type: 'cancel', id: number }
 *         | { type: 'written', id: number, failure: string | null }} ToWorker
 * @typedef {{ type: 'abilities', id: number, abilities: Abilities }
 *         | { type: 'events', id: number, events: WarEvent[] }
 *         | { type: 'progress', id: number, done: number }
 *         | { type: 'write', id: number, chunk: StreamTargetChunk }
 *         | { type: 'done', id: number, blob: Blob | null }
 *         | { type: 'failed', id: number, name: string, message: string }} FromWorker
 */

export {};
