// SPDX-License-Identifier: GPL-3.0-or-later
// A static server for the page on 127.0.0.1, as any static host serves it:
// the folder's files with their types and an ETag, so that a browser
// revalidates what it holds instead of loading it again; nothing else.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.jpg': 'image/jpeg',
};

// Serves `folder`; resolves to { url, close(), bytes() } once listening on a
// free port. bytes() is what was sent so far, by file.
export function serve(folder, port = 0) {
  const sent = new Map();
  const sockets = new Set();
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const name = normalize(path === '/' ? '/index.html' : path);
    if (name.includes('..')) {
      response.writeHead(400).end();
      return;
    }
    try {
      const body = await readFile(join(folder, name));
      const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
      const headers = {
        'Content-Type': types[extname(name)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': body.length });
      response.end(body);
      sent.set(name, (sent.get(name) ?? 0) + body.length);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        bytes: () => new Map(sent),
        close: () =>
          new Promise((done) => {
            for (const socket of sockets) socket.destroy();
            server.close(() => done());
          }),
      });
    });
  });
}

// `node serve.mjs FOLDER [PORT]`: serves until stopped.
if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] ?? '.', Number(process.argv[3] ?? 8000));
  console.log(`Serving ${process.argv[2] ?? '.'} at ${server.url} (Ctrl+C stops)`);
}
