// Serves the browser build's folder as a host must: the precompressed copies made by
// scripts/build-web.sh (file.br, file.gz) go out with Content-Encoding to browsers that accept
// them, every file with its type and a validator (ETag), and the page and its service worker
// revalidated on each visit.
//   node web/server.mjs [FOLDER] [PORT]     (127.0.0.1 only; PORT 0 picks a free one)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// Which precompressed copy a request takes, best first.
function encodingsAccepted(header = '') {
  const accepted = new Set(header.split(',').map((part) => part.split(';')[0].trim().toLowerCase()));
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A server of `folder` on the loopback address. Returns its address and a close function.
// `latencyMs` and `bitsPerSecond` make it a slow network for measurements: each answer starts
// after the latency, and all answers share one link of that speed. `before(path)`, when given,
// is awaited before a file is sent (a test holds a file back with it).
export async function serveFolder(folder, { port = 0, latencyMs = 0, bitsPerSecond = 0,
                                           before = null } = {}) {
  const root = resolve(folder);
  let linkFreeAt = 0;
  async function send(response, body) {
    if (!bitsPerSecond) {
      response.end(body);
      return;
    }
    const chunk = 16384;
    for (let at = 0; at < body.length; at += chunk) {
      const part = body.subarray(at, Math.min(body.length, at + chunk));
      linkFreeAt = Math.max(linkFreeAt, Date.now()) + (part.length * 8 * 1000) / bitsPerSecond;
      await sleep(Math.max(0, linkFreeAt - Date.now()));
      response.write(part);
    }
    response.end();
  }
  const server = createServer(async (request, response) => {
    if (latencyMs) {
      await sleep(latencyMs);
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad address');
      return;
    }
    const relative = normalize(path.endsWith('/') ? path + 'index.html' : path);
    const file = join(root, relative);
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(404).end('not found');
      return;
    }
    if (!(await isFile(file))) {
      response.writeHead(404).end('not found');
      return;
    }
    await before?.(relative);
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      // The service worker keeps the game for offline play; the server is asked again each visit
      // so that a new build reaches it.
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    let sent = file;
    for (const [name, suffix] of encodingsAccepted(request.headers['accept-encoding'])) {
      if (await isFile(file + suffix)) {
        sent = file + suffix;
        headers['Content-Encoding'] = name;
        break;
      }
    }
    // A validator for each copy: the service worker's fetch of every file after the first visit
    // is then answered from the browser's cache with a 304 instead of the whole file again.
    const { size, mtimeMs } = await stat(sent);
    headers['ETag'] = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}` +
                      `${headers['Content-Encoding'] ? '-' + headers['Content-Encoding'] : ''}"`;
    const known = (request.headers['if-none-match'] ?? '').split(',').map((tag) => tag.trim());
    if (known.includes(headers['ETag']) || known.includes('*')) {
      delete headers['Content-Type'];
      response.writeHead(304, headers).end();
      return;
    }
    const body = await readFile(sent);
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
    } else {
      await send(response, body);
    }
  });
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => {
      server.closeAllConnections?.();
      server.close(done);
    }),
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? join(fileURLToPath(new URL('.', import.meta.url)), '..', 'build', 'web', 'site');
  const { url } = await serveFolder(folder, { port: Number(process.argv[3] ?? 8080) });
  console.log(`playing at ${url} (Ctrl+C ends)`);
}
