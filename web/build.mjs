// Bundles the browser page into one self-contained file:
//   node build.mjs OUT_DIR
// OUT_DIR holds assets.json (from senki-webassets) and the core's module,
// senki_core.wasm (from core/); senki.html is written there, and its script
// and style on their own for the war page's builder.

import { createHash } from 'node:crypto';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

import * as esbuild from 'esbuild';

import { startCoreNow } from './src/core.mjs';
import { pageHtml, pagePolicy } from './src/page_file.mjs';

// The licence of what the bundle carries: mediabunny's source is the npm
// package of that name (MPL-2.0).
const kBanner = '/* Senki\'s page. Includes mediabunny 1.x (MPL-2.0; source: the npm package "mediabunny") */';

const outDir = process.argv[2];
if (!outDir) {
    console.error('usage: node build.mjs OUT_DIR');
    process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const coreFile = path.resolve(outDir, 'senki_core.wasm');
// The page's caption and date are the core's too.
startCoreNow(await readFile(coreFile));

// `import assets from 'senki:assets'` gives what senki-webassets wrote.
const assetsPlugin = {
    name: 'senki-assets',
    setup(build) {
        build.onResolve({ filter: /^senki:assets$/ }, () => ({ path: path.resolve(outDir, 'assets.json') }));
        // The page compiles the core from these bytes, carried in its script as base64.
        build.onResolve({ filter: /^senki:core$/ }, () => ({ path: coreFile }));
    },
};

const kBundling = { bundle: true, minify: true, charset: 'utf8', target: ['chrome110', 'firefox115'], legalComments: 'none', write: false };

// `import workerSource from 'senki:export-worker'` gives the exports' worker
// as a script of its own, which the page starts from a blob: address.
const workerPlugin = {
    name: 'senki-export-worker',
    setup(build) {
        build.onResolve({ filter: /^senki:export-worker$/ }, () => ({ path: 'export-worker', namespace: 'senki' }));
        build.onLoad({ filter: /^export-worker$/, namespace: 'senki' }, async () => {
            const worker = await esbuild.build({
                ...kBundling, entryPoints: [path.join(here, 'src/exports/worker.mjs')], format: 'iife', metafile: true,
            });
            return {
                contents: worker.outputFiles[0].text,
                loader: 'text',
                watchFiles: Object.keys(worker.metafile.inputs).map((input) => path.resolve(here, input)),
            };
        });
    },
};

const bundle = await esbuild.build({
    ...kBundling,
    entryPoints: [path.join(here, 'src/page/main.mjs')],
    format: 'esm',
    loader: { '.html': 'text', '.wasm': 'binary' },
    banner: { js: kBanner },
    plugins: [assetsPlugin, workerPlugin],
});
const script = bundle.outputFiles[0].text.trimEnd();
const style = (await esbuild.transform(await readFile(path.join(here, 'senki.css'), 'utf8'), {
    loader: 'css',
    minify: true,
})).code.trimEnd();
// Inline, the script must not end its own element early.
if (/<\/script|<!--/i.test(script))
    throw new Error('the bundled script holds </script or <!--');

const hash = (text) => createHash('sha256').update(text, 'utf8').digest('base64');
const template = await readFile(path.join(here, 'senki.html'), 'utf8');
const page = pageHtml({ template, policy: pagePolicy(hash(script), hash(style)), style, script }, null);
await writeFile(path.join(outDir, 'senki.js'), script);
await writeFile(path.join(outDir, 'senki.css'), style);
await writeFile(path.join(outDir, 'senki.html'), page);
console.log(`senki.html: ${(Buffer.byteLength(page) / 1024).toFixed(0)} KB, its core ${((await readFile(coreFile)).length / 1024).toFixed(0)} KB`);
