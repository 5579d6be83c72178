// What the page tells and writes for a player before and after an export:
// the files' names, the time left, a size to fit found as the program finds
// it, the window's size estimate, the PNG as the program writes it, and a
// VP9 picture shown again by a frame of its own.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { RateSearch, estimatedBytes } from '../../web/src/core_encoders.mjs';
import { keptPicture, showAgain, vp9CodecString } from '../../web/src/exports/vp9.mjs';
import { exportFileName, timeLeftText } from '../../web/src/page/export_panel.mjs';
import { pixelValue } from '../../web/src/pixels.mjs';
import { pngBytes } from '../../web/src/png_file.mjs';
import { exportFacts } from '../../web/src/facts.mjs';

test('an export\'s file is named by its dates, and the time left as a player reads it', () => {
    // The table that the window's save dialogs are held to as well.
    const table = JSON.parse(readFileSync(new URL('shared/export_file_names.json', import.meta.url), 'utf8'));
    for (const { stem, name, extension, ...options } of table.cases)
        assert.equal(exportFileName(stem, { format: extension, ...options }), name, JSON.stringify(options));
    const times = [[0.2, '約 1 秒'], [41.5, '約 42 秒'], [60, '約 1 分'], [187, '約 3 分 10 秒'], [3601, '約 60 分']];
    for (const [seconds, text] of times)
        assert.equal(timeLeftText(seconds), text, `${seconds} s`);
});

// Encoders whose size follows the rate as real ones do: a power law, one
// that spends no more past its best quality, one that never fits.
test('a size to fit is found in a few tries, ends when the encoder spends no more, and fails when nothing fits', () => {
    const target = 2_000_000, seconds = 60;
    const search = (bytesAt) => {
        const run = new RateSearch(target, seconds);
        let best = 0;
        while (run.goesOn) {
            const bytes = Math.round(bytesAt(run.bitsPerSecond() / 8));
            if (run.take(bytes))
                best = bytes;
        }
        return { best, tries: run.tries };
    };
    for (const [name, bytesAt] of [['linear', (rate) => 1.3 * rate * seconds],
        ['power law', (rate) => 40 * (rate * seconds) ** 0.8], ['steep', (rate) => 4e-6 * (rate * seconds) ** 1.9]]) {
        const { best, tries } = search(bytesAt);
        assert.ok(best >= 0.97 * target && best <= target, `${name}: ${best} bytes`);
        assert.ok(tries <= exportFacts.kMaxRateTries, `${name}: ${tries} tries`);
    }
    const saturated = search((rate) => Math.min(rate * seconds, 900_000));
    assert.deepEqual(saturated, { best: 900_000, tries: 2 }, 'at its best quality after two tries');
    assert.deepEqual(search((rate) => 3 * target + rate), { best: 0, tries: exportFacts.kMaxRateTries }, 'never fits');
});

test('the window\'s estimate: the size to fit as it is, the legend\'s column as wide as it is, changes that cost', () => {
    const request = { format: 'mp4', from: 0, to: 9, scale: 2, framesPerRecord: 15, fps: 30, holdSeconds: 0, title: '' };
    const quiet = new Uint8Array(10), busy = new Uint8Array(10).fill(5);
    assert.equal(estimatedBytes({ ...request, maxBytes: 123_456 }, quiet), 123_456);
    assert.equal(estimatedBytes({ ...request, format: 'gif', maxBytes: 123_456 }, quiet) !== 123_456, true,
        'a GIF takes no size to fit');
    const plain = estimatedBytes(request, quiet);
    assert.ok(Math.abs(estimatedBytes({ ...request, legend: true }, quiet) / plain - (560 + exportFacts.kMovieLegendWidth) / 560) < 1e-3);
    for (const format of ['gif', 'mp4', 'webm'])
        assert.ok(estimatedBytes({ ...request, format }, busy) > estimatedBytes({ ...request, format }, quiet), format);
    // The changes counted are those of the range, from the war's first record.
    const lateWar = new Uint8Array(20);
    lateWar[12] = 50; // record 14 of a war from record 2
    assert.ok(estimatedBytes({ ...request, format: 'gif', from: 12, to: 16 }, lateWar, 2) > estimatedBytes({ ...request,
        format: 'gif', from: 12, to: 16 }, lateWar, 0));
    assert.equal(estimatedBytes({ ...request, format: 'png' }, quiet), null);
});

test('a PNG as the program writes one: colours in a table up to 256, RGB beyond, read back pixel for pixel', async () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'senki-png-'));
    try {
        const cases = [ // width, height, colours
            [7, 3, 3], [560, 375, 40], [17, 20, 256], [20, 20, 300],
        ];
        for (const [width, height, colours] of cases) {
            const rgb = Array.from({ length: width * height }, (_, i) => (i % colours) * 0x010203 + (i % 7 === 0 ? 0x40 : 0));
            const bytes = await pngBytes(Uint32Array.from(rgb, pixelValue), width, height);
            assert.equal(bytes[25], colours <= 256 && new Set(rgb).size <= 256 ? 3 : 2, `${width}×${height}: its colour type`);
            const file = path.join(folder, 'picture.png');
            writeFileSync(file, bytes);
            const raw = execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-']);
            const expected = Buffer.from(rgb.flatMap((c) => [c >> 16, (c >> 8) & 0xff, c & 0xff]));
            assert.ok(raw.equals(expected), `${width}×${height} in ${colours} colours, pixel for pixel`);
        }
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});

test('a VP9 picture is shown again from the slot its frame keeps it in', () => {
    const bytes = (...bits) => {
        const out = new Uint8Array(Math.ceil(bits.length / 8) + 2);
        bits.forEach((bit, i) => { out[i >> 3] |= bit << (7 - (i & 7)); });
        return out;
    };
    const flags = (value) => [7, 6, 5, 4, 3, 2, 1, 0].map((b) => (value >> b) & 1);
    // frame marker, profile 0, not shown again, then frame type, shown, error resilient
    const inter = (refreshed, shown = 1) => bytes(1, 0, 0, 0, 0, 1, shown, 0, 0, 0, ...flags(refreshed));
    const key = bytes(1, 0, 0, 0, 0, 0, 1, 0);
    const superframe = (...frames) => {
        const marker = 0xc0 | (frames.length - 1); // sizes in one byte each
        return Uint8Array.from([...frames.flatMap((f) => [...f]), marker, ...frames.map((f) => f.length), marker]);
    };
    const cases = [
        ['a key frame', key, { profile: 0, slot: 0 }],
        ['an inter frame kept in slot 2', inter(0b100), { profile: 0, slot: 2 }],
        ['one kept in slots 5 and 7', inter(0b10100000), { profile: 0, slot: 5 }],
        ['one kept nowhere', inter(0), null],
        ['a hidden frame', inter(1, 0), null],
        ['a hidden frame, then the one shown', superframe(inter(0b10, 0), inter(0b1)), { profile: 0, slot: 0 }],
        ['a frame that shows slot 6 itself', bytes(1, 0, 0, 0, 1, 1, 1, 0), { profile: 0, slot: 6 }],
        ['no VP9 frame', Uint8Array.of(0xff), null],
        ['an inter frame cut short', Uint8Array.of(0x86), null],
    ];
    for (const [name, packet, kept] of cases)
        assert.deepEqual(keptPicture(packet), kept, name);
    assert.deepEqual([...showAgain({ profile: 0, slot: 0 })], [0x88]);
    assert.deepEqual([...showAgain({ profile: 0, slot: 5 })], [0x8d]);
    assert.deepEqual(keptPicture(showAgain({ profile: 0, slot: 3 })), { profile: 0, slot: 3 }, 'read back');
    assert.deepEqual([vp9CodecString(560, 376, 1e6), vp9CodecString(1680, 1128, 3e6), vp9CodecString(4480, 3000, 1e7)],
        ['vp09.00.21.08', 'vp09.00.40.08', 'vp09.00.60.08']);
});
