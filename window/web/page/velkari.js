// SPDX-License-Identifier: GPL-3.0-or-later
// The page's behaviour: the fields, the message boxes, the announcement,
// ÇIKIŞ, the designed table's scale and the offline copy.
import { loadCore } from './velkari_core.js';

const root = document.documentElement;
const field = (n) => document.getElementById(`Text${n}`);
const counts = Array.from({ length: 8 }, (_, i) => field(i + 1));
const fields = Array.from({ length: 15 }, (_, i) => field(i + 1));
const calculate = document.getElementById('b1');
const exit = document.getElementById('Command1');
const exitHint = document.getElementById('Command1-hint');
const dialog = document.getElementById('message');
const announcement = document.getElementById('announcement');

// The designed table's dpi: the largest, at most 96, whose extent (written
// by the page generator from window/fit_scale.h) fits the viewport.
const extents = root.dataset.extents.split(' ').map((entry) => {
  const [dpi, size] = entry.split(':');
  const [width, height] = size.split('x');
  return { dpi: Number(dpi), width: Number(width), height: Number(height) };
});
function fit() {
  const found = extents.find((e) => e.width <= window.innerWidth && e.height <= window.innerHeight);
  root.style.setProperty('--dpi', String(found ? found.dpi : extents[0].dpi));
}
fit();
window.addEventListener('resize', fit);

// The decimal separator of the browser's language, read afresh at every press.
function separator() {
  const part = new Intl.NumberFormat(navigator.language)
    .formatToParts(1.5)
    .find((p) => p.type === 'decimal');
  return part ? part.value : '.';
}

function setTexts(texts) {
  texts.forEach((text, i) => {
    if (fields[i].value !== text) fields[i].value = text;
  });
}

// Says `sentence` once in the polite live region; an empty region first,
// for a moment, so that the same sentence twice is said twice.
let announced = 0;
function announce(sentence) {
  const turn = ++announced;
  announcement.textContent = '';
  setTimeout(() => {
    if (turn === announced) announcement.textContent = sentence;
  }, 100);
}
function silence() {
  ++announced;
  announcement.textContent = '';
}

// One modal message box; resolves when it is closed (Tamam, Enter, Space or
// Escape).
function showMessage() {
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(), { once: true });
    dialog.showModal();
    document.getElementById('message-ok').focus();
  });
}

const core = loadCore(fetch(new URL('velkari.wasm', import.meta.url)));
let pressing = false;

async function press() {
  if (pressing) return;
  pressing = true;
  try {
    const result = (await core).press(separator(), counts.map((c) => c.value));
    silence();
    if (result.messages > 0) {
      // The empty fields are "0" as the boxes come up; every box comes
      // before any count is reset.
      setTexts(result.atFirstBox);
      for (let i = 0; i < result.messages; ++i) await showMessage();
    }
    setTexts(result.after);
    announce(result.sentence);
    calculate.focus();
  } finally {
    pressing = false;
  }
}

// Whether the page runs as an installed app in a window of its own.
const standalone = () =>
  window.matchMedia('(display-mode: standalone)').matches ||
  window.matchMedia('(display-mode: minimal-ui)').matches;

function startOver() {
  for (const f of fields) f.value = '';
  silence();
  calculate.focus();
}

function leave() {
  if (standalone()) window.close();
  // Still here: the browser keeps a tab open, so the page starts over.
  startOver();
}

function describeExit() {
  if (!standalone()) exitHint.textContent = 'Sayfayı başa döndürür, yazılan sayılar silinir.';
}

calculate.addEventListener('click', press);
exit.addEventListener('click', leave);
for (const c of counts) c.addEventListener('input', silence);
describeExit();
calculate.focus();
core.then((loaded) => {
  root.classList.add('ready');
  // One press on nothing while the page is idle, so that the engine has
  // compiled the calculation, and the browser loaded its number formats,
  // before the first real press.
  const warm = () => loaded.press(separator(), Array(8).fill(''));
  if ('requestIdleCallback' in window) requestIdleCallback(warm, { timeout: 1000 });
  else setTimeout(warm, 0);
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
