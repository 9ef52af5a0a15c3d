// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's screenshots in docs/: a phone (360x740, the whole column)
// and a desktop (1366x768), each after the worked example under a Turkish
// browser. Run after a build with the web tests' npm folder in place:
//
//   node tools/web_screenshots.mjs build/dev/window/web/dist build/dev/window/web/tests/run
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [dist, modules, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!dist || !modules) {
  console.error('usage: node tools/web_screenshots.mjs DIST NODE-MODULES-FOLDER [CHROMIUM]');
  process.exit(2);
}
const puppeteer = createRequire(join(resolve(modules), 'package.json'))('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));
const { serve } = await import(pathToFileURL(join(here, '../window/web/tests/serve.mjs')).href);
const server = await serve(dist);
const root = process.getuid && process.getuid() === 0;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [...(root ? ['--no-sandbox'] : []), '--disable-background-networking',
    '--accept-lang=tr-TR,tr', '--font-render-hinting=none'],
});
try {
  for (const [name, width, height, full] of [['phone', 360, 740, true], ['desktop', 1366, 768, false]]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('html.ready', { timeout: 60000 });
    const counts = ['30', '20', '35', '25', '8', '4', '5', '10'];
    for (let i = 0; i < 8; ++i) await page.type(`#Text${i + 1}`, counts[i]);
    await page.click('#b1');
    await page.waitForFunction(() => document.getElementById('Text15').value !== '', { timeout: 60000 });
    const path = join(here, `../docs/screenshot-web-${name}.png`);
    await page.screenshot({ path, fullPage: full });
    console.log(`wrote ${path}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
