// The war as an animated GIF, as `senki-export movie … -o war.gif` writes it,
// by the program's own GIF encoder in the core: the pictures go in at their
// own size, and the encoder makes each pixel a square. A plain map's picture
// is made from the one before, repainted only where it can differ: the
// provinces that changed hands and the date's strip. A movie to share
// (legend, captions, front lines) has each picture composed whole.

import { recordDateText } from '../calendar.mjs';
import { GifFile } from '../core_encoders.mjs';
import { FrameComposer, gifDelays, pictureSize, recordCount } from '../frames.mjs';
import { drawDateOverlayOutlined } from '../letters.mjs';
import { formatMeta } from './meta.mjs';
import { nextFrame } from './turns.mjs';

/**
 * @import { ExportContext, MovieRequest } from '../frames.mjs'
 * @import { War } from '../war.mjs'
 */

/** @typedef {{ x: number, y: number, width: number, height: number }} Area */

const meta = formatMeta('gif');

/** @returns {string | null} */
export function featureTest() {
    return null;
}

// The pictures of records in turn, at the map's own size, each made from
// the one before: the map repainted where provinces changed hands, the date
// (and title) drawn anew on its strip.
class RecordPictures {
    /**
     * @param {ExportContext} context
     * @param {War} war
     * @param {string} title
     */
    constructor({ painter, letters, rasterise }, war, title) {
        this.painter = painter;
        this.letters = letters;
        this.rasterise = rasterise;
        this.war = war;
        this.title = title;
        this.width = painter.width;
        this.height = painter.height;
        this.map = new Uint32Array(this.width * this.height); // the map alone
        this.picture = new Uint32Array(this.width * this.height); // with the date
        /** @type {Uint8Array | null} */
        this.owners = null;
        // The rows the date and its outline may cover.
        this.stripTop = Math.max(0, this.height - letters.bottomMargin - 1);
    }

    /** @param {number} record */
    next(record) {
        const { width, height, stripTop } = this;
        const owners = this.war.ownersOf(record);
        if (this.owners) {
            const repainted = this.painter.changedArea(this.owners, owners);
            this.map.set(this.painter.paint(owners));
            const changed = repainted.width > 0 ? union(repainted, { x: 0, y: stripTop, width, height: height - stripTop })
                : { x: 0, y: stripTop, width, height: height - stripTop };
            for (let r = changed.y; r < changed.y + changed.height; ++r)
                this.picture.set(this.map.subarray(r * width + changed.x, r * width + changed.x + changed.width), r * width + changed.x);
        } else {
            this.map.set(this.painter.paint(owners));
            this.picture.set(this.map);
        }
        this.owners = owners.slice();
        drawDateOverlayOutlined({ pixels: this.picture, width, height }, this.letters, recordDateText(record), this.title,
            this.rasterise);
        return this.picture;
    }
}

// The pictures of records in turn, at their own size, each composed whole.
class ComposedPictures {
    /**
     * @param {ExportContext} context
     * @param {War} war
     * @param {MovieRequest} request
     */
    constructor(context, war, request) {
        this.composer = new FrameComposer(context, war, request, 1);
        const { width, height } = pictureSize(context.painter, request.legend);
        this.width = width;
        this.height = height;
    }

    /** @param {number} record */
    next(record) {
        return this.composer.compose(record);
    }
}

/**
 * The pictures of `request`'s records in turn.
 * @param {ExportContext} context
 * @param {War} war
 * @param {MovieRequest} request
 */
function recordPictures(context, war, request) {
    return request.legend || request.captions || request.frontLines ? new ComposedPictures(context, war, request)
        : new RecordPictures(context, war, request.title);
}

/**
 * The smallest rectangle that holds both.
 * @param {Area} a
 * @param {Area} b
 */
function union(a, b) {
    const x = Math.min(a.x, b.x), y = Math.min(a.y, b.y);
    return {
        x, y, width: Math.max(a.x + a.width, b.x + b.width) - x, height: Math.max(a.y + a.height, b.y + b.height) - y,
    };
}

/**
 * @param {AbortSignal | null} signal
 * @param {ExportContext} context
 * @param {War} war
 * @param {MovieRequest} request
 * @param {(done: number) => void} progress
 */
export async function encode(signal, context, war, request, progress) {
    const delays = gifDelays(request);
    const pictures = recordPictures(context, war, request);
    const gif = new GifFile(pictures.width, pictures.height, request.title, request.scale);
    try {
        for (let record = request.from; record <= request.to; ++record) {
            gif.addPicture(pictures.next(record), delays[record - request.from]);
            progress((record - request.from + 1) / recordCount(request));
            await nextFrame(signal);
        }
        return new Blob([gif.finish()], { type: meta.mime });
    } finally {
        gif.close();
    }
}
