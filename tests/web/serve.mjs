// A static file server for the browser build's site (build/web/site), with no dependency:
// bound to 127.0.0.1 on a free port (or the one asked for), with the MIME types the browser
// needs (a .wasm must be application/wasm to be compiled as it streams in).
//
//   node tests/web/serve.mjs [--root DIR] [--port N]    prints "serving DIR at http://127.0.0.1:PORT/"
//
// As a module: startServer(root, port = 0, { plain }) resolves to { url, port, requests,
// served, close() }; requests counts the requests served so far (a page served by its
// service worker asks none), served lists them as { path, bytes, at } (the bytes of the
// body sent, and Date.now() when the request came). Every answer names the file's time (Last-Modified) and a request that has the same
// copy is answered 304, as common hosts do. The tests' own answers also say
// `Cache-Control: no-cache`; `plain` leaves that out, as a plain host that sends no cache
// headers (the browser may then keep a file for a while by the file's age).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.bmp': 'image/bmp',
  '.gif': 'image/gif',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.mid': 'audio/midi',
  '.sf2': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.woff2': 'font/woff2',
};

export function mimeType(file) {
  return MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The file a request path names inside root, or null when it would leave root.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

function respond(req, res, root, plain, sent) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let file = resolveInside(root, req.url || '/');
  if (!file) {
    res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad path\n');
    return;
  }
  fs.stat(file, (err, st) => {
    if (!err && st.isDirectory()) {
      if (!req.url.split('?')[0].endsWith('/')) {
        res.writeHead(301, { Location: req.url.split('?')[0] + '/' }).end();
        return;
      }
      file = path.join(file, 'index.html');
      st = fs.existsSync(file) ? fs.statSync(file) : null;
    }
    if (err || !st || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
    const headers = { 'Last-Modified': modified.toUTCString() };
    // Tests reload the page after rebuilding it: never serve a stale copy from the HTTP cache
    // (the page's own service worker decides what is kept offline).
    if (!plain) headers['Cache-Control'] = 'no-cache';
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && since >= modified.getTime()) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Type': mimeType(file), 'Content-Length': st.size });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    sent(st.size);
    fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
  });
}

export function startServer(root, port = 0, { plain = false } = {}) {
  const absRoot = path.resolve(root);
  let requests = 0;
  const served = [];
  const server = http.createServer((req, res) => {
    requests++;
    const entry = { path: req.url, bytes: 0, at: Date.now() };
    served.push(entry);
    respond(req, res, absRoot, plain, (bytes) => { entry.bytes = bytes; });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({
        url: `http://127.0.0.1:${actual}/`,
        port: actual,
        get requests() { return requests; },
        served,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

const here = path.dirname(fileURLToPath(import.meta.url));
if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let root = path.resolve(here, '../../build/web/site');
  let port = 0;
  for (let i = 0; i < args.length; i += 2) {
    if (args[i] === '--root') root = args[i + 1];
    else if (args[i] === '--port') port = Number(args[i + 1]);
    else {
      console.error(`serve.mjs: unknown argument ${args[i]} (--root DIR, --port N)`);
      process.exit(2);
    }
    if (args[i + 1] === undefined || (args[i] === '--port' && !Number.isInteger(port))) {
      console.error(`serve.mjs: ${args[i]} needs a value`);
      process.exit(2);
    }
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.mjs: no index.html in ${path.resolve(root)}: build the site first (cmake --preset web && cmake --build --preset web)`);
    process.exit(1);
  }
  startServer(root, port).then(
    (s) => console.log(`serving ${path.resolve(root)} at ${s.url}`),
    (e) => { console.error(`serve.mjs: ${e.message}`); process.exit(1); });
}
