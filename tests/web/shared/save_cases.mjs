// The table of save_cases.json, read by the program's loader (loader_view)
// and by the page's reader through the core: the same war, or the same
// refusal.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { closeSync, existsSync, openAsBlob, openSync, readdirSync, readFileSync, writeSync, ftruncateSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';

import { historyFacts } from '../../../web/src/facts.mjs';
import { readSave } from '../../../web/src/save_reader.mjs';
import { buildDir, makeSave, run, scratchFolder } from '../support/programs.mjs';

const sourceDir = path.resolve(new URL('../../..', import.meta.url).pathname);
const { kRecordSize } = historyFacts;
const table = JSON.parse(readFileSync(new URL('save_cases.json', import.meta.url)));
const scratch = scratchFolder();
after(() => scratch.remove());

// A save of zeros with its counts, patterned records and trailing bytes.
function writeFile(file, { length, block544 = 0, block720 = 0, records = 0, trailing = 0 }) {
    const head = Buffer.alloc(384);
    head.writeInt32LE(block720, 376);
    head.writeInt32LE(block544, 380);
    const offset = 746824 + 544 * Math.max(block544, 0) + 720 * Math.max(block720, 0);
    const fd = openSync(file, 'w');
    writeSync(fd, head.subarray(0, Math.min(384, length ?? 384)), 0);
    const shown = Math.min(records, 64); // enough to tell records apart; the rest stay zeros
    const pattern = Buffer.alloc(shown * kRecordSize, 0);
    for (let i = 0; i < pattern.length; ++i)
        pattern[i] = (i * 31 + 7) % 251;
    if (pattern.length > 0)
        writeSync(fd, pattern, 0, pattern.length, offset);
    ftruncateSync(fd, length ?? offset + records * kRecordSize + trailing);
    closeSync(fd);
    return file;
}

function filesOf(entry, name) {
    if (entry.makesave)
        return [makeSave(scratch.file(`${name}.sav`), entry.makesave)];
    if (entry.file)
        return [writeFile(scratch.file(`${name}.sav`), entry.file)];
    return entry.folders
        .map((folder) => (folder.startsWith('SOURCE:') ? path.join(sourceDir, folder.slice(7)) : path.join(buildDir, folder)))
        .filter(existsSync)
        .flatMap((folder) => readdirSync(folder).filter((f) => f !== 'README.md').map((f) => path.join(folder, f)));
}

async function pageView(file) {
    try {
        const { layout, war } = await readSave(await openAsBlob(file));
        const digest = createHash('sha256').update(war.owners);
        for (const series of war.values)
            digest.update(new Uint8Array(series.buffer, series.byteOffset, series.byteLength));
        return {
            historyOffset: layout.historyOffset,
            records: war.count,
            trailingBytes: war.trailingBytes,
            digest: digest.digest('hex'),
        };
    } catch (error) {
        return { refused: error.kind ?? error.message };
    }
}

table.cases.forEach((entry, i) => {
    test(entry.name, async () => {
        const files = filesOf(entry, `case-${i}`);
        assert.ok(files.length > 0, 'the case has files');
        const program = run(process.env.SENKI_LOADER_VIEW, files).toString().trim().split('\n').map((line) => JSON.parse(line));
        for (const [k, file] of files.entries())
            assert.deepEqual(await pageView(file), program[k], path.basename(file));
    });
});
