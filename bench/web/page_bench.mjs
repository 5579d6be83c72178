// The page's speed figures in headless Chromium and Firefox ESR, beside
// senki-export's for the same work where a figure is a ratio to it:
//   node bench/web/page_bench.mjs      (after the build; SENKI_BUILD_DIR for another build)
// For each browser: opening a 1,000-record save and moving a record, then
// the GIF, MP4 and WebM of the demo save (senki-makesave --records 144
// --block544 7 --block720 12 --seed 1939) at ×1 and ×3, each the median of
// three runs (one when a run takes more than ten seconds) against the
// same of `senki-export movie … --scale N`, with the sizes
// against senki-export's and against the estimate the export panel shows
// (--estimates adds the 600-record war, senki-makesave --records 600 --seed
// 3, at ×1 and ×3). --browser NAME runs one browser only.
// With --long-movie, the time and the peak memory of a 600-record MP4 at ×3
// in Chromium and in Firefox (every process of the browser, sampled each
// second) against senki-export's (several minutes); with --long-gif, the
// time of the GIF of a 600-record war (senki-makesave --records 600 --seed
// 3) at ×1 and ×3 in Chromium and in Firefox, made in the page's exports'
// worker with the save open, against `senki-export movie … -o war.gif
// --scale N` (the whole command: starting, reading the save, the GIF) and
// against the same GIF made in senki-bench's process with the save read;
// --gif-war KIND makes that war of another kind (random: every province
// changing hands at each record, the changes spread over the whole map),
// which senki-bench's process does not make.
// With --names, the page's main thread taking the names files of
// senki-bench's bmReadNamesFile through window.senki.names as Blobs (each
// at the size limit: its bytes fetched, then read or refused; limit 200 ms).
// With --long-chronicle, the longest the page's thread is held (the largest
// gap between beats of a 20 ms timer) while a 10,000-record war of random
// owners (senki-makesave --records 10000 --war random) opens and its
// chronicle is listed, limit 3 s.
// Prints the figures; it passes or fails nothing.

import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';

import { launch } from '../../tests/web/support/browser.mjs';
import { buildDir, makeSave, pageFile, run, scratchFolder, senkiExport } from '../../tests/web/support/programs.mjs';

const scratch = scratchFolder();
const option = (name) => {
    const at = process.argv.indexOf(name);
    return at >= 0 ? process.argv[at + 1] : undefined;
};
const browsers = option('--browser') ? [option('--browser')] : ['chromium', 'firefox'];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page in `browser`, ready for a save.
async function newPage(browser) {
    const page = await browser.newPage();
    await page.goto(`file://${pageFile}`);
    await page.waitForSelector('body.ready');
    return page;
}

// The names files of senki-bench's bmReadNamesFile (bench/names_bench.cpp), by its shapes.
function namesBenchFiles() {
    const limit = 1_000_000;
    const head = '{"senki": "names", "version": 1, "owners": {';
    const filled = (start, unit, separator, tail) => {
        const count = Math.floor((limit - start.length - tail.length + separator.length) / (unit.length + separator.length));
        return start + Array(count).fill(unit).join(separator) + tail;
    };
    const keys = Array.from({ length: 41_664 }, (_, code) => `\n"${code}": {"name": "N"}`);
    return {
        '41,664 owner keys': `${head}${keys.join(',')}}}`,
        'one key again and again': filled(`${head}"3": {`, '"name": 1', ',\n', '}}}'),
        'a list of numbers': filled(`${head}"3": [`, '1', ',', ']}}'),
        'a list of empty objects': filled(`${head}"3": [`, '{}', ',', ']}}'),
        'a name of escapes': filled(`${head}"3": {"name": "`, '\\n', '', '"}}}'),
    };
}

async function namesFiles() {
    for (const name of browsers) {
        const browser = await launch(name, { protocolTimeout: 0 });
        try {
            const page = await newPage(browser);
            for (const [shape, text] of Object.entries(namesBenchFiles())) {
                const ms = await page.evaluate(async (text) => {
                    const file = new Blob([text]);
                    const times = [];
                    for (let i = 0; i < 3; ++i) {
                        const start = performance.now();
                        await window.senki.names(file).catch(() => null);
                        times.push(performance.now() - start);
                    }
                    return times.sort((a, b) => a - b)[1];
                }, text);
                console.log(`${name}: names file of ${shape} (${text.length} bytes) read or refused in ${ms.toFixed(1)} ms (limit 200 ms)`);
            }
        } finally {
            await browser.close();
        }
    }
}

// Opens the save `file` in `page`, as a dropped file of its name.
async function openIn(page, file) {
    await page.evaluate(async (base64, name) => {
        await window.senki.open(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }, readFileSync(file).toString('base64'), path.basename(file));
}

if (process.argv.includes('--long-movie')) {
    await longMovie();
    scratch.remove();
    process.exit(0);
}
if (process.argv.includes('--names')) {
    await namesFiles();
    scratch.remove();
    process.exit(0);
}
if (process.argv.includes('--long-chronicle')) {
    await longChronicle();
    scratch.remove();
    process.exit(0);
}
if (process.argv.includes('--long-gif')) {
    await longGif();
    scratch.remove();
    process.exit(0);
}
const longWar = makeSave(scratch.file('long.sav'), { records: 1000, seed: 2 });
const demo = scratch.file('demo.sav');
run(path.join(buildDir, 'tools/savegen/senki-makesave'),
    ['--records', '144', '--block544', '7', '--block720', '12', '--seed', '1939', demo]);
const wars = [{ name: 'demo', file: demo }];
if (process.argv.includes('--estimates')) {
    const war600 = scratch.file('war600.sav');
    run(path.join(buildDir, 'tools/savegen/senki-makesave'), ['--records', '600', '--seed', '3', war600]);
    wars.push({ name: '600-record war', file: war600 });
}
const openOnly = process.argv.includes('--open');
const kMovies = [['gif', 1], ['gif', 3], ['mp4', 1], ['mp4', 3], ['webm', 1], ['webm', 3]];

// senki-export's time and size for each movie of each war.
const program = {};
for (const war of openOnly ? [] : wars)
    for (const [format, scale] of kMovies) {
        const out = scratch.file(`program.${format}`);
        const times = [];
        for (let i = 0; i < 3 && !(times[0] > 10000); ++i) {
            const start = performance.now();
            senkiExport('movie', war.file, '--scale', scale, '-o', out);
            times.push(performance.now() - start);
        }
        program[`${war.name} ${format} ${scale}`] = { ms: median(times), bytes: statSync(out).size };
    }

for (const name of browsers) {
    const browser = await launch(name, { protocolTimeout: 0 });
    try {
        const page = await newPage(browser);
        const figures = await page.evaluate(async (base64) => {
            const file = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'long.sav');
            const opens = [];
            for (let i = 0; i < 7; ++i) {
                const start = performance.now();
                await window.senki.open(file);
                await new Promise(requestAnimationFrame);
                opens.push(performance.now() - start);
            }
            const start = performance.now();
            for (let r = 1; r <= 500; ++r)
                window.senki.show(r);
            const step = (performance.now() - start) / 500;
            return { open: opens.sort((a, b) => a - b)[3], step };
        }, readFileSync(longWar).toString('base64'));
        console.log(`${name}: open and show a 1,000-record save ${figures.open.toFixed(1)} ms (limit 150 ms), ` +
            `move one record at ×1 ${figures.step.toFixed(2)} ms (limit 2 ms)`);
        if (openOnly)
            continue;
        for (const war of wars) {
            await openIn(page, war.file);
            for (const [format, scale] of kMovies) {
                const runs = [];
                for (let i = 0; i < 3; ++i) {
                    runs.push(await page.evaluate(async (format, scale) => {
                        const start = performance.now();
                        const blob = await window.senki.exportFile({ format, scale });
                        return { ms: performance.now() - start, bytes: blob.size,
                            estimate: window.senki.estimate?.({ format, scale }).bytes ?? NaN };
                    }, format, scale));
                    if (runs[0].ms > 10000)
                        break;
                }
                const ms = median(runs.map((r) => r.ms));
                const { bytes, estimate } = runs[0];
                const theirs = program[`${war.name} ${format} ${scale}`];
                console.log(`${name}, ${war.name}, ${format.toUpperCase()} ×${scale}: page ${(ms / 1000).toFixed(2)} s, ` +
                    `senki-export ${(theirs.ms / 1000).toFixed(2)} s, ratio ${(ms / theirs.ms).toFixed(2)}; ` +
                    `${bytes} bytes, ${(bytes / theirs.bytes).toFixed(2)} of senki-export's; ` +
                    `estimate ${estimate}, ${(((estimate - bytes) / bytes) * 100).toFixed(0)} %`);
            }
        }
        // The PNG of one record against senki-export snapshot's of the same pixels.
        await openIn(page, demo);
        const bytes = await page.evaluate(async () => (await window.senki.exportFile({ format: 'png', from: 60 })).size);
        const out = scratch.file('snapshot.png');
        senkiExport('snapshot', demo, '--record', 60, '-o', out);
        console.log(`${name}, PNG of record 60: ${bytes} bytes against senki-export's ${statSync(out).size}, ` +
            `ratio ${(bytes / statSync(out).size).toFixed(2)}`);
    } finally {
        await browser.close();
    }
}

const warPage = scratch.file('war.html');
senkiExport('html', longWar, '-o', warPage);
console.log(`senki.html: ${(statSync(pageFile).size / 1024).toFixed(0)} KB (limit 768 KB)`);
console.log(`war page of a 1,000-record war: ${(statSync(warPage).size / 1024).toFixed(0)} KB (limit 512 KB)`);
scratch.remove();

async function longChronicle() {
    const war = makeSave(scratch.file('random.sav'), { records: 10000, war: 'random' });
    for (const name of browsers) {
        const browser = await launch(name, { protocolTimeout: 0 });
        try {
            const page = await newPage(browser);
            const figures = await page.evaluate(async (base64) => {
                const file = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'random.sav');
                let last = performance.now(), held = 0;
                const beat = setInterval(() => {
                    const now = performance.now();
                    held = Math.max(held, now - last);
                    last = now;
                }, 20);
                const start = performance.now();
                await window.senki.open(file);
                await new Promise(requestAnimationFrame);
                const took = performance.now() - start;
                await new Promise((resolve) => setTimeout(resolve, 100));
                clearInterval(beat);
                return { took, held, events: window.senki.chronicle().length,
                    items: document.querySelectorAll('#chronicle li').length };
            }, readFileSync(war).toString('base64'));
            console.log(`${name}: a 10,000-record war of random owners opened with its ${figures.events} events in ` +
                `${(figures.took / 1000).toFixed(2)} s, the page's thread held at most ${(figures.held / 1000).toFixed(2)} s ` +
                `(limit 3 s), ${figures.items} items made`);
        } finally {
            await browser.close();
        }
    }
}

// The resident memory of process `root` and every process under it, in bytes.
function treeMemory(root) {
    const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=']).toString().trim().split('\n')
        .map((line) => line.trim().split(/\s+/).map(Number));
    let bytes = 0;
    for (let pids = [root]; pids.length > 0; pids = rows.filter(([, parent]) => pids.includes(parent)).map(([pid]) => pid))
        bytes += rows.filter(([pid]) => pids.includes(pid)).reduce((sum, [, , kb]) => sum + kb * 1024, 0);
    return bytes;
}

async function longMovie() {
    const war = scratch.file('war600.sav');
    run(path.join(buildDir, 'tools/savegen/senki-makesave'), ['--records', '600', war]);
    const megabytes = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;
    for (const name of ['chromium', 'firefox']) {
        const browser = await launch(name, { protocolTimeout: 0 }); // a movie of minutes
        try {
            const page = await newPage(browser);
            await openIn(page, war);
            const root = browser.process().pid;
            const before = treeMemory(root);
            let peak = before;
            const sampler = setInterval(() => { peak = Math.max(peak, treeMemory(root)); }, 1000);
            const start = performance.now();
            const bytes = await page.evaluate(async () => (await window.senki.exportFile({ format: 'mp4', scale: 3 })).size);
            const seconds = (performance.now() - start) / 1000;
            clearInterval(sampler);
            console.log(`600-record MP4 at ×3 in ${name}: ${seconds.toFixed(0)} s, the browser's memory ${megabytes(before)} ` +
                `before and ${megabytes(peak)} at most; ${megabytes(bytes)}`);
        } finally {
            await browser.close();
        }
    }
    const out = scratch.file('war600.mp4');
    const timed = spawnSync('/usr/bin/time', ['-v', path.join(buildDir, 'cli/senki-export'), 'movie', war, '--scale', '3',
        '-o', out], { encoding: 'utf8' });
    const figure = (label) => timed.stderr.match(new RegExp(`${label}: (.+)`))?.[1];
    console.log(`600-record MP4 at ×3 by senki-export: ${figure('Elapsed \\(wall clock\\) time \\(h:mm:ss or m:ss\\)')}, ` +
        `${megabytes(Number(figure('Maximum resident set size \\(kbytes\\)')) * 1024)} at most; ${megabytes(statSync(out).size)}`);
}

// The median of three GIFs of a 600-record war at each scale, in each
// browser and by senki-export.
async function longGif() {
    const kind = option('--gif-war') ?? 'plausible';
    const war = scratch.file('war600.sav');
    run(path.join(buildDir, 'tools/savegen/senki-makesave'), ['--records', '600', '--seed', '3', '--war', kind, war]);
    const scales = [1, 3];
    const program = {};
    for (const scale of scales) {
        const out = scratch.file(`war600-${scale}.gif`);
        const times = [0, 1, 2].map(() => {
            const start = performance.now();
            senkiExport('movie', war, '-o', out, '--scale', scale);
            return performance.now() - start;
        });
        program[scale] = { ms: median(times), bytes: statSync(out).size };
    }
    if (kind === 'plausible') {
        const benchmark = JSON.parse(execFileSync(path.join(buildDir, 'bench/senki-bench'),
            ['--benchmark_filter=bmGifOfASixHundredRecordWar', '--benchmark_format=json'], { encoding: 'utf8' }));
        for (const scale of scales)
            program[scale].inProcessMs = benchmark.benchmarks.find((b) => b.name.includes(`/${scale}/`)).real_time;
    }
    for (const name of ['chromium', 'firefox']) {
        const browser = await launch(name, { protocolTimeout: 0 });
        try {
            const page = await newPage(browser);
            await openIn(page, war);
            for (const scale of scales) {
                const runs = [];
                for (let i = 0; i < 3; ++i)
                    runs.push(await page.evaluate(async (scale) => {
                        const start = performance.now();
                        const blob = await window.senki.exportFile({ format: 'gif', scale });
                        return { ms: performance.now() - start, bytes: blob.size };
                    }, scale));
                const pageMs = median(runs.map((r) => r.ms));
                const { ms, inProcessMs, bytes } = program[scale];
                const inProcess = inProcessMs === undefined ? ''
                    : `, in senki-bench's process ${inProcessMs.toFixed(0)} ms (ratio ${(pageMs / inProcessMs).toFixed(2)})`;
                console.log(`600-record ${kind} GIF at ×${scale} in ${name}: ${pageMs.toFixed(0)} ms, senki-export ` +
                    `${ms.toFixed(0)} ms (ratio ${(pageMs / ms).toFixed(2)})${inProcess}; ` +
                    `${runs[0].bytes} against ${bytes} bytes`);
            }
        } finally {
            await browser.close();
        }
    }
}
