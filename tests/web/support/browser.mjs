// Debian's Chromium and Firefox ESR, headless and on their own fresh
// profiles, driven by puppeteer-core (from the page's own package in web/).

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

const require = createRequire(new URL('../../../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const kChromiumFlags = [
    '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--hide-scrollbars',
];

// Starts `name` ('chromium' or 'firefox'); close() also removes its profile.
// `protocolTimeout`: the milliseconds a call into the page may take (0 for
// no limit), puppeteer's own by default.
export async function launch(name, { width = 1280, height = 900, protocolTimeout } = {}) {
    const profile = mkdtempSync(path.join(tmpdir(), `senki-${name}-`));
    const options = name === 'firefox'
        ? { browser: 'firefox', executablePath: process.env.SENKI_FIREFOX || '/usr/bin/firefox-esr', userDataDir: profile }
        : { executablePath: process.env.SENKI_CHROMIUM || '/usr/bin/chromium', args: kChromiumFlags, userDataDir: profile };
    const browser = await puppeteer.launch({ headless: true, defaultViewport: { width, height }, protocolTimeout, ...options });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Every request a page makes besides the test's loading of pages (an inline
// data: address, or a blob: address of the page's own memory such as its
// exports' worker, reaches nothing).
export function watchRequests(page) {
    const requests = [];
    page.on('request', (request) => {
        if (!request.isNavigationRequest() && !/^(data|blob):/.test(request.url()))
            requests.push(request.url());
    });
    return requests;
}
