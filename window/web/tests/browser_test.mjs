// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in headless Chromium (the system's), driven with real key
// events, served from 127.0.0.1 by this test:
//   - every worked example, under a "," and a "." language; the message
//     boxes, one per wrong count, each before any count is reset; the
//     results, the resets and the sentence in the polite live region;
//   - the separator read at each press; the live region emptied when a
//     count changes; Tab order; Enter and Space on the buttons; ÇIKIŞ;
//   - the page reloaded and used with the server gone (service worker);
//     every file from the page's own origin; the manifest and its icons;
//   - four viewports: every control inside the width, no sideways scroll;
//     on phones text of 16 px or more and targets of 44 px or more;
//   - axe-core: no violation at the start, after a press and with a message
//     box open, at a phone's size and a desktop's.
//
//   node browser_test.mjs --dist DIR --cases TSV --chromium PATH --axe AXE.JS
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const { values: args } = parseArgs({
  options: {
    dist: { type: 'string' },
    cases: { type: 'string' },
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    axe: { type: 'string' },
    only: { type: 'string' },
  },
});
if (!args.dist || !args.cases || !args.axe) {
  console.error('usage: node browser_test.mjs --dist DIR --cases TSV --chromium PATH --axe AXE.JS');
  process.exit(2);
}

// Deadlines fit a loaded two-core machine; each names its step.
const STEP_MS = 60000;
const failures = [];
function check(condition, what) {
  if (!condition) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
  return condition;
}
async function within(promise, step, ms = STEP_MS) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms / 1000} s: ${step}`)), ms);
  });
  try {
    return await Promise.race([promise, deadline]);
  } finally {
    clearTimeout(timer);
  }
}

// The fields' accessible names, as a screen reader hears them.
const TESTS = ['Matematik', 'Fen', 'Türkçe', 'Sosyal'];
const SCORES = ['Sayısal', 'Sözel', 'Eşit Ağırlık'];
const NAMES = [...TESTS.map((t) => `${t} doğru sayısı`), ...TESTS.map((t) => `${t} yanlış sayısı`),
  ...TESTS.map((t) => `${t} neti`), ...SCORES.map((s) => `${s} ham puanı`)];
// What each result is called within its row's sentence.
const COLUMNS = [...TESTS, ...SCORES];

// The sentence a screen reader is to hear after a press (result_announcement.h).
function sentence(reset, texts) {
  let said = '';
  if (reset.length > 0) {
    const names = reset.map((f) => NAMES[f - 1]);
    const list = names.length === 1 ? names[0]
      : `${names.slice(0, -1).join(', ')} ve ${names[names.length - 1]}`;
    said += `${list} hatalıydı, 0 yapıldı. `;
  }
  const part = (heading, from, to) => `${heading}, ${texts.slice(from, to)
    .map((t, i) => `${COLUMNS[from - 8 + i]} ${t}`).join(', ')}.`;
  return `${said}${part('Netler', 8, 12)} ${part('Ham puanlar', 12, 15)}`;
}

const cases = readFileSync(args.cases, 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#'))
  .map((line) => {
    const cells = line.split('\t');
    return {
      name: cells[0],
      counts: cells.slice(1, 9),
      results: cells.slice(9, 16),
      wrong: cells[16] === '-' ? [] : cells[16].split(',').map(Number),
    };
  });

const root = process.getuid && process.getuid() === 0;
const profile = mkdtempSync(join(tmpdir(), 'velkari-web-'));
let server = await serve(args.dist);
const browser = await within(puppeteer.launch({
  executablePath: args.chromium,
  headless: true,
  userDataDir: profile,
  protocolTimeout: 120000,
  args: [
    ...(root ? ['--no-sandbox'] : []),
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--disable-extensions', '--no-first-run', '--disable-breakpad',
    '--disable-features=Translate,OptimizationHints,MediaRouter',
    '--metrics-recording-only', '--no-default-browser-check', '--password-store=basic',
    '--accept-lang=tr-TR,tr',
  ],
}), 'starting chromium', 120000);
const cleanUp = () => browser.process()?.kill('SIGKILL');
process.on('exit', cleanUp);

const axeSource = readFileSync(args.axe, 'utf8');

async function openPage({ width = 1366, height = 768, language = 'tr-TR' } = {}, url = server.url) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `no script error on the page (${error.message})`));
  // Every file comes from the page's own origin.
  const origin = new URL(url).origin;
  page.on('request', (request) => {
    const address = request.url();
    check(address.startsWith(`${origin}/`) || address.startsWith('data:'),
      `${address} is not from the page's origin ${origin}`);
  });
  await page.setViewport({ width, height });
  await setLanguage(page, language);
  await within(page.goto(url, { waitUntil: 'load' }), `opening ${url}`);
  await within(page.waitForSelector('html.ready'), 'the calculation loaded');
  return page;
}

// The browser's language for `page` (navigator.language), kept while the
// page's session lasts.
const sessions = new WeakMap();
async function setLanguage(page, language) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Emulation.setUserAgentOverride', {
    userAgent: await browser.userAgent(), acceptLanguage: language,
  });
}

const texts = (page) => page.evaluate(() =>
  Array.from({ length: 15 }, (_, i) => document.getElementById(`Text${i + 1}`).value));
const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const boxOpen = (page) => page.evaluate(() => document.getElementById('message').open);
const liveText = (page) => page.evaluate(() => document.getElementById('announcement').textContent);

async function typeInto(page, n, text) {
  await page.focus(`#Text${n}`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  if (text) await page.keyboard.type(text);
}

// Presses Hesapla with `how` ('click', 'Enter' or 'Space') and closes each
// message box with Enter or Space, by turns; returns the fields as each box
// came up, and the fields and live region after the press.
async function press(page, how) {
  const seen = [];
  if (how === 'click') await page.click('#b1');
  else {
    await page.focus('#b1');
    await page.keyboard.press(how);
  }
  for (;;) {
    // A box, or the press done: focus back on Hesapla and the live region
    // saying the result; a region still silent after 10 s fails below.
    const start = await page.evaluate(() => performance.now());
    const state = await within(page.waitForFunction((start) => {
      const open = document.getElementById('message').open;
      const back = !open && document.activeElement?.id === 'b1';
      const said = document.getElementById('announcement').textContent !== '';
      return open ? 'box' : back && (said || performance.now() - start > 10000) ? 'done' : false;
    }, { polling: 50 }, start), 'a message box or the end of the press').then((h) => h.jsonValue());
    if (state === 'done') break;
    seen.push({
      texts: await texts(page),
      focus: await focused(page),
      caption: await page.$eval('#message-caption', (e) => e.textContent),
      text: await page.$eval('#message-text', (e) => e.textContent),
      buttons: await page.$$eval('#message button', (b) => b.map((e) => e.textContent)),
    });
    await page.keyboard.press(seen.length % 2 ? 'Enter' : 'Space');
    await within(page.waitForFunction(() => !document.getElementById('message').open
      || document.activeElement?.id === 'message-ok'), 'the box closing');
    if (seen.length > 20) break;
  }
  return { boxes: seen, after: await texts(page), said: await liveText(page) };
}

async function workedExamples(language, separator) {
  const page = await openPage({ width: 412, height: 915, language });
  const local = (text) => text.replaceAll('.', separator);
  const hows = ['click', 'Enter', 'Space'];
  let index = 0;
  for (const c of cases) {
    const where = `${c.name} under "${separator}"`;
    const typed = c.counts.map(local);
    for (let n = 1; n <= 8; ++n) await typeInto(page, n, typed[n - 1]);
    check(await liveText(page) === '', `${where}: the live region is empty once a count changes`);
    const result = await press(page, hows[index++ % hows.length]);
    check(result.boxes.length === c.wrong.length,
      `${where}: ${c.wrong.length} message boxes (saw ${result.boxes.length})`);
    const atBox = typed.map((t) => t === '' ? '0' : t);
    result.boxes.forEach((box, i) => {
      check(box.caption === 'velkari' && box.text === 'Yanlış Değer Girdiniz !' &&
        box.buttons.length === 1 && box.buttons[0] === 'Tamam',
        `${where}: box ${i + 1} says "Yanlış Değer Girdiniz !" captioned velkari with one Tamam`);
      check(JSON.stringify(box.texts.slice(0, 8)) === JSON.stringify(atBox),
        `${where}: box ${i + 1} comes before any count is reset (${box.texts.slice(0, 8)})`);
      check(box.focus === 'message-ok', `${where}: box ${i + 1} has Tamam focused`);
    });
    const expectedCounts = atBox.map((t, i) => c.wrong.includes(i + 1) ? '0' : t);
    const expectedResults = c.results.map(local);
    check(JSON.stringify(result.after.slice(0, 8)) === JSON.stringify(expectedCounts),
      `${where}: counts ${expectedCounts} (got ${result.after.slice(0, 8)})`);
    check(JSON.stringify(result.after.slice(8)) === JSON.stringify(expectedResults),
      `${where}: results ${expectedResults} (got ${result.after.slice(8)})`);
    const reset = c.wrong.filter((f) => typed[f - 1] !== '');
    const expectedSaid = sentence(reset, result.after);
    check(result.said === expectedSaid, `${where}: the live region says "${expectedSaid}" (said "${result.said}")`);
  }
  // The separator is read at each press: the same page, another language.
  const other = separator === ',' ? ['en-US', '.'] : ['tr-TR', ','];
  await setLanguage(page, other[0]);
  for (let n = 2; n <= 8; ++n) await typeInto(page, n, '');
  await typeInto(page, 1, `12${other[1]}5`);
  const switched = await press(page, 'Enter');
  check(switched.boxes.length === 0 && switched.after[8] === `12${other[1]}5`,
    `the separator follows a change of language to ${other[0]} at the next press (${switched.after[8]})`);
  await page.close();
}

async function keyboardAndExit() {
  const page = await openPage({ width: 1366, height: 768 });
  check(await focused(page) === 'b1', 'Hesapla has the focus when the page opens');
  const order = ['b1'];
  for (let i = 0; i < 11; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  const expected = ['b1', 'Text1', 'Text2', 'Text3', 'Text4', 'Text5', 'Text6', 'Text7', 'Text8',
    'Command1', 'Picture1', 'Picture2'];
  check(JSON.stringify(order) === JSON.stringify(expected), `Tab order ${expected} (got ${order})`);
  // Enter and Space press Hesapla; Space on ÇIKIŞ starts the page over in a tab.
  for (const key of ['Enter', 'Space']) {
    await typeInto(page, 1, '30');
    const result = await press(page, key);
    check(result.after[8] === '30', `${key} on Hesapla presses it (Net Matematik ${result.after[8]})`);
  }
  for (const key of ['Enter', 'Space']) {
    await typeInto(page, 2, '7');
    await page.focus('#Command1');
    await page.keyboard.press(key);
    const after = await texts(page);
    check(after.every((t) => t === ''), `${key} on ÇIKIŞ in a tab empties every field (${after})`);
    check(await focused(page) === 'b1', `${key} on ÇIKIŞ puts the focus on Hesapla`);
    check(await liveText(page) === '', `${key} on ÇIKIŞ leaves no old result in the live region`);
  }
  await page.close();
}

const VIEWPORTS = [[360, 740], [412, 915], [768, 1024], [1366, 768]];

async function viewports() {
  for (const [width, height] of VIEWPORTS) {
    const phone = width < 500;
    const page = await openPage({ width, height });
    await typeInto(page, 1, '30,5');
    await press(page, 'click');
    const report = await page.evaluate((phone) => {
      const problems = [];
      const doc = document.documentElement;
      if (doc.scrollWidth > window.innerWidth) problems.push(`page ${doc.scrollWidth} px wide`);
      const controls = [...document.querySelectorAll('[data-name]')];
      for (const e of controls) {
        const r = e.getBoundingClientRect();
        const name = e.dataset.name;
        if (r.width === 0 || r.height === 0) problems.push(`${name} not shown`);
        if (r.left < 0 || r.right > window.innerWidth + 0.5) problems.push(`${name} outside the width (${r.left}..${r.right})`);
        if (!phone && (r.top < 0 || r.bottom > window.innerHeight + 0.5)) problems.push(`${name} outside the height (${r.top}..${r.bottom})`);
        if (phone) {
          const size = parseFloat(getComputedStyle(e).fontSize);
          if (size < 16) problems.push(`${name} text ${size} px`);
          const target = e.matches('input, button, [tabindex]');
          if (target && (r.width < 44 || r.height < 44)) problems.push(`${name} a ${r.width}x${r.height} target`);
        }
        // Nothing cut: the text fits its box.
        if (e.matches('span, h1, p, button, output') && (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)) {
          problems.push(`${name} cut (${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x${e.clientHeight})`);
        }
      }
      if (phone) {
        for (const e of document.querySelectorAll('legend, #help p')) {
          const size = parseFloat(getComputedStyle(e).fontSize);
          if (size < 16) problems.push(`"${e.textContent.slice(0, 20)}" text ${size} px`);
        }
      }
      const table = getComputedStyle(document.querySelector('main')).display !== 'grid';
      const dpi = getComputedStyle(doc).getPropertyValue('--dpi').trim();
      return { problems, count: controls.length, table, dpi };
    }, phone);
    const where = `${width}x${height}`;
    check(report.count === 39, `${where}: 39 controls (${report.count})`);
    check(report.table === !phone, `${where}: ${phone ? 'a single column' : 'the designed table'}`);
    if (!phone) console.log(`${where}: the table at ${report.dpi} dpi`);
    for (const problem of report.problems) check(false, `${where}: ${problem}`);
    await page.close();
  }
}

async function axe(page, where) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) {
    await page.evaluate(axeSource);
  }
  const result = await within(page.evaluate(() => window.axe.run(document, {
    resultTypes: ['violations'],
  }).then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`))),
  `axe at ${where}`);
  check(result.length === 0, `axe at ${where}: no violation (${result.join('; ')})`);
  console.log(`axe at ${where}: ${result.length} violations`);
}

async function accessibility() {
  for (const [width, height] of VIEWPORTS) {
    const page = await openPage({ width, height });
    const where = `${width}x${height}`;
    await axe(page, `${where}, start`);
    if (width === 360 || width === 1366) {
      await typeInto(page, 1, '30');
      await press(page, 'Enter');
      await axe(page, `${where}, after a press`);
      await typeInto(page, 1, '50');
      await page.focus('#b1');
      await page.keyboard.press('Enter');
      await within(page.waitForFunction(() => document.getElementById('message').open), 'the box opening');
      await axe(page, `${where}, message box open`);
      await page.keyboard.press('Enter');
    }
    if (width === 360 || width === 1366) {
      // The dark and the forced (high contrast) colours stay readable.
      for (const feature of [{ name: 'prefers-color-scheme', value: 'dark' },
        { name: 'forced-colors', value: 'active' }]) {
        await sessions.get(page).send('Emulation.setEmulatedMedia', { features: [feature] });
        await axe(page, `${where}, ${feature.name}: ${feature.value}`);
      }
      await sessions.get(page).send('Emulation.setEmulatedMedia', { features: [] });
    }
    const live = await page.$eval('#announcement', (e) => [e.getAttribute('role'), e.getAttribute('aria-live')]);
    check(live[0] === 'status' && live[1] === 'polite', `${where}: the announcement is a polite live region`);
    await page.close();
  }
}

async function offline() {
  const page = await openPage({ width: 360, height: 740 });
  await within(page.evaluate(() => navigator.serviceWorker.ready.then(() => true)), 'the service worker ready');
  await within(page.waitForFunction(() => navigator.serviceWorker.controller !== null), 'the page under its service worker', 60000)
    .catch(async () => {
      await within(page.reload({ waitUntil: 'load' }), 'reloading under the service worker');
    });
  const url = server.url;
  await server.close();
  server = null;
  await within(page.reload({ waitUntil: 'load' }), 'reloading with the server gone');
  await within(page.waitForSelector('html.ready'), 'the calculation loaded offline');
  await typeInto(page, 1, '30');
  await typeInto(page, 5, '8');
  const result = await press(page, 'Enter');
  check(result.after[8] === '28', `offline: the page reloads and calculates (Net Matematik ${result.after[8]})`);
  const fresh = await browser.newPage();
  await within(fresh.goto(url, { waitUntil: 'load' }), 'opening the page anew offline');
  check(await fresh.$('#b1') !== null, 'offline: the page opens anew with the server gone');
  await fresh.close();
  await page.close();
}

async function installable() {
  const page = await openPage({ width: 412, height: 915 });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    const json = await response.json();
    const icons = [];
    for (const icon of json.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push(`${icon.sizes}=${image.naturalWidth}x${image.naturalHeight}`);
    }
    return { json, icons, type: response.headers.get('Content-Type') };
  });
  const m = manifest.json;
  check(m.name && m.short_name === 'Velkari' && m.lang === 'tr' && m.display === 'standalone' &&
    m.start_url && m.scope, `the manifest names the app, in Turkish, standalone (${JSON.stringify(m)})`);
  check(manifest.icons.includes('192x192=192x192') && manifest.icons.includes('512x512=512x512'),
    `the manifest's icons are 192 and 512 px (${manifest.icons})`);
  await page.close();
}

const steps = {
  'worked examples under ","': () => workedExamples('tr-TR', ','),
  'worked examples under "."': () => workedExamples('en-US', '.'),
  'keyboard and ÇIKIŞ': keyboardAndExit,
  installable,
  viewports,
  accessibility,
  offline,
};
let code = 0;
try {
  for (const [name, step] of Object.entries(steps)) {
    if (args.only && !name.includes(args.only)) continue;
    console.log(`-- ${name}`);
    try {
      await within(step(), name, 300000);
    } catch (error) {
      check(false, `${name}: ${error.message}`);
    }
  }
} finally {
  await browser.close().catch(() => {});
  cleanUp();
  if (server) await server.close();
  rmSync(profile, { recursive: true, force: true });
  if (failures.length > 0) {
    console.log(`${failures.length} failures`);
    code = 1;
  } else {
    console.log('all checks passed');
  }
}
process.exit(code);
