// Plays the war from the record shown to the last, a record each
// kRecordMilliseconds at ×1, at the window's speeds; the button names what it
// will do. A comparison, or the last record reached, stops it.

import { uiFacts } from '../facts.mjs';
import { element, elementOf } from './dom.mjs';

/** @import { Viewer } from './viewer.mjs' */

const kPlayCaption = '再生';
const kPauseCaption = '一時停止';
/** @type {Record<number, string>} */
const kFractions = { 0.25: '¼', 0.5: '½' };

/**
 * A speed as the window's menu names it: ×¼, ×1, ×8.
 * @param {number} speed
 */
export function speedCaption(speed) {
    return `×${kFractions[speed] ?? speed}`;
}

export class Player {
    /** @param {Viewer} viewer */
    constructor(viewer) {
        this.viewer = viewer;
        this.timer = 0;
        this.button = element('play');
        this.speeds = elementOf('speed', HTMLSelectElement);
        this.speeds.append(...uiFacts.kSpeeds.map((speed) => new Option(speedCaption(speed), String(speed), speed === 1, speed === 1)));
        this.speeds.addEventListener('change', () => this.speeds.blur());
        this.button.addEventListener('click', () => this.toggle());
        viewer.addEventListener('comparison', () => {
            if (viewer.comparison)
                this.stop();
        });
        viewer.addEventListener('record', () => {
            if (viewer.record === viewer.war?.last)
                this.stop();
        });
    }

    get playing() {
        return this.timer !== 0;
    }

    toggle() {
        const war = this.viewer.war;
        if (!war)
            return;
        if (this.playing) {
            this.stop();
            return;
        }
        if (this.viewer.record === war.last)
            this.viewer.show(war.first);
        this.button.textContent = kPauseCaption;
        this.button.setAttribute('aria-pressed', 'true');
        this.step();
    }

    step() {
        this.timer = window.setTimeout(() => {
            this.step();
            this.viewer.show(this.viewer.record + 1);
        }, uiFacts.kRecordMilliseconds / Number(this.speeds.value));
    }

    stop() {
        clearTimeout(this.timer);
        this.timer = 0;
        this.button.textContent = kPlayCaption;
        this.button.setAttribute('aria-pressed', 'false');
    }
}
