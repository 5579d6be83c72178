// The data rate at which an MP4 or WebM lands within a size, found as the
// program finds it: a first rate from the length, then each next one from
// what the tries came to. The size follows the rate on a curve close to a
// power law, so the next rate is found on the line through the last two
// tries in logarithms. The search ends once a try fits within 3 % below the
// target, when the encoder spends no more however much it is given, or
// after kMaxTries.

export const kMaxTries = 6;

const kAim = 0.985; // the middle of the 3 % below the target
const kEnough = 0.97; // a movie this close below the target is done
const kFlatSlope = 0.05; // the size grows this little with the rate
const kMaxRate = 2e9; // bytes a second, far above any encoder's best

export class RateSearch {
    /**
     * For a movie of `seconds` that must fit in `targetBytes`.
     * @param {number} targetBytes
     * @param {number} seconds
     */
    constructor(targetBytes, seconds) {
        this.target = targetBytes;
        this.rate = (targetBytes * kAim) / seconds; // bytes a second
        /** @type {{ logRate: number, logBytes: number } | null} */
        this.previous = null;
        /** The size of the best movie that fits, 0 while none does. */
        this.bestBytes = 0;
        this.tries = 0;
        /** Whether another try is worth making. */
        this.goesOn = true;
    }

    /** The rate of the next try, in bits a second (whole bytes a second). */
    bitsPerSecond() {
        return Math.trunc(Math.min(Math.max(this.rate, 1), kMaxRate)) * 8;
    }

    /**
     * Takes what the try at bitsPerSecond() came to. True when that movie is
     * the best so far that fits: the caller keeps it, and drops the one kept
     * before.
     * @param {number} bytes
     */
    take(bytes) {
        ++this.tries;
        const best = bytes <= this.target && bytes > this.bestBytes;
        if (best)
            this.bestBytes = bytes;
        const rate = this.bitsPerSecond() / 8;
        const now = { logRate: Math.log(rate), logBytes: Math.log(Math.max(bytes, 1)) };
        let slope = 1; // until two tries tell better
        if (this.previous && Math.abs(now.logRate - this.previous.logRate) > 1e-6)
            slope = (now.logBytes - this.previous.logBytes) / (now.logRate - this.previous.logRate);
        const next = Math.exp(now.logRate + (Math.log(this.target * kAim) - now.logBytes) / Math.min(Math.max(slope, 0.05), 2));
        const fitsWell = this.bestBytes >= this.target * kEnough;
        // More rate bought no more bytes: the encoder is at its best quality.
        const spendsNoMore = bytes < this.target * kEnough && (next <= rate * 1.01 || slope < kFlatSlope);
        this.goesOn = !fitsWell && !spendsNoMore && this.tries < kMaxTries;
        this.previous = now;
        this.rate = next;
        return best;
    }
}
