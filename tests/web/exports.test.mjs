// What the exports decide before they draw anything: the request, a GIF's
// timing, the GIF encoder's binding, and the page's file.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { GifFile, gifFrameDelays } from '../../web/src/core_encoders.mjs';
import { avcCodecString, avcConfigFromKeyFrame } from '../../web/src/exports/avc.mjs';
import { i420Of } from '../../web/src/exports/i420.mjs';
import { contentProblem, gifDelays, movieRequest } from '../../web/src/frames.mjs';
import { codecFacts } from '../../web/src/facts.mjs';
import { captionsAt, fittedEventText } from '../../web/src/movie_captions.mjs';
import { noOwnerNames } from '../../web/src/core_names.mjs';
import { pixelValue } from '../../web/src/pixels.mjs';
import { escapeHtml, fillTemplate, pageHtml } from '../../web/src/page_file.mjs';

const war = { first: 10, last: 40 };

test('a request takes its defaults and refuses what the war or the format cannot take', () => {
    assert.deepEqual(movieRequest(war, {}), {
        from: 10, to: 40, scale: 1, framesPerRecord: 15, fps: 30, holdSeconds: 0, title: '', maxBytes: 0,
        legend: false, captions: false, chapters: false, frontLines: false,
    });
    const refused = [
        [{ from: 9 }, /記録 9〜40 はこの戦記にありません/], [{ to: 41 }, /ありません/],
        [{ from: 20, to: 19 }, /最初の記録が最後の記録より後/], [{ scale: 9 }, /拡大は 1〜8/],
        [{ scale: 1.5 }, /拡大/], [{ fps: 0 }, /フレームレート/], [{ framesPerRecord: 3001 }, /フレーム数/],
        [{ holdSeconds: -0.1 }, /最後の記録の延長は 0〜3600 秒/], [{ holdSeconds: 3600.5 }, /延長/],
        [{ holdSeconds: NaN }, /延長/], [{ holdSeconds: '2' }, /最後の記録の延長は数で指定してください（「2」）/],
        [{ title: 5 }, /題名は文字列で指定してください（5）/], [{ from: {} }, /最初の記録は数で指定してください（オブジェクト）/],
        [{ frames: 3 }, /「frames」という設定はありません/], [{ legend: 1 }, /凡例は true か false で指定してください（1）/],
        [{ maxBytes: -1 }, /サイズの上限は 0 以上/],
        // 31 records of half a second need 40 kbit/s at least: 77,500 bytes.
        [{ maxBytes: 77_000 }, /16 秒の動画は 0.1 MB に収まりません（毎秒 40 kbit を下回ります）/],
    ];
    for (const [options, reason] of refused)
        assert.throws(() => movieRequest(war, options), reason, JSON.stringify(options));
    assert.throws(() => movieRequest(war, { scale: 4 }, 3), /拡大は 1〜3/);
    assert.equal(movieRequest(war, { maxBytes: 78_000 }).maxBytes, 78_000);
});

test('what each format can show besides the map: chapters refused in words, the map alone in a picture and the war page', () => {
    const cases = [
        ['gif', { legend: true, captions: true, frontLines: true }, null],
        ['mp4', { legend: true, captions: true }, null],
        ['png', { frontLines: true }, null],
        ['png', { legend: true }, /凡例と字幕は動画と GIF に付けられます/],
        ['html', { frontLines: true }, /戦記のページには/],
        ['mp4', { chapters: true }, /チャプターを書き出せません.*senki-export movie --chapters/],
        ['webm', { chapters: true }, /チャプターを書き出せません/],
        ['gif', { chapters: true }, /チャプターは MP4 と WebM に付けられます/],
    ];
    for (const [format, options, refused] of cases) {
        const problem = contentProblem(format, movieRequest(war, options));
        if (refused)
            assert.match(problem, refused, `${format} ${JSON.stringify(options)}`);
        else
            assert.equal(problem, null, `${format} ${JSON.stringify(options)}`);
    }
});

test('captions: the events under way, each for at least four records, the latest three', () => {
    const event = (from, to, owner) => ({ kind: 'peak', from, to, owner, fromOwner: null, provinces: [], count: 5 });
    const events = [event(1, 1, 3), event(2, 8, 4), event(3, 3, 5), event(4, 4, 6)];
    const owners = (record) => captionsAt(events, record).map((event) => event.owner);
    const cases = [[0, []], [1, [3]], [4, [4, 5, 6]], [5, [4, 5, 6]], [7, [4, 6]], [8, [4]], [9, []]];
    for (const [record, shown] of cases)
        assert.deepEqual(owners(record), shown, `record ${record}`);
});

// The table that the program's captions are held to as well.
test('a caption too long for its line gives way in its names first', () => {
    const table = JSON.parse(readFileSync(new URL('shared/caption_fit.json', import.meta.url), 'utf8'));
    for (const { label, event, names: given, characters, text } of table.cases) {
        const names = noOwnerNames();
        for (const [owner, name] of Object.entries(given))
            names.owners.set(Number(owner), { name, colour: null });
        const fits = (/** @type {string} */ line) => [...line].length <= characters;
        assert.equal(fittedEventText(event, names, fits), text, label);
    }
});

// The table that the program's GIF is held to as well.
test('a GIF\'s pictures last their frames in hundredths, rounded without drifting, long ones in several frames', () => {
    const table = JSON.parse(readFileSync(new URL('shared/gif_timing.json', import.meta.url), 'utf8'));
    for (const { records, delays, refused, ...options } of table.cases) {
        const request = movieRequest({ first: 0, last: records - 1 }, options);
        if (refused)
            assert.throws(() => gifDelays(request), /2\/100 秒/, JSON.stringify(options));
        else
            assert.deepEqual(gifDelays(request).map(gifFrameDelays), delays, JSON.stringify(options));
    }
    const second = gifDelays(movieRequest(war, { to: 39, framesPerRecord: 1, fps: 30 }));
    assert.equal(second.reduce((a, b) => a + b), 100, 'thirty frames make a second');
});

// The program's GIF encoder, from the page's canvas pixels: the palette in
// the colours' own channels, in the order they came.
test('a GIF from the core: header, palette, only the rectangle that changed, the title; no more colours than a GIF holds', () => {
    const gif = new GifFile(4, 3, 'war');
    gif.addPicture(new Uint32Array(12).fill(pixelValue(0xff8000)), 50);
    const changed = new Uint32Array(12).fill(pixelValue(0xff8000));
    changed[5] = changed[6] = pixelValue(0x0000ff);
    gif.addPicture(changed, 25);
    const bytes = gif.finish();
    const text = new TextDecoder('latin1').decode(bytes);
    assert.ok(text.startsWith('GIF89a'));
    assert.deepEqual([...bytes.subarray(13, 19)], [0xff, 0x80, 0, 0, 0, 0xff], 'the palette as the colours came');
    const second = text.indexOf('\x21\xf9\x04', text.indexOf('\x21\xf9\x04') + 1);
    assert.deepEqual([...bytes.subarray(second + 3, second + 7)], [0x05, 25, 0, 255],
        'kept for the next picture, shown 25 hundredths, the last entry transparent');
    assert.deepEqual([...bytes.subarray(second + 9, second + 17)], [1, 0, 1, 0, 2, 0, 1, 0], 'only what changed');
    assert.ok(text.endsWith('\x21\xfe\x03war\x00\x3b'));

    const crowded = new GifFile(16, 16);
    const colours = Uint32Array.from({ length: 256 }, (_, i) => pixelValue(Math.min(i, codecFacts.kMaxGifColours - 1)));
    crowded.addPicture(colours, 10);
    colours[255] = pixelValue(0xabcdef);
    assert.throws(() => crowded.addPicture(colours, 10), /この動画の色は GIF に収まりません（最大 255 色）/);
    crowded.close();
});

test('a movie\'s pictures in BT.601 colours of limited range, each colour sample the mean of its four pixels', () => {
    const cases = [ // colour: Y, Cb, Cr as FFmpeg's scaler makes them
        [0x000000, [16, 128, 128]], [0xffffff, [235, 128, 128]], [0xff0000, [81, 90, 240]],
        [0x00ff00, [145, 54, 34]], [0x0000ff, [41, 240, 110]], [0x808080, [126, 128, 128]],
    ];
    for (const [rgb, [y, cb, cr]] of cases)
        assert.deepEqual([...i420Of(new Uint32Array(4).fill(pixelValue(rgb)), 2, 2)], [y, y, y, y, cb, cr], rgb.toString(16));
    // 4 × 2: a black and white square, then a red one.
    const pixels = Uint32Array.from([0x000000, 0xffffff, 0xff0000, 0xff0000, 0xffffff, 0x000000, 0xff0000, 0xff0000], pixelValue);
    assert.deepEqual([...i420Of(pixels, 4, 2)], [16, 235, 81, 81, 235, 16, 81, 81, 128, 90, 128, 240]);
});

test('an H.264 movie declares the smallest level its frames fit, and the parameter sets its frames carry', () => {
    const levels = [ // width, height, fps: the codec string
        [560, 376, 30, 'avc1.64001e'], [560, 376, 1, 'avc1.640016'], [560, 376, 120, 'avc1.64001f'],
        [1680, 1126, 30, 'avc1.640028'], [3360, 2250, 30, 'avc1.640033'], [4480, 3000, 30, 'avc1.64003c'],
        [4480, 3000, 120, 'avc1.64003d'], [16384, 16384, 120, 'avc1.64003e'],
    ];
    for (const [width, height, fps, codec] of levels)
        assert.equal(avcCodecString(width, height, fps), codec, `${width}×${height} at ${fps}`);

    const unit = (...bytes) => [0, 0, 0, bytes.length, ...bytes];
    const sps = [0x67, 0x64, 0x00, 0x1e, 0xac, 0xd9], pps = [0x68, 0xeb, 0xe3], slice = [0x65, 0x88, 0x84];
    assert.deepEqual([...avcConfigFromKeyFrame(Uint8Array.from([...unit(...sps), ...unit(...pps), ...unit(...slice)]))],
        [1, 0x64, 0x00, 0x1e, 0xff, 0xe1, 0, 6, ...sps, 1, 0, 3, ...pps, 0xfd, 0xf8, 0xf8, 0]);
    assert.equal(avcConfigFromKeyFrame(Uint8Array.from(unit(...slice))), null, 'a frame that carries none');
});

test('the page\'s file: each field filled once, the title escaped as the program escapes it', () => {
    assert.equal(fillTemplate('{{A}}{{B}}{{A}}', { A: '{{B}}', B: 'b' }), '{{B}}b{{B}}');
    assert.throws(() => fillTemplate('{{C}}', {}), /unknown field \{\{C\}\}/);
    assert.equal(escapeHtml('Bob\'s <war> & "peace"'), 'Bob\'s &lt;war&gt; &amp; &quot;peace&quot;');
    const template = '{{CSP}}|{{STYLE}}|{{SCRIPT}}|{{CAPTION}}|{{TITLE}}|{{DATE}}|{{DATA}}';
    const parts = { template, policy: 'p', style: 's', script: 'x' };
    assert.equal(pageHtml(parts, null), 'p|s|x|トルメリア 戦記|||');
    assert.equal(pageHtml(parts, { first: 7, title: '<t>', data: '{}' }),
        'p|s|x|トルメリア 戦記 1940/01/上旬|&lt;t&gt;|1940/01/上旬|{}');
});
