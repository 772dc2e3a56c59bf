// Serves the browser build on 127.0.0.1 and opens it in Debian's headless Chromium, with touch
// input through the DevTools protocol (the events a phone's browser sends, not injected mouse
// events).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteFolder = process.env.FINGERPAINT_SITE ?? join(here, '..', '..', 'build', 'web', 'site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static server of the site folder, on a free port of the loopback address only.
export async function serveSite() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const relative = normalize(path === '/' ? '/index.html' : path).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(siteFolder, relative));
      response.writeHead(200, { 'Content-Type': types[extname(relative)] ?? 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

// A page the size of a tablet at the reference resolution, with touch.
export async function openGame(browser, url, { width = 1280, height = 800, scale = 1 } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale,
                                             hasTouch: true, isMobile: false });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined, null,
                             { timeout: 60000 });
  const firstFrameMs = Date.now() - started;
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, log, firstFrameMs };
}

// Fingers move together: each path is a list of [x, y] in CSS pixels; all have the same length.
export async function paintWithFingers(cdp, paths, { frameMs = 16 } = {}) {
  const points = (step) => paths.map((path, id) => ({ x: path[step][0], y: path[step][1], id,
                                                      radiusX: 8, radiusY: 8, force: 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (let step = 1; step < paths[0].length; ++step) {
    await new Promise((r) => setTimeout(r, frameMs));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(step) });
  }
  await new Promise((r) => setTimeout(r, frameMs));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A straight path of `steps` points.
export function line(from, to, steps = 20) {
  const out = [];
  for (let i = 0; i < steps; ++i) {
    const t = i / (steps - 1);
    out.push([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
  }
  return out;
}

// The canvas's pixels as {width, height, data (RGBA)} from a PNG screenshot, decoded in the page.
export async function canvasPixels(page) {
  const png = await page.locator('#canvas').screenshot();
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height,
             data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png.toString('base64'));
}

export function pixelAt(pixels, x, y) {
  const i = (Math.round(y) * pixels.width + Math.round(x)) * 4;
  return pixels.data.slice(i, i + 4);
}

export function differs(a, b, tolerance = 24) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > tolerance;
}
