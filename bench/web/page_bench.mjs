// The page's speed figures in headless Chromium, beside senki-export's for
// the same work where a figure is a ratio to it:
//   node bench/web/page_bench.mjs      (after scripts/build; SENKI_BUILD_DIR for another build)
// Prints the figures; it passes or fails nothing.

import { readFileSync, statSync } from 'node:fs';

import { launch } from '../../tests/web/support/browser.mjs';
import { makeSave, pageFile, scratchFolder, senkiExport } from '../../tests/web/support/programs.mjs';

const scratch = scratchFolder();
const longWar = makeSave(scratch.file('long.sav'), { records: 1000, seed: 2 });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timed(work) {
    const start = performance.now();
    work();
    return performance.now() - start;
}

const browser = await launch('chromium');
try {
    const page = await browser.newPage();
    await page.goto(`file://${pageFile}`);
    await page.waitForSelector('body.ready');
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
    console.log(`open and show a 1,000-record save: ${figures.open.toFixed(1)} ms (limit 150 ms)`);
    console.log(`move one record at ×1:             ${figures.step.toFixed(2)} ms (limit 2 ms)`);

    for (const [format, options] of [['gif', []], ['mp4', []]]) {
        const inPage = [];
        let pageBytes = 0;
        for (let i = 0; i < 3; ++i) {
            const result = await page.evaluate(async (format) => {
                const start = performance.now();
                const blob = await window.senki.exportFile({ format, from: 0, to: 255 });
                return { ms: performance.now() - start, bytes: blob.size };
            }, format);
            inPage.push(result.ms);
            pageBytes = result.bytes;
        }
        const out = scratch.file(`war.${format}`);
        const program = median([0, 1, 2].map(() => timed(() => senkiExport('movie', longWar, '--from', 0, '--to', 255, ...options, '-o', out))));
        const programBytes = statSync(out).size;
        const pageMs = median(inPage);
        console.log(`256-record ${format.toUpperCase()}: page ${pageMs.toFixed(0)} ms, senki-export ${program.toFixed(0)} ms, ` +
            `ratio ${(pageMs / program).toFixed(2)} (limit 2); size ${pageBytes} against ${programBytes} bytes, ` +
            `ratio ${(pageBytes / programBytes).toFixed(3)}${format === 'gif' ? ' (limit 1.05)' : ''}`);
    }
} finally {
    await browser.close();
}

const warPage = scratch.file('war.html');
senkiExport('html', longWar, '-o', warPage);
console.log(`senki.html: ${(statSync(pageFile).size / 1024).toFixed(0)} KB (limit 512 KB)`);
console.log(`war page of a 1,000-record war: ${(statSync(warPage).size / 1024).toFixed(0)} KB (limit 512 KB)`);
scratch.remove();
