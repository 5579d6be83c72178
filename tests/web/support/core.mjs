// Starts the core that the page's modules run on, from the build's module;
// every test process of the page imports this first (node --import, as
// tests/web/CMakeLists.txt runs them).

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { startCoreNow } from '../../../web/src/core.mjs';
import { buildDir } from './programs.mjs';

startCoreNow(readFileSync(path.join(buildDir, 'web/senki_core.wasm')));
