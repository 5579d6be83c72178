// The page in Debian's headless Chromium or Firefox ESR (SENKI_BROWSER),
// opened from file:// as a player opens it: a save through the real file
// input and a dropped file, the address's record with its map pixel for
// pixel as the program paints it, refusals that keep the war shown, and
// every export through window.senki against what senki-export writes. The
// page makes no request and breaks no rule of its policy all along.

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { recordDateText } from '../../../web/src/calendar.mjs';
import { launch, watchRequests } from '../support/browser.mjs';
import {
    decodingComplaints, makeSave, pageFile, pictures, probe, scratchFolder, senkiExport, startsFast,
} from '../support/programs.mjs';

const browserName = process.env.SENKI_BROWSER ?? 'chromium';
const pageUrl = `file://${pageFile}`;
const scratch = scratchFolder();
const war = makeSave(scratch.file('war.sav'), { records: 6 });
const longer = makeSave(scratch.file('longer.sav'), { records: 9, seed: 3 });
// Long enough that its GIF at ×8 is still being written while another save opens.
const longestSave = makeSave(scratch.file('longest.sav'), { records: 120, seed: 3 });
let browser, page, requests;

// The bytes of the file that window.senki.exportFile(options) gives.
async function exported(options) {
    const base64 = await page.evaluate(async (options) => {
        const bytes = new Uint8Array(await (await window.senki.exportFile(options)).arrayBuffer());
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(binary);
    }, options);
    return Buffer.from(base64, 'base64');
}

async function shown() {
    return page.evaluate(() => ({
        title: document.title,
        position: document.getElementById('position').textContent,
        notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
    }));
}

before(async () => {
    browser = await launch(browserName);
    page = await browser.newPage();
    requests = watchRequests(page);
    await page.evaluateOnNewDocument(() => {
        window.policyViolations = [];
        document.addEventListener('securitypolicyviolation', (event) => window.policyViolations.push(event.violatedDirective));
    });
    await page.goto(pageUrl);
    await page.waitForSelector('body.ready');
});

after(async () => {
    await browser?.close();
    scratch.remove();
});

test('a save through the file input: its first record, the caption as the title, then the address\'s record pixel for pixel', async () => {
    assert.equal(await page.$eval('#welcome', (e) => e.hidden), false, 'the page says how to open a save');
    await (await page.$('#file')).uploadFile(war);
    await page.waitForFunction(() => document.title === 'トルメリア 戦記 1939/09/下旬');
    assert.equal((await shown()).position, '記録 0（0〜5）');

    for (const [hash, record] of [['#record=3', 3], ['#record=1939/11/下旬', 4]]) {
        await page.evaluate((h) => { location.hash = h; }, hash);
        await page.waitForFunction((r) => document.getElementById('position').textContent.startsWith(`記録 ${r}`), {}, record);
        const box = await (await page.$('#map')).boundingBox();
        const shot = scratch.file(`shot-${record}.png`);
        await page.screenshot({ path: shot, clip: { x: box.x, y: box.y, width: 560, height: 375 } });
        const reference = scratch.file(`reference-${record}.png`);
        senkiExport('snapshot', war, '--record', record, '-o', reference);
        assert.ok(pictures(shot, 560, 375)[0].equals(pictures(reference, 560, 375)[0]), `record ${record}'s map, pixel for pixel`);
    }
    // The province under the pointer, in the window's words.
    const box = await (await page.$('#map')).boundingBox();
    await page.mouse.move(box.x + 280, box.y + 180);
    assert.match(await page.$eval('#tip', (e) => e.textContent), /^州 \d+ — 所有者 \d+( \(地図に色なし\))? — \d{4}\/\d\d\/[上下]旬 から$/);
    await page.mouse.move(0, 0);
});

test('the comparison: senki-export diff\'s picture and owners', async () => {
    await page.evaluate(() => window.senki.show(1));
    await page.type('#compare-with', '1939/11/下旬');
    await page.click('#compare button[type="submit"]');
    await page.waitForSelector('#comparison-table:not([hidden])');
    const box = await (await page.$('#map')).boundingBox();
    const shot = scratch.file('comparison-shot.png');
    await page.screenshot({ path: shot, clip: { x: box.x, y: box.y, width: 560, height: 375 } });
    const reference = scratch.file('comparison.png');
    const table = JSON.parse(senkiExport('diff', war, '--from', 1, '--to', 4, '--json', '-o', reference).toString());
    assert.ok(pictures(shot, 560, 375)[0].equals(pictures(reference, 560, 375)[0]), 'the picture, pixel for pixel');
    const rows = await page.$$eval('#comparison-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.deepEqual(rows.map((row) => [row[0], Number(row[1]), Number(row[2]), Number(row[4]), Number(row[5])]),
        table.owners.map((o) => [`所有者 ${o.owner}`, o.at_from, o.at_to, o.gained, o.lost]));
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#comparison-table', (e) => e.hidden), true, 'Escape returns to the map');
});

test('what the program refuses is refused in the page, with the war on screen kept', async () => {
    const before = await shown();
    const noHistory = scratch.file('empty-history.sav');
    writeFileSync(noHistory, Buffer.alloc(4096));
    await (await page.$('#file')).uploadFile(noHistory);
    await page.waitForFunction(() => !document.getElementById('notice').hidden);
    const after = await shown();
    assert.equal(after.notice, '「empty-history.sav」は開けません: このデータは対応していません');
    assert.deepEqual([after.title, after.position], [before.title, before.position]);
    // Another bad file is named in its turn.
    const short = scratch.file('short.sav');
    writeFileSync(short, Buffer.alloc(700));
    await (await page.$('#file')).uploadFile(short);
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('「short.sav」'));

    const reason = await page.evaluate(() => window.senki.open(new Blob([])).then(() => 'opened', (e) => e.message));
    assert.equal(reason, 'このデータは対応していません', 'an empty file');
    assert.equal((await shown()).title, before.title);
});

test('scripting with values of the wrong kind: refused with the reason, the war kept and still moving', async () => {
    await page.evaluate(() => window.senki.show(2));
    const before = await shown();
    const calls = [
        ['show(NaN)', () => window.senki.show(NaN), /記録は番号（整数）か .*日付で指定してください（NaN）/],
        ['show(1.5)', () => window.senki.show(1.5), /（1.5）/],
        ['show()', () => window.senki.show(), /（undefined）/],
        ['show({})', () => window.senki.show({}), /（オブジェクト）/],
        ['show(a day February lacks)', () => window.senki.show('1940/02/30'), /「1940\/02\/30」は日付でも記録の番号でもありません/],
        ['show(120,000 blanks)', () => window.senki.show(' '.repeat(120000)), /^「 {64}…」は日付でも/],
        ['exportFile(a title of 5)', () => window.senki.exportFile({ format: 'html', title: 5 }), /題名は文字列で指定してください/],
        ['exportFile(from a text)', () => window.senki.exportFile({ format: 'gif', from: '2' }), /最初の記録は数で/],
        ['exportFile(a mistyped name)', () => window.senki.exportFile({ format: 'gif', frames: 2 }), /「frames」という設定はありません/],
        ['exportFile(null)', () => window.senki.exportFile(null), /書き出しの設定はオブジェクトで/],
        ['exportFile(format 5)', () => window.senki.exportFile({ format: 5 }), /形式は文字列で/],
        ['exportFile(a signal that is none)', () => window.senki.exportFile({ format: 'png', signal: {} }), /AbortSignal/],
        ['exportFile(onProgress 1)', () => window.senki.exportFile({ format: 'png', onProgress: 1 }), /onProgress は関数/],
        ['open(a text)', () => window.senki.open('war.sav'), /開くのはファイル（Blob）です/],
    ];
    for (const [name, call, reason] of calls) {
        const refusal = await page.evaluate(`(${call})()`).then(() => 'done', (error) => error.message);
        assert.match(refusal, reason, name);
        const after = await shown();
        assert.deepEqual([after.title, after.position], [before.title, before.position], name);
    }
    await page.keyboard.press('ArrowRight');
    assert.equal((await shown()).position, before.position.replace('記録 2', '記録 3'), 'the next record still comes');
});

test('a dropped save opens too; the overlay follows the drag', async () => {
    const overlayAfter = (steps) => page.evaluate((steps) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File(['x'], 'war.sav'));
        for (const [type, target] of steps) {
            const on = target === 'child' ? document.getElementById('play') : document.body;
            if (type === 'Escape')
                on.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
            else
                on.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }
        const shown = !document.getElementById('drop').hidden;
        document.body.dispatchEvent(new DragEvent('dragend', { bubbles: true })); // the drag over, for the next
        return shown;
    }, steps);
    const sequences = [
        [[['dragenter']], true],
        [[['dragenter'], ['dragleave']], false],
        [[['dragenter'], ['dragenter', 'child'], ['dragleave']], true],
        [[['dragenter', 'child'], ['dragleave', 'child']], false],
        [[['dragenter'], ['Escape']], false],
        [[['dragenter'], ['dragend']], false],
    ];
    for (const [steps, shown] of sequences)
        assert.equal(await overlayAfter(steps), shown, JSON.stringify(steps));

    const bytes = readFileSync(longer).toString('base64');
    await page.evaluate((base64) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'longer.sav'));
        for (const type of ['dragenter', 'dragover', 'drop'])
            document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => document.getElementById('position').textContent === '記録 0（0〜8）');
    assert.equal(await page.$eval('#title', (e) => e.textContent), 'longer.sav');
    assert.equal(await page.$eval('#drop', (e) => e.hidden), true, 'no overlay once dropped');
});

test('the controls stay in reach on a phone and at ×3', async () => {
    await page.setViewport({ width: 400, height: 800 });
    const reach = () => page.evaluate(() => {
        const inView = (id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return box.left >= 0 && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight;
        };
        return { wide: document.documentElement.scrollWidth <= innerWidth, play: inView('play'), slider: inView('slider'), open: inView('open') };
    });
    assert.deepEqual(await reach(), { wide: true, play: true, slider: true, open: true }, 'at 400 px');
    // Names of the longest kind, without a space, in the legend, the chronicle, the chart's key and a comparison.
    const longest = (text) => text.repeat(40).slice(0, 40);
    await page.evaluate((owners, values) => window.senki.names({ senki: 'names', version: 1, owners, values }),
        Object.fromEntries(Array.from({ length: 33 }, (_, code) => [String(code), { name: longest(`W${code}`) }])),
        [longest('I'), longest('M'), longest('G')]);
    await page.evaluate(() => {
        document.getElementById('compare-with').value = '1';
        document.querySelector('#compare button[type="submit"]').click();
    });
    assert.deepEqual(await reach(), { wide: true, play: true, slider: true, open: true }, 'at 400 px with long names');
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.senki.names({ senki: 'names', version: 1, owners: {} }));
    await page.setViewport({ width: 1280, height: 900 });
    await page.click('button[data-zoom="3"]');
    assert.deepEqual(await reach(), { wide: true, play: true, slider: true, open: true }, 'at ×3');
    await page.click('button[data-zoom="1"]');
});

test('exports through window.senki: a GIF of the program\'s pictures, MP4 and WebM that ffprobe reads, the war page byte for byte', async () => {
    await page.evaluate(() => window.senki.show('1939/10/下旬'));
    const png = scratch.file('record.png');
    writeFileSync(png, await exported({ format: 'png' }));
    const snapshot = scratch.file('snapshot.png');
    senkiExport('snapshot', longer, '--record', 2, '-o', snapshot);
    assert.ok(pictures(png, 560, 375)[0].equals(pictures(snapshot, 560, 375)[0]), 'the PNG of the record shown');

    const frames = scratch.file('frames');
    mkdirSync(frames);
    senkiExport('movie', longer, '--from', 2, '--to', 7, '--scale', 2, '--frames-per-record', 1, '--title', 'war', '-o', `${frames}/%05d.png`);
    const gif = scratch.file('war.gif');
    writeFileSync(gif, await exported({ format: 'gif', from: 2, to: 7, scale: 2, title: 'war' }));
    const expected = pictures(`${frames}/%05d.png`, 1120, 750);
    const made = pictures(gif, 1120, 750);
    assert.equal(made.length, 6, 'one picture a record');
    made.forEach((picture, i) => assert.ok(picture.equals(expected[i]), `record ${2 + i}'s picture, date and title included`));

    const unavailable = await page.$$eval('#export-format option:disabled', (options) => options.map((o) => o.value));
    for (const format of ['mp4', 'webm']) {
        if (unavailable.includes(format)) {
            const reason = await page.evaluate((f) => window.senki.exportFile({ format: f }).then(() => '', (e) => e.message), format);
            assert.match(reason, /書き出せません|エンコーダー/, `${format} is named as not available`);
            continue;
        }
        const movie = scratch.file(`war.${format}`);
        writeFileSync(movie, await exported({ format, from: 1, to: 4, framesPerRecord: 3, holdSeconds: 0.1 }));
        const stream = probe(movie);
        assert.equal(stream.codec_name, format === 'mp4' ? 'h264' : 'vp9');
        assert.deepEqual([stream.width, stream.height, Number(stream.nb_read_frames)], [560, 376, 15], 'three frames a record, the last held three more');
        assert.equal(decodingComplaints(movie), '', `${format}: every frame decodes without a complaint`);
        // What it declares of itself, as senki-export's movie of the same size and rate.
        const programs = scratch.file(`program.${format}`);
        senkiExport('movie', longer, '--from', 1, '--to', 4, '--frames-per-record', 3, '-o', programs);
        const declared = ({ codec_name, pix_fmt, level, color_range, color_space, color_transfer, color_primaries }) =>
            ({ codec_name, pix_fmt, level, color_range, color_space, color_transfer, color_primaries });
        assert.deepEqual(declared(stream), declared(probe(programs)), `${format}: its level and colours as the program's`);
        if (format === 'mp4')
            assert.ok(startsFast(movie), 'the index first');
    }

    // The panel offers the scales this browser's H.264 encoder takes, and a larger one is refused in words.
    if (!unavailable.includes('mp4')) {
        await page.select('#export-format', 'mp4');
        const largest = Number(await page.$eval('#export-scale', (e) => e.max));
        assert.ok(largest >= 3, `MP4 up to ×${largest}`);
        const big = scratch.file('largest.mp4');
        writeFileSync(big, await exported({ format: 'mp4', scale: largest, from: 1, to: 1, framesPerRecord: 1 }));
        assert.equal(probe(big).width, 560 * largest, `a movie at ×${largest}`);
        if (largest < 8) {
            const reason = await page.evaluate((scale) => window.senki.exportFile({ format: 'mp4', scale })
                .then(() => '', (e) => e.message), largest + 1);
            assert.equal(reason, `拡大は 1〜${largest} です`);
        }
        await page.select('#export-format', 'png');
    }

    const page2 = scratch.file('page.html');
    senkiExport('html', longer, '--from', 1, '--to', 6, '--scale', 2, '--title', 'Bob\'s <war>', '-o', page2);
    const html = await exported({ format: 'html', from: 1, to: 6, scale: 2, title: 'Bob\'s <war>' });
    assert.ok(html.equals(readFileSync(page2)), 'the file senki-export html writes');
});

test('an export cancelled half way rejects, offers nothing and keeps the war', async () => {
    const before = await shown();
    const outcome = await page.evaluate(async () => {
        const controller = new AbortController();
        const done = window.senki.exportFile({ format: 'gif', framesPerRecord: 1, scale: 8, signal: controller.signal,
            onProgress: () => controller.abort() });
        return done.then(() => 'finished', (e) => e.name);
    });
    assert.equal(outcome, 'AbortError');
    assert.deepEqual(await shown(), before);

    // A movie whose one record lasts 3,000 frames stops at the frame it is at.
    const unavailable = await page.$$eval('#export-format option:disabled', (options) => options.map((o) => o.value));
    const movie = ['mp4', 'webm'].find((format) => !unavailable.includes(format));
    if (!movie)
        return;
    const stopped = await page.evaluate(async (format) => {
        const controller = new AbortController();
        let abortedAt = 0;
        const done = window.senki.exportFile({ format, from: 0, to: 0, framesPerRecord: 3000, signal: controller.signal,
            onProgress: (share) => {
                if (share > 0.01 && !abortedAt) {
                    abortedAt = performance.now();
                    controller.abort();
                }
            } });
        const outcome = await done.then(() => 'finished', (e) => e.name);
        return { outcome, after: performance.now() - abortedAt };
    }, movie);
    assert.equal(stopped.outcome, 'AbortError');
    assert.ok(stopped.after < 2000, `${movie}: stopped ${stopped.after.toFixed(0)} ms after the cancel`);
});

test('an export keeps the name and the range of its save while another is opened, and asks before the page is left', async () => {
    const saves = { longest: readFileSync(longestSave).toString('base64'), war: readFileSync(war).toString('base64') };
    await page.evaluate(async (saves) => {
        // What the page hands to the downloads, by name, where the browser
        // offers no file picker (Firefox; a headless Chromium's cannot be answered).
        window.showSaveFilePicker = undefined;
        window.downloads = [];
        HTMLAnchorElement.prototype.click = function click() {
            window.downloads.push(this.download);
        };
        window.saveFile = (name) => new File([Uint8Array.from(atob(saves[name]), (c) => c.charCodeAt(0))], `${name}.sav`);
        await window.senki.open(window.saveFile('war'));
        const title = document.getElementById('export-title');
        title.value = 'the choice of war.sav';
        title.dispatchEvent(new Event('change', { bubbles: true }));
        await new Promise((resolve) => { setTimeout(resolve, 700); }); // kept with war.sav
        await window.senki.open(window.saveFile('longest'));
    }, saves);
    const leavingAsks = () => page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
    });
    assert.equal(await leavingAsks(), false, 'no export, nothing to ask');
    await page.select('#export-format', 'gif');
    await page.$eval('#export-scale', (e) => { e.value = '8'; });
    const during = await page.evaluate(async () => {
        document.getElementById('export-start').click();
        await window.senki.open(window.saveFile('war'));
        return {
            running: !document.getElementById('export-progress').hidden,
            range: [document.getElementById('export-from').value, document.getElementById('export-to').value],
            notice: document.getElementById('notice').textContent,
        };
    });
    assert.deepEqual({ ...during, notice: during.notice.split('。')[0] }, { running: true, range: [recordDateText(0), recordDateText(119)],
        notice: '「longest-1939-09下-1944-09上.gif」の書き出しは続いています' });
    assert.equal(await leavingAsks(), true, 'leaving mid-export asks first');
    await page.waitForSelector('#export-result:not([hidden])', { timeout: 60000 });
    // Saved at once, as a download named by its dates.
    assert.deepEqual(await page.evaluate(() => window.downloads), ['longest-1939-09下-1944-09上.gif']);
    assert.match(await page.$eval('#export-result', (e) => e.textContent),
        /^longest-1939-09下-1944-09上\.gif をダウンロードしました \([\d.]+ [KM]B\)/);
    assert.equal(await page.$eval('#notice', (e) => e.hidden), true, 'the notice of the export under way is gone');
    assert.deepEqual(await page.$$eval('#export-from, #export-to', (fields) => fields.map((f) => f.value)),
        [recordDateText(0), recordDateText(5)], 'the range of the save shown once the export is done');
    assert.equal(await page.$eval('#export-title', (e) => e.value), 'the choice of war.sav', 'and its own choices');
    assert.equal(await leavingAsks(), false);

    // The comparison's picture is saved from the comparison, and said so there.
    await page.evaluate(() => {
        window.senki.show(1);
        document.getElementById('compare-with').value = '3';
        document.querySelector('#compare button[type="submit"]').click();
        document.getElementById('compare-save').click();
    });
    await page.waitForFunction(() => window.downloads.length === 2);
    assert.equal(await page.evaluate(() => window.downloads[1]), 'war-1939-10上-1939-11上.png');
    assert.match(await page.$eval('#compare-result', (e) => e.textContent), /^war-1939-10上-1939-11上\.png をダウンロードしました/);
    await page.keyboard.press('Escape');
});

test('where the page may write a file, a movie goes straight into the one the player chooses, and nothing of a cancelled one is kept', async () => {
    const unavailable = await page.$$eval('#export-format option:disabled', (options) => options.map((o) => o.value));
    if (unavailable.includes('mp4'))
        return;
    await page.evaluate(async (base64) => {
        await window.senki.open(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'war.sav'));
        // The picker as Chromium's gives it: a file whose writes land at their positions.
        window.chosen = [];
        window.showSaveFilePicker = async ({ suggestedName }) => {
            const file = { name: suggestedName, bytes: new Uint8Array(0), closed: false, aborted: false };
            window.chosen.push(file);
            return {
                name: suggestedName,
                getFile: async () => new File([file.bytes], suggestedName),
                createWritable: async () => ({
                    write: async ({ type, position, data }) => {
                        if (type !== 'write')
                            throw new Error(`not a write: ${type}`);
                        const end = Math.max(file.bytes.length, position + data.byteLength);
                        const bytes = new Uint8Array(end);
                        bytes.set(file.bytes);
                        bytes.set(new Uint8Array(data.buffer ?? data, data.byteOffset ?? 0, data.byteLength), position);
                        file.bytes = bytes;
                    },
                    close: async () => { file.closed = true; },
                    abort: async () => { file.aborted = true; },
                }),
            };
        };
    }, readFileSync(war).toString('base64'));
    await page.select('#export-format', 'mp4');
    await page.$eval('#export-scale', (e) => { e.value = '1'; });
    await page.$eval('#export-frames', (e) => { e.value = '2'; });
    await page.click('#export-start');
    await page.waitForFunction(() => document.getElementById('export-result').textContent.includes('に保存しました'));
    assert.match(await page.$eval('#export-result', (e) => e.textContent), /^war-1939-09下-1939-12上\.mp4 に保存しました \(\d+ KB\)$/);
    const file = await page.evaluate(() => {
        const [chosen] = window.chosen;
        return { closed: chosen.closed, aborted: chosen.aborted, base64: btoa(String.fromCharCode(...chosen.bytes)) };
    });
    assert.deepEqual([file.closed, file.aborted], [true, false]);
    const movie = scratch.file('written.mp4');
    writeFileSync(movie, Buffer.from(file.base64, 'base64'));
    assert.equal(Number(probe(movie).nb_read_frames), 12);
    assert.equal(decodingComplaints(movie), '');
    assert.ok(startsFast(movie), 'the index first, in the room kept for it');

    const cancelled = await page.evaluate(async () => {
        const pause = () => new Promise((resolve) => { setTimeout(resolve, 20); });
        document.getElementById('export-frames').value = '300';
        document.getElementById('export-start').click();
        while (window.chosen.length < 2 || document.getElementById('export-progress').value === 0)
            await pause();
        document.getElementById('export-cancel').click();
        while (document.getElementById('export-start').disabled)
            await pause();
        const [, file] = window.chosen;
        return [document.getElementById('export-result').textContent, file.closed, file.aborted];
    });
    assert.deepEqual(cancelled, ['書き出しを中止しました', false, true]);
    await page.evaluate(() => { delete window.showSaveFilePicker; });
    await page.select('#export-format', 'png');
});

test('"再読み込み" reads the save anew: the end followed, a cut last record refused, a shorter save shown', async () => {
    const save = makeSave(scratch.file('growing.sav'), { records: 6, seed: 5 });
    const reload = async (options, expected) => {
        makeSave(save, { seed: 5, ...options });
        await page.click('#reload');
        await (await page.$('#file')).uploadFile(save);
        await page.waitForFunction((text) => document.getElementById('notice').textContent.startsWith(text), {}, expected);
        return shown();
    };
    await (await page.$('#file')).uploadFile(save);
    await page.waitForFunction(() => document.getElementById('position').textContent === '記録 0（0〜5）');
    await page.keyboard.press('End');
    assert.equal((await shown()).position, '記録 5（0〜5）',
        `at the end (the focus on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 80))})`);
    assert.equal((await reload({ records: 9 }, '記録を読み込みました')).position, '記録 8（0〜8）', 'the end followed');
    await page.keyboard.press('Home');
    const cut = await reload({ records: 10, trailing: 50 }, 'セーブデータが書き込み途中か壊れているため');
    assert.equal(cut.position, '記録 0（0〜8）', 'the last good history kept');
    assert.equal((await reload({ records: 4 }, '記録を読み込みました')).position, '記録 0（0〜3）', 'a shorter save shown');
});

// Every owner code named in ASCII, so that a movie's legend is in the program's own letters, the names
// too long for it cut short as the program cuts them; two recoloured.
const namesFile = scratch.file('names.json');
const namesBook = {
    senki: 'names', version: 1,
    owners: Object.fromEntries(Array.from({ length: 256 }, (_, code) => [String(code), { name: `Power ${code} of the Northern League` }])),
    values: ['Industry', 'Men', 'Gold'],
};
Object.assign(namesBook.owners[8], { colour: '#aa3355' });
Object.assign(namesBook.owners[21], { colour: '#3a6ea5' });
writeFileSync(namesFile, JSON.stringify(namesBook, null, 1));

async function openSave(file, range) {
    await (await page.$('#file')).uploadFile(file);
    await page.waitForFunction((r) => document.getElementById('position').textContent.endsWith(r), {}, range);
}

// What window.senki.names(book) refuses, or '' once the names are in force.
function namesRefusal(book) {
    return page.evaluate((b) => window.senki.names(b).then(() => '', (e) => e.message), book);
}

test('names through window.senki and a names file: refused with the reason and nothing changed, else shown everywhere and remembered with the save', async () => {
    await openSave(longer, '（0〜8）');
    const none = { senki: 'names', version: 1, owners: {} };
    assert.deepEqual(await page.evaluate(() => window.senki.names()), none);
    const line = (text) => `1 行目: ${text}`;
    const refusals = [
        [{ senki: 'names', version: '1' }, line('バージョン "1" の名前ファイルは読めません (読めるのはバージョン 1 です)')],
        [{ senki: 'names', version: 1, owners: { 21: { colour: '#326598' } } }, line('所有者 21 の色 #326598 は所有者 8 がすでに地図で使っています')],
        [5, '名前は名前ファイルの形のオブジェクトか、名前ファイル（Blob）で指定してください（5）'],
    ];
    for (const [book, reason] of refusals)
        assert.equal(await namesRefusal(book), reason, JSON.stringify(book));
    // What JSON cannot write, in the page's words: made in the page, as no argument carries it there.
    assert.deepEqual(await page.evaluate(() => {
        const cyclic = { senki: 'names', version: 1, owners: { 3: { name: 'A' } } };
        cyclic.owners[3].self = cyclic.owners;
        return Promise.all([{ senki: 'names', version: NaN }, { senki: 'names', version: 1, values: [() => 1] }, cyclic]
            .map((book) => window.senki.names(book).then(() => '', (e) => e.message)));
    }), ['名前ファイルの形のオブジェクトには JSON で書ける値を指定してください（version: NaN）',
        '名前ファイルの形のオブジェクトには JSON で書ける値を指定してください（values.0: 関数）',
        '名前ファイルの形のオブジェクトが自分自身を含んでいます（owners.3.self）']);
    // A Blob is read as the file's bytes: bad UTF-8 refused at its line, a file too large before it is read.
    const blobRefusal = (parts) => page.evaluate((p) => window.senki.names(new Blob(p.map((x) => (Array.isArray(x) ? new Uint8Array(x) : x))))
        .then(() => '', (e) => e.message), parts);
    assert.equal(await blobRefusal(['{"senki": "names", "version": 1,\n"owners": {"3": {"name": "a', [0xff], '"}}}']), '2 行目: JSON として読めません');
    assert.equal(await blobRefusal([' '.repeat(1_000_001)]), '名前ファイルが大きすぎます (1000000 バイトまで)');
    assert.deepEqual(await page.evaluate(() => window.senki.names()), none, 'nothing changed');

    // A names file chosen with 名前ファイル...
    await (await page.$('#names-file')).uploadFile(namesFile);
    await page.waitForFunction(() => document.getElementById('notice').textContent.includes('names.json'));
    assert.deepEqual(await page.evaluate(() => window.senki.names()), JSON.parse(readFileSync(namesFile, 'utf8').replace(/\n\s*/g, '')));
    const legend = await page.$$eval('#legend li', (items) => items.map((li) => li.querySelector('.owner').textContent));
    assert.ok(legend.length > 0 && legend.every((name) => /^Power (\d+) of the Northern League \(\1\)$/.test(name)), legend.join());
    assert.match(await page.$eval('#values', (e) => e.textContent), /Industry.*Men.*Gold/);

    // Another save shows its own names (none); this one opened again shows these.
    await openSave(war, '（0〜5）');
    assert.deepEqual(await page.evaluate(() => window.senki.names()), none);
    await openSave(longer, '（0〜8）');
    assert.equal((await page.evaluate(() => window.senki.names())).owners['21'].colour, '#3a6ea5', 'remembered with the save');
});

test('an owner named in the legend: a colour another owner shows refused in the dialog, which asks again; a names file dropped', async () => {
    await openSave(war, '（0〜5）');
    const owner = await page.$eval('#legend li:nth-child(2)', (li) => li.dataset.owner);
    const choose = (colour) => page.$eval('dialog input[type=color]', (e, c) => {
        e.value = c;
        e.dispatchEvent(new Event('input'));
    }, colour);
    await page.click('#legend li:nth-child(2) .owner', { count: 2 });
    await page.waitForSelector('dialog[open]');
    await page.type('dialog input[type=text]', ' Southland ');
    const taken = owner === '8' ? '#c0c0c0' : '#326598';
    await choose(taken);
    await page.click('dialog button[type=submit]');
    await page.waitForSelector('dialog .failure:not([hidden])');
    assert.match(await page.$eval('dialog .failure', (e) => e.textContent), new RegExp(`^所有者 ${owner} の色 ${taken} は所有者 \\d+ がすでに地図で使っています$`));
    assert.deepEqual(await page.evaluate(() => window.senki.names()), { senki: 'names', version: 1, owners: {} }, 'nothing taken');
    await choose('#123456');
    await page.click('dialog button[type=submit]');
    await page.waitForFunction(() => !document.querySelector('dialog'));
    assert.deepEqual((await page.evaluate(() => window.senki.names())).owners, { [owner]: { name: 'Southland', colour: '#123456' } });
    assert.equal(await page.$eval('#legend li:nth-child(2) .owner', (e) => e.textContent), `Southland (${owner})`);

    // The legend's own button asks too; Escape leaves the names as they were.
    await page.click('#legend li:nth-child(2) button.swatch');
    await page.waitForSelector('dialog[open]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('dialog'));

    // The name takes forty characters as the file counts them: forty emoji are eighty UTF-16 units.
    await page.click('#legend li:nth-child(2) button.swatch');
    await page.waitForSelector('dialog[open]');
    await page.$eval('dialog input[type=text]', (e) => e.select());
    for (let i = 0; i < 41; ++i)
        await page.keyboard.sendCharacter('😀');
    await page.click('dialog button[type=submit]');
    await page.waitForFunction(() => !document.querySelector('dialog'));
    assert.equal((await page.evaluate(() => window.senki.names())).owners[owner].name, '😀'.repeat(40));

    await page.evaluate((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'names.json'));
        for (const type of ['dragenter', 'dragover', 'drop'])
            document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, readFileSync(namesFile, 'utf8'));
    await page.waitForFunction(() => document.getElementById('notice').textContent === '名前ファイル「names.json」を読み込みました');
    assert.equal((await shown()).position, '記録 0（0〜5）', 'the save shown stays');
    assert.equal((await page.evaluate(() => window.senki.names())).owners['21'].colour, '#3a6ea5');
});

test('exports in the player\'s names: the PNG with its front lines, the GIF with the legend, the war page, as senki-export writes them', async () => {
    await openSave(longer, '（0〜8）'); // its names remembered
    await page.evaluate(() => window.senki.show(5));
    const png = scratch.file('named.png');
    writeFileSync(png, await exported({ format: 'png', frontLines: true }));
    const snapshot = scratch.file('named-snapshot.png');
    senkiExport('snapshot', longer, '--record', 5, '--front-lines', '--names', namesFile, '-o', snapshot);
    assert.ok(pictures(png, 560, 375)[0].equals(pictures(snapshot, 560, 375)[0]), 'the PNG, front lines and colours');

    // The map on screen with the 前線 toggle is the same picture.
    await page.click('#front-lines');
    const box = await (await page.$('#map')).boundingBox();
    const shot = scratch.file('named-shot.png');
    await page.screenshot({ path: shot, clip: { x: box.x, y: box.y, width: 560, height: 375 } });
    assert.ok(pictures(shot, 560, 375)[0].equals(pictures(snapshot, 560, 375)[0]), 'the map with 前線');
    await page.click('#front-lines');

    const frames = scratch.file('legend-frames');
    mkdirSync(frames);
    senkiExport('movie', longer, '--from', 2, '--to', 6, '--frames-per-record', 1, '--legend', '--front-lines',
        '--names', namesFile, '-o', `${frames}/%05d.png`);
    const gif = scratch.file('legend.gif');
    writeFileSync(gif, await exported({ format: 'gif', from: 2, to: 6, legend: true, frontLines: true }));
    const expected = pictures(`${frames}/%05d.png`, 688, 375);
    const made = pictures(gif, 688, 375);
    assert.equal(made.length, 5);
    made.forEach((picture, i) => assert.ok(picture.equals(expected[i]), `record ${2 + i}: the map, its front lines and the legend`));

    const warPage = scratch.file('named-page.html');
    senkiExport('html', longer, '--from', 1, '--to', 6, '--names', namesFile, '-o', warPage);
    assert.ok((await exported({ format: 'html', from: 1, to: 6 })).equals(readFileSync(warPage)), 'the war page with its names');

    const unavailable = await page.$$eval('#export-format option:disabled', (options) => options.map((o) => o.value));
    const movie = ['mp4', 'webm'].find((format) => !unavailable.includes(format));
    if (movie) {
        const reason = await page.evaluate((f) => window.senki.exportFile({ format: f, chapters: true }).then(() => '', (e) => e.message), movie);
        assert.match(reason, /チャプターを書き出せません/, 'chapters refused in words');
        const file = scratch.file(`legend.${movie}`);
        writeFileSync(file, await exported({ format: movie, from: 1, to: 3, framesPerRecord: 2, legend: true, captions: true }));
        assert.deepEqual([probe(file).width, probe(file).height], [688, 376], 'the legend beside the map');
    }
});

test('a names file dropped before any save names the powers of the save opened next', async () => {
    await page.goto('about:blank');
    await page.goto(pageUrl);
    await page.waitForSelector('body.ready');
    await page.evaluate((text) => {
        localStorage.clear();
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'names.json'));
        for (const type of ['dragenter', 'dragover', 'drop'])
            document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, readFileSync(namesFile, 'utf8'));
    await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('名前ファイル「names.json」を読み込みました'));
    await openSave(war, '（0〜5）');
    assert.equal((await page.evaluate(() => window.senki.names())).owners['21'].colour, '#3a6ea5');
});

test('the chronicle: window.senki.chronicle() as senki-export chronicle --json, the list, its keys', async () => {
    const long = makeSave(scratch.file('long.sav'), { records: 600, seed: 1 });
    // Tens of thousands of events: the list makes the items in view only, and the next war's list replaces it whole.
    const random = makeSave(scratch.file('random.sav'), { records: 3000, war: 'random' });
    const demo = makeSave(scratch.file('demo.sav'), { records: 144, seed: 1939, block544: 7, block720: 12 });
    for (const [save, range] of [[long, '（0〜599）'], [random, '（0〜2999）'], [demo, '（0〜143）']]) {
        await openSave(save, range);
        // Found on the exports' worker: the list is empty until the war's own events come.
        await page.waitForSelector('#chronicle li');
        await page.evaluate((book) => window.senki.names(book), namesBook);
        const expected = JSON.parse(senkiExport('chronicle', save, '--json', '--names', namesFile).toString());
        assert.ok(expected.length > 0);
        assert.deepEqual(await page.evaluate(() => window.senki.chronicle()), expected, save);
        const items = await page.$$eval('#chronicle li', (lis) => lis.map((li) => [li.textContent, li.getAttribute('aria-setsize')]));
        assert.ok(items.length > 0 && items.length <= 40, `${items.length} items made`);
        assert.deepEqual(items, expected.slice(0, items.length).map((e) => [e.text, String(expected.length)]), 'the list tells the same');
    }
    const events = await page.evaluate(() => window.senki.chronicle());
    await page.click('#chronicle li:nth-child(2) button');
    await page.waitForFunction((r) => document.getElementById('position').textContent.startsWith(`記録 ${r}（`), {}, events[1].from);
    assert.equal(await page.$eval('#chronicle li:nth-child(2) button', (b) => b.getAttribute('aria-current')), 'true');
    await page.evaluate(() => window.senki.show(0));
    assert.equal(await page.$$eval('#chronicle [aria-current]', (marked) => marked.length), 0, 'no event current once its record has gone');
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    const next = events.find((e) => e.from > 0);
    assert.equal((await shown()).position.split('（')[0], `記録 ${next.from}`, 'Ctrl+Shift+Right: the next event');
});

test('the war page opens straight on its war, and another save can still be opened in it', async () => {
    const warPage = scratch.file('war-page.html');
    senkiExport('html', war, '--from', 2, '--to', 5, '-o', warPage);
    // The address's record, a record past the page's (its last), none or a
    // bad one (its first): the caption as the title and the date shown.
    for (const [fragment, record] of [['', 2], ['#record=99', 5], ['#record=x', 2], ['#record=4', 4]]) {
        await page.goto('about:blank'); // each address loaded anew, not as a move within the page
        await page.goto(`file://${warPage}${fragment}`);
        await page.waitForSelector('body.ready');
        assert.deepEqual((await shown()).position, `記録 ${record}（2〜5）`, fragment);
        assert.equal(await page.title(), `トルメリア 戦記 ${recordDateText(record)}`, fragment);
        assert.equal(await page.$eval('#date', (e) => e.textContent), recordDateText(record), fragment);
    }
    await (await page.$('#file')).uploadFile(longer);
    await page.waitForFunction(() => document.getElementById('position').textContent.endsWith('（0〜8）'));

    // A war page with the player's names shows them.
    const namedPage = scratch.file('named-war-page.html');
    senkiExport('html', war, '--names', namesFile, '-o', namedPage);
    await page.goto(`file://${namedPage}`);
    await page.waitForSelector('body.ready');
    assert.equal((await page.evaluate(() => window.senki.names())).owners['21'].colour, '#3a6ea5');
    assert.match(await page.$eval('#legend .owner', (e) => e.textContent), /^Power \d+ of the Northern League \(\d+\)$/);
});

// The page anew, on `address`'s record, with `save` opened through the file
// input: as a save met for the first time, unless what the page remembers of
// the saves opened before is to be kept.
async function openAnew(save, address = '', { remembering = false } = {}) {
    await page.goto('about:blank');
    await page.goto(`${pageUrl}${address}`);
    await page.waitForSelector('body.ready');
    if (!remembering)
        await page.evaluate(() => localStorage.clear());
    await (await page.$('#file')).uploadFile(save);
    await page.waitForFunction(() => document.getElementById('position').textContent !== '');
}

const position = () => page.$eval('#position', (e) => e.textContent);

test('go to a date: Ctrl+G brings the field with the date shown, takes every form the window takes, and answers a text that names no record', async () => {
    await openAnew(longer);
    await page.evaluate(() => window.senki.show(2));
    const ctrlG = async () => {
        await page.keyboard.down('Control');
        await page.keyboard.press('g');
        await page.keyboard.up('Control');
    };
    await ctrlG();
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.value]),
        ['goto-record', recordDateText(2)]);
    for (const [text, record] of [['1939/11/下旬', 4], ['1939/12', 5], ['１９４０年１月下旬', 8], ['3', 3], ['1939-10-20', 2]]) {
        await ctrlG();
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
        assert.ok((await position()).startsWith(`記録 ${record}（`), text);
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'goto-record', `${text}: the keys are the war's again`);
    }
    await ctrlG();
    await page.keyboard.type('1941/02/30');
    await page.keyboard.press('Enter');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('goto-record').getAttribute('aria-invalid')]),
        ['goto-record', 'true'], 'the text stays to be mended');
    assert.match((await shown()).notice, /^「1941\/02\/30」は日付でも記録の番号でもありません（記録は 1939\/09\/下旬 から 1940\/01\/下旬 まで、0〜8）$/);
    await page.keyboard.press('Escape');
    await page.keyboard.press('ArrowRight');
    assert.ok((await position()).startsWith('記録 3（'), 'Escape leaves the field, and the keys move the war');
});

test('the address\'s record is the one a save opened after the page starts at; one that names no record is named', async () => {
    await openAnew(longer, '#record=1939/11/%E4%B8%8B%E6%97%AC');
    assert.equal(await position(), '記録 4（0〜8）');
    await page.waitForFunction(() => location.hash === '#record=4');
    await openAnew(longer, '#record=abc');
    assert.equal(await position(), '記録 0（0〜8）');
    assert.match((await shown()).notice, /アドレスの記録: 「abc」は日付でも記録の番号でもありません/);
});

test('a save opened again finds its zoom, speed and export choices, and its last record offered as 「前回の続き」', async () => {
    await openAnew(longer);
    await page.evaluate(() => window.senki.show(6));
    await page.click('button[data-zoom="2"]');
    await page.select('#speed', '2');
    await page.select('#export-format', 'gif');
    await page.$eval('#export-title', (e) => {
        e.value = 'memo';
        e.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await new Promise((resolve) => { setTimeout(resolve, 700); }); // kept once the player pauses
    await openAnew(longer, '', { remembering: true });
    const restored = await page.evaluate(() => ({
        zoom: document.querySelector('button[data-zoom="2"]').getAttribute('aria-pressed'),
        speed: document.getElementById('speed').value,
        format: document.getElementById('export-format').value,
        title: document.getElementById('export-title').value,
        offer: document.querySelector('#notice button')?.textContent,
    }));
    assert.deepEqual(restored, { zoom: 'true', speed: '2', format: 'gif', title: 'memo', offer: `前回の続き（${recordDateText(6)}）` });
    assert.equal(await position(), '記録 0（0〜8）', 'the first record until the player asks');
    await new Promise((resolve) => { setTimeout(resolve, 700); });
    await openAnew(longer, '', { remembering: true });
    assert.equal(await page.$eval('#notice button', (b) => b.textContent), `前回の続き（${recordDateText(6)}）`,
        'offered again while the player has shown no other record');
    await page.click('#notice button');
    assert.equal(await position(), '記録 6（0〜8）');
    await page.click('button[data-zoom="1"]');
});

test('the map fits its frame on a phone and at 300 % zoom, is dragged and wheeled at ×3, and 画面に合わせる fills the frame', async () => {
    const map = () => page.evaluate(() => {
        const canvas = document.getElementById('map').getBoundingClientRect();
        const frame = document.getElementById('map-frame');
        return { width: canvas.width, height: canvas.height, frameWidth: frame.clientWidth, frameHeight: frame.clientHeight,
            scrollLeft: frame.scrollLeft, pageFits: document.documentElement.scrollWidth <= innerWidth };
    });
    await page.click('button[data-zoom="fit"]');
    for (const [width, height] of [[400, 800], [455, 256]]) { // a phone; 1366 × 768 at 300 %
        await page.setViewport({ width, height });
        await page.waitForFunction(() => {
            const canvas = document.getElementById('map').getBoundingClientRect();
            const frame = document.getElementById('map-frame');
            return canvas.width <= frame.clientWidth && canvas.height <= frame.clientHeight;
        }, { timeout: 3000 }).catch(() => {});
        const shownMap = await map();
        assert.ok(shownMap.width <= shownMap.frameWidth && shownMap.height <= shownMap.frameHeight,
            `${width}×${height}: the whole map (${JSON.stringify(shownMap)})`);
        assert.ok(shownMap.pageFits, `${width}×${height}: nothing wider than the page`);
        assert.ok(shownMap.height >= 0.7 * height || shownMap.width >= 0.9 * (width - 20), `${width}×${height}: not a strip`);
    }
    await page.setViewport({ width: 1280, height: 900 });
    await page.click('button[data-zoom="3"]');
    const box = await (await page.$('#map-frame')).boundingBox();
    const before = (await map()).scrollLeft;
    await page.mouse.move(box.x + 300, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 150, { steps: 4 });
    await page.mouse.up();
    assert.ok(Math.abs((await map()).scrollLeft - before - 100) <= 2, 'dragged 100 pixels to the left');
    await page.mouse.wheel({ deltaY: 300 });
    await page.waitForFunction(() => document.getElementById('map').getBoundingClientRect().width < 1680);
    assert.equal(await page.$eval('button[data-zoom="3"]', (b) => b.getAttribute('aria-pressed')), 'false', 'the wheel zoomed out');
    await page.click('button[data-zoom="1"]');
});

test('Space presses a focused button, a click on the strip or the chart goes to its record, two files dropped open the first and say so, another save read again is opened as itself', async () => {
    await openAnew(longer);
    await page.focus('button[data-zoom="2"]');
    await page.keyboard.press(' ');
    assert.deepEqual(await page.evaluate(() => [document.querySelector('button[data-zoom="2"]').getAttribute('aria-pressed'),
        document.getElementById('play').textContent]), ['true', '再生']);
    await page.click('button[data-zoom="1"]');
    for (const id of ['strip', 'chart']) {
        const target = await page.$(id === 'chart' ? '#chart svg' : '#strip');
        await target.scrollIntoView();
        const box = await target.boundingBox();
        await page.mouse.click(box.x + box.width - 4, box.y + box.height / 2);
        assert.equal(await position(), '記録 8（0〜8）', `${id}: its right end`);
        await page.evaluate(() => window.senki.show(4));
    }
    const bytes = { longer: readFileSync(longer).toString('base64'), war: readFileSync(war).toString('base64') };
    await page.evaluate((bytes) => {
        const transfer = new DataTransfer();
        for (const name of ['war', 'longer'])
            transfer.items.add(new File([Uint8Array.from(atob(bytes[name]), (c) => c.charCodeAt(0))], `${name}.sav`));
        for (const type of ['dragenter', 'dragover', 'drop'])
            document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => document.getElementById('title').textContent === 'war.sav');
    assert.match((await shown()).notice, /「war\.sav」を開き、ほかの 1 個は開いていません/);
    await page.click('#reload');
    await (await page.$('#file')).uploadFile(longer);
    await page.waitForFunction(() => document.getElementById('title').textContent === 'longer.sav');
    assert.match((await shown()).notice, /「longer\.sav」は「war\.sav」とは別のセーブのため、新しく開きました/);
});

test('before an export starts the panel tells its frame, length and estimated size, a title too long for the frame, and why it makes no chapters', async () => {
    const demo = makeSave(scratch.file('demo.sav'), { records: 144, seed: 1939, block544: 7, block720: 12 });
    await openAnew(demo);
    await page.select('#export-format', 'gif');
    const estimate = () => page.$eval('#export-estimate', (e) => e.textContent);
    assert.match(await estimate(), /^記録 0〜143（144 件）\n560 × 375, 72\.0 秒、約 \d+ KB$/);
    // The window's model, within 30 % of the file made, for the demo's GIF at ×1 and ×3 and its MP4
    // and WebM at ×2, whether this browser's encoder takes a quantizer or codes at a rate, with the
    // share of the program's size that this browser's encoders make (known once a movie is made).
    const unavailable = await page.$$eval('#export-format option:disabled', (options) => options.map((o) => o.value));
    const sized = [['gif', 1], ['gif', 3], ['mp4', 2], ['webm', 2]].filter(([format]) => !unavailable.includes(format));
    for (const [format, scale] of sized) {
        const { bytes, made } = await page.evaluate(async (format, scale) => {
            const made = (await window.senki.exportFile({ format, scale })).size;
            return { bytes: window.senki.estimate({ format, scale }).bytes, made };
        }, format, scale);
        assert.ok(Math.abs(bytes - made) <= 0.3 * made, `${format} ×${scale}: estimated ${bytes} bytes, made ${made}`);
    }
    await page.type('#export-title', 'The Long and Bloody War of the Northern Provinces, 1939 to 1945, as Told by Its Last Save, '.repeat(2));
    assert.match(await page.$eval('#export-title-note', (e) => (e.hidden ? '' : e.textContent)), /^題名が長いため、絵の右端で約 \d+ ピクセル切れます$/);
    await page.$eval('#export-title', (e) => { e.value = ''; });

    // The legend widens the movie's frame; chapters cannot be chosen, and say why where a movie is chosen.
    await page.click('#export-legend');
    assert.match(await estimate(), /^記録 0〜143（144 件）\n688 × 375, /);
    await page.click('#export-legend');
    const chapters = () => page.evaluate(() => [document.getElementById('export-chapters').disabled,
        document.getElementById('export-chapters-note').hidden ? '' : document.getElementById('export-chapters-note').textContent]);
    assert.deepEqual(await chapters(), [true, ''], 'no chapters for a GIF');
    await page.select('#export-format', 'webm');
    const [disabled, reason] = await chapters();
    assert.ok(disabled && /チャプターを書き出せません.*senki-export movie --chapters/.test(reason), reason);
    await page.select('#export-format', 'gif');

    // A WebM to fit a size fits it (Firefox's H.264 encoder makes no movie this small).
    if (!unavailable.includes('webm')) {
        await openAnew(longer);
        const movie = scratch.file('fitted.webm');
        writeFileSync(movie, await exported({ format: 'webm', scale: 2, maxBytes: 60_000 }));
        assert.ok(readFileSync(movie).length <= 60_000, `${readFileSync(movie).length} bytes`);
        assert.equal(Number(probe(movie).nb_read_frames), 9 * 15);
    }
});

test('no request of any kind, and nothing against the page\'s policy', async () => {
    assert.deepEqual(requests, []);
    assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
});
