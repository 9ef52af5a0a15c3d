// SPDX-License-Identifier: GPL-3.0-or-later
// velkari.wasm in node against the same press built natively
// (native_press.cpp), byte for byte, over random count sets and odd texts.
//
//   node differential.mjs DIST NATIVE-PRESS CASES [SEED]
//
// DIST is the page's folder: its velkari.wasm through its own loader. With
// VELKARI_DIFFERENTIAL_SECONDS set, it goes on past CASES until that many
// seconds have passed. Prints the cases run and the mismatches; exits 1 on
// any mismatch.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [dist, nativePath, caseText, seedText] = process.argv.slice(2);
const cases = Number(caseText);
const seconds = Number(process.env.VELKARI_DIFFERENTIAL_SECONDS ?? 0);
if (!dist || !nativePath || !(cases > 0)) {
  console.error('usage: node differential.mjs DIST NATIVE-PRESS CASES [SEED]');
  process.exit(2);
}

// A small seeded generator (mulberry32), so that a run can be repeated.
let state = Number(seedText ?? Date.now() % 2 ** 32) >>> 0;
const seed = state;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
}
const below = (n) => Math.floor(random() * n);
const pick = (list) => list[below(list.length)];

const separators = ['.', ',', '\u066b'];
const odd = ['', ' ', '\t', '-', '+', '-0', '+0', '1e3', 'nan', 'inf', '0x10', '٣', '١٢', '12,5.5',
  '1 000', '45,0000000000000001', '44.99999999999999999', '-0.0000', ' 7 ', '\t45\t', '4\u00a05',
  'ş', '\u0000', '\ud83d\ude00', '00000000000000000000045', '.', ',', '\u066b', '5.', '.5', ',5',
  '5,', '--1', '+-1', '1..2', '1,,2', '٫٫'];

function number(sep) {
  switch (below(6)) {
    case 0: return String(below(46));
    case 1: return String(below(120) - 30);
    case 2: {
      const whole = String(below(46));
      const digits = 1 + below(18);
      let fraction = '';
      for (let i = 0; i < digits; ++i) fraction += String(below(10));
      return `${whole}${pick([sep, sep, sep, '.', ','])}${fraction}`;
    }
    case 3: return '';
    case 4: return pick(odd);
    default: {
      // Random bytes of the characters a field may hold.
      let text = '';
      const length = below(8);
      for (let i = 0; i < length; ++i) text += pick(['0', '1', '4', '5', '9', sep, '-', '+', ' ', 'a', 'ğ', '٫']);
      return text;
    }
  }
}

function longText(sep) {
  const length = 100000;
  switch (below(4)) {
    case 0: return '0'.repeat(length - 2) + '45';
    case 1: return `0${sep}${'0'.repeat(length - 3)}1`;
    case 2: return '4'.repeat(length);
    default: return ' '.repeat(length - 2) + '12';
  }
}

function makeCase(index) {
  const sep = pick(separators);
  const counts = Array.from({ length: 8 }, () => number(sep));
  // A few cases of 100 000-character texts.
  if (index % 5000 === 4999) counts[below(8)] = longText(sep);
  return [sep, counts];
}

const { loadCore, request } = await import(pathToFileURL(join(dist, 'velkari_core.js')).href);
const core = await loadCore(readFileSync(join(dist, 'velkari.wasm')));
const started = Date.now();
let mismatches = 0;
let run = 0;
const batch = 5000;
while (run < cases || Date.now() - started < seconds * 1000) {
  const count = run < cases ? Math.min(batch, cases - run) : batch;
  const requests = [];
  for (let i = 0; i < count; ++i) requests.push(request(...makeCase(run + i)));
  const framed = Buffer.concat(requests.flatMap((r) => {
    const size = Buffer.alloc(4);
    size.writeUInt32LE(r.length);
    return [size, Buffer.from(r)];
  }));
  const native = spawnSync(nativePath, [], { input: framed, maxBuffer: 1 << 30 });
  if (native.status !== 0) {
    console.error(`native press failed: status ${native.status} ${native.signal ?? ''}`);
    process.exit(1);
  }
  let offset = 0;
  for (let i = 0; i < count; ++i) {
    const size = native.stdout.readUInt32LE(offset);
    const expected = native.stdout.subarray(offset + 4, offset + 4 + size);
    offset += 4 + size;
    const got = core.pressBytes(requests[i]);
    if (Buffer.compare(Buffer.from(got), expected) !== 0) {
      if (++mismatches <= 5) {
        console.error(`mismatch at case ${run + i}: request ${JSON.stringify(Buffer.from(requests[i]).toString('utf8').slice(0, 300))}`);
      }
    }
  }
  if (offset !== native.stdout.length) {
    console.error('native press wrote more replies than requests');
    process.exit(1);
  }
  run += count;
}
console.log(`differential: ${run} cases (seed ${seed}), ${mismatches} mismatches`);
process.exit(mismatches === 0 ? 0 : 1);
