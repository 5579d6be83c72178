// The programs of the build that the page is checked against: saves made by
// senki-makesave, what senki-export writes, and FFmpeg's view of a picture
// or a movie.

import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const buildDir = process.env.SENKI_BUILD_DIR ?? path.resolve(new URL('../../../build', import.meta.url).pathname);
export const pageFile = path.join(buildDir, 'web/senki.html');

export function run(program, args) {
    return execFileSync(program, args, { stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 30 });
}

// A folder of its own; remove() takes it away with what it holds.
export function scratchFolder() {
    const folder = mkdtempSync(path.join(tmpdir(), 'senki-web-'));
    return { folder, file: (name) => path.join(folder, name), remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Writes a save of the synthetic war `seed` with `records` records to `file`.
export function makeSave(file, { records, seed = 1, trailing = 0, block544 = 2, block720 = 1, war = 'plausible' }) {
    run(path.join(buildDir, 'tools/savegen/senki-makesave'), [
        '--records', String(records), '--seed', String(seed), '--trailing', String(trailing),
        '--block544', String(block544), '--block720', String(block720), '--war', war, file,
    ]);
    return file;
}

export function senkiExport(...args) {
    return run(path.join(buildDir, 'cli/senki-export'), args.map(String));
}

// Every picture of a PNG, a GIF or a numbered PNG sequence as rows of RGB
// bytes, one Buffer a picture (a GIF's pictures as a player shows them).
export function pictures(file, width, height) {
    const raw = run('ffmpeg', ['-v', 'error', '-i', file, '-fps_mode', 'passthrough', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-']);
    const size = width * height * 3;
    return Array.from({ length: raw.length / size }, (_, i) => raw.subarray(i * size, (i + 1) * size));
}

// What ffprobe reads from a movie's video stream: its codec, size, frames,
// level and what it declares of its colours.
export function probe(file) {
    const out = run('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0', '-show_entries',
        'stream=codec_name,pix_fmt,width,height,nb_read_frames,level,color_range,color_space,color_transfer,color_primaries',
        '-of', 'json', file]);
    return JSON.parse(out.toString()).streams[0];
}

// What FFmpeg complains of while it decodes every frame of a movie; '' for nothing.
export function decodingComplaints(file) {
    return spawnSync('ffmpeg', ['-v', 'error', '-i', file, '-f', 'null', '-'], { encoding: 'utf8' }).stderr.trim();
}

// Whether an MP4 file has its index before its media data.
export function startsFast(file) {
    const bytes = readFileSync(file);
    return bytes.indexOf('moov') >= 0 && bytes.indexOf('moov') < bytes.indexOf('mdat');
}
