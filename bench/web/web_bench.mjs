// SPDX-License-Identifier: GPL-3.0-or-later
// The web page against a floor page in the same headless Chromium and run:
// the time from navigation to the first press possible, the time of one
// press, and what a first visit transfers. The floor is the same page, its
// 39 controls and style sheet, with no wasm: ready as soon as its script
// runs, and a press that writes fixed texts. A benchmark, not a test: it
// reports figures and passes or fails nothing.
//
//   node web_bench.mjs DIST NODE-MODULES-FOLDER [RUNS] [CHROMIUM]
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [dist, modules, runsText, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!dist || !modules) {
  console.error('usage: node web_bench.mjs DIST NODE-MODULES-FOLDER [RUNS] [CHROMIUM]');
  process.exit(2);
}
const runs = Number(runsText ?? 15);
const puppeteer = createRequire(join(resolve(modules), 'package.json'))('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));
const { serve } = await import(pathToFileURL(join(here, '../../window/web/tests/serve.mjs')).href);

// The floor: the page's own files, its script replaced.
const floor = mkdtempSync(join(tmpdir(), 'velkari-floor-'));
for (const name of ['index.html', 'velkari.css', 'cap.gif', 'stopwatch.jpg', 'icon-192.png',
  'manifest.webmanifest']) {
  cpSync(join(dist, name), join(floor, name));
}
const index = readFileSync(join(dist, 'index.html'), 'utf8')
  .replace(/<link rel="preload" href="velkari.wasm"[^>]*>\n/, '')
  .replace(/<link rel="modulepreload" href="velkari_core.js">\n/, '');
writeFileSync(join(floor, 'index.html'), index);
writeFileSync(join(floor, 'velkari.js'), `
const b1 = document.getElementById('b1');
b1.addEventListener('click', () => {
  for (let i = 1; i <= 15; ++i) document.getElementById('Text' + i).value = String(i);
  document.getElementById('announcement').textContent = 'Netler.';
  b1.focus();
});
b1.focus();
document.documentElement.classList.add('ready');
`);

const root = process.getuid && process.getuid() === 0;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [...(root ? ['--no-sandbox'] : []), '--disable-background-networking',
    '--disable-component-update', '--disable-default-apps', '--disable-sync', '--no-first-run',
    '--disable-extensions'],
  protocolTimeout: 120000,
});

// Records, in the page, when <html> gets "ready" (ms from navigation start).
const watchReady = () => {
  new MutationObserver((_, observer) => {
    if (document.documentElement?.classList.contains('ready')) {
      window.__ready = performance.now();
      observer.disconnect();
    }
  }).observe(document, { attributes: true, attributeFilter: ['class'], subtree: true });
};

async function measure(folder) {
  const server = await serve(folder);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 740 });
    await page.evaluateOnNewDocument(watchReady);
    await page.goto(server.url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => window.__ready !== undefined, { timeout: 120000 });
    const ready = await page.evaluate(() => window.__ready);
    await page.type('#Text1', '30');
    // A student takes longer than this to type the counts.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const press = await page.evaluate(() => new Promise((resolve) => {
      const last = document.getElementById('Text15');
      const observer = new MutationObserver(() => {
        observer.disconnect();
        resolve(performance.now() - start);
      });
      observer.observe(last, { childList: true, characterData: true, subtree: true });
      const start = performance.now();
      document.getElementById('b1').click();
    }));
    // What the first visit loads, the offline copy included.
    if (folder === dist) await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    return { ready, press, bytes: server.bytes() };
  } finally {
    await context.close();
    await server.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const results = { page: [], floor: [] };
try {
  await measure(dist); // one warm-up of the browser itself
  for (let i = 0; i < runs; ++i) {
    results.page.push(await measure(dist));
    results.floor.push(await measure(floor));
  }
} finally {
  await browser.close();
  rmSync(floor, { recursive: true, force: true });
}

const row = (name, key) => {
  const page = median(results.page.map((r) => r[key]));
  const base = median(results.floor.map((r) => r[key]));
  console.log(`${name.padEnd(34)} ${page.toFixed(2).padStart(9)} ms ${base.toFixed(2).padStart(9)} ms ${(page / base).toFixed(2).padStart(7)}x`);
};
console.log(`Headless Chromium, 360x740, fresh profile each visit, median of ${runs};`);
console.log('the press comes 1 s after a count is typed');
console.log(`${''.padEnd(34)} ${'page'.padStart(12)} ${'floor'.padStart(12)} ${'ratio'.padStart(8)}`);
row('navigation to first press possible', 'ready');
row('one press of Hesapla', 'press');

const sent = results.page[0].bytes;
let raw = 0;
let compressed = 0;
console.log('\nFirst visit, by file (raw / gzip -9):');
for (const [name, size] of [...sent].sort()) {
  const gz = gzipSync(readFileSync(join(dist, name === '/' ? 'index.html' : name))).length;
  const times = size / readFileSync(join(dist, name)).length;
  raw += size;
  compressed += gz * times;
  console.log(`  ${name.padEnd(24)} ${String(size).padStart(8)} ${String(gz * times).padStart(8)}`);
}
console.log(`  ${'all'.padEnd(24)} ${String(raw).padStart(8)} ${String(compressed).padStart(8)} bytes`);
const files = readdirSync(dist);
console.log(`(${files.length} files in the page's folder)`);
