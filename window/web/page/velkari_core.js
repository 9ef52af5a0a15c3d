// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation in velkari.wasm, through its C ABI (window/web/web_abi.h).
// No DOM: the page and the differential test in node load it alike.

// The core prints nothing and opens no file; these are what its C library
// links against. Each fails with ENOSYS.
const ENOSYS = 52;
const wasi = {
  fd_close: () => ENOSYS,
  fd_seek: () => ENOSYS,
  fd_write: () => ENOSYS,
};

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { fatal: true });

// The request for one press: the separator, then the eight counts.
export function request(separator, counts) {
  const parts = [separator, ...counts].map((text) => encoder.encode(text));
  const bytes = new Uint8Array(parts.reduce((total, part) => total + 4 + part.length, 0));
  const view = new DataView(bytes.buffer);
  let offset = 0;
  for (const part of parts) {
    view.setUint32(offset, part.length, true);
    bytes.set(part, offset + 4);
    offset += 4 + part.length;
  }
  return bytes;
}

export class Core {
  constructor(instance) {
    this.exports = instance.exports;
    this.exports._initialize();
  }

  // One press of "Hesapla " with `separator` on the eight counts: the number
  // of message boxes, the fifteen texts as the first box comes up, the
  // fifteen texts after the press, and the sentence for screen readers.
  press(separator, counts) {
    const reply = this.pressBytes(request(separator, counts));
    const view = new DataView(reply.buffer, reply.byteOffset, reply.byteLength);
    let offset = 4;
    const text = () => {
      const length = view.getUint32(offset, true);
      const value = decoder.decode(reply.subarray(offset + 4, offset + 4 + length));
      offset += 4 + length;
      return value;
    };
    const messages = view.getUint32(0, true);
    const atFirstBox = Array.from({ length: 15 }, text);
    const after = Array.from({ length: 15 }, text);
    const sentence = text();
    if (offset !== reply.length) throw new Error('velkari.wasm replied out of form');
    return { messages, atFirstBox, after, sentence };
  }

  // The reply's bytes (a copy) to the request's bytes, as web_abi.h has them.
  pressBytes(bytes) {
    const at = this.exports.velkari_request(bytes.length);
    new Uint8Array(this.exports.memory.buffer).set(bytes, at);
    const reply = this.exports.velkari_press();
    const size = this.exports.velkari_reply_size();
    if (size === 0) throw new Error('velkari.wasm refused the request');
    // A fresh view: the memory may have grown during the press.
    return new Uint8Array(this.exports.memory.buffer, reply, size).slice();
  }
}

// The core from `source`: a Response (or its promise), as the page fetches
// it, or the file's bytes.
export async function loadCore(source) {
  const imports = { wasi_snapshot_preview1: wasi };
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    return new Core((await WebAssembly.instantiate(source, imports)).instance);
  }
  const response = await source;
  try {
    return new Core((await WebAssembly.instantiateStreaming(response.clone(), imports)).instance);
  } catch {
    // A server that sends another type than application/wasm.
    return new Core((await WebAssembly.instantiate(await response.arrayBuffer(), imports)).instance);
  }
}
