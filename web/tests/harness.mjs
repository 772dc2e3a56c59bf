// Serves the browser build on 127.0.0.1 and opens it in Debian's headless Chromium, with touch
// input through the DevTools protocol (the events a phone's browser sends, not injected mouse
// events).
import { existsSync, mkdirSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { serveFolder } from '../server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteFolder = process.env.FINGERPAINT_SITE ?? join(here, '..', '..', 'build', 'web', 'site');

// The site as the project's own server sends it (precompressed files, their headers).
export async function serveSite(network = {}) {
  return serveFolder(siteFolder, network);
}

// Screenshots of the browser tests, to look at after a run.
export const screenshotFolder = process.env.FINGERPAINT_SCREENSHOTS ??
  join(here, '..', '..', 'build', 'web', 'screenshots');

// The browser: $CHROMIUM when set, else the first chromium on the PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      if (folder && existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM to its path)');
}

// The site served and a browser open for the tests of one file: started before the first test,
// closed after the last. The returned object's `site` and `browser` are set once started.
export function siteAndBrowser(network = {}) {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await serveSite(network);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Playwright turns the sandbox off itself. The network flags keep Chromium from calling out
    // to its update and sync services, which a closed network refuses over and over.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run'],
  });
}

// The tests give points on the reference screen of 1280 × 800; on another page size of the same
// shape they are scaled to it.
export const referenceWidth = 1280;

// A page the size of a tablet at the reference resolution, with touch; `scale` is the device
// pixel ratio.
export async function openGame(browser, url, { width = 1280, height = 800, scale = 1,
                                              mobile = false, context: given = null } = {}) {
  const context = given ?? await browser.newContext({ viewport: { width, height },
                                                      deviceScaleFactor: scale, hasTouch: true,
                                                      isMobile: mobile });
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
  const unit = width / referenceWidth;
  const toPage = ([x, y]) => [x * unit, y * unit];
  return { context, page, cdp, log, firstFrameMs, toPage };
}

// The errors the page logged: every browser test fails on one.
export function pageErrors(game) {
  return game.log.filter((line) => line.startsWith('page error'));
}

export function assertNoPageError(game, when = '') {
  const errors = pageErrors(game);
  if (errors.length > 0) {
    throw new Error(`page error${when ? ' ' + when : ''}:\n${errors.join('\n')}\n` +
                    `log:\n${game.log.slice(-30).join('\n')}`);
  }
}

// Closes the page's context, failing the test when the page logged an error.
export async function closeGame(game) {
  try {
    assertNoPageError(game);
  } finally {
    await game.context.close();
  }
}

// What is on the screen (see engine/backends/sdl/web/screen_report.hpp).
export async function describeScreen(game) {
  return game.page.evaluate(() => window.fingerpaintScreen());
}

// Waits until the game's frames go on: `count` more frames within `timeoutMs`.
export async function assertFramesGoOn(game, what, count = 5, timeoutMs = 5000) {
  const first = (await describeScreen(game)).frames;
  const started = Date.now();
  for (;;) {
    await pause(100);
    const now = (await describeScreen(game)).frames;
    if (now >= first + count) {
      return;
    }
    if (Date.now() - started > timeoutMs) {
      throw new Error(`the game stopped ${what}: ${now - first} frames in ${timeoutMs} ms`);
    }
  }
}

// A touch at a CSS pixel of the page, held for `holdMs`.
export async function touchAt(game, x, y, holdMs = 60) {
  await game.cdp.send('Input.dispatchTouchEvent',
                      { type: 'touchStart', touchPoints: [{ x, y, id: 0, radiusX: 4, radiusY: 4 }] });
  await pause(holdMs);
  await game.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function screenshot(game, name) {
  mkdirSync(screenshotFolder, { recursive: true });
  await game.page.screenshot({ path: join(screenshotFolder, name.replace(/[^A-Za-z0-9._-]+/g, '_') + '.png'),
                               scale: 'css' });
}

// Fingers move together: each path is a list of reference points; all have the same length.
export async function paintWithFingers(game, paths, { frameMs = 16 } = {}) {
  const { cdp } = game;
  const points = (step) => paths.map((path, id) => {
    const [x, y] = game.toPage(path[step]);
    return { x, y, id, radiusX: 8, radiusY: 8, force: 1 };
  });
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

// The canvas's pixels as {width, height, data (RGBA)}, decoded here from a PNG screenshot: moving
// the decoded pixels out of the page would cost far more than the picture itself.
export async function canvasPixels(page) {
  return decodePng(await page.locator('#canvas').screenshot());
}

// Waits until the canvas pixel at reference point `at` satisfies `test` (the screen shows what
// comes next), looking every 100 ms for at most `timeoutMs`.
export async function waitForPixel(game, at, test, what, timeoutMs = 20000) {
  const started = Date.now();
  for (;;) {
    // The canvas fills the page from its top-left corner: page and canvas points are the same.
    const [x, y] = game.toPage(at);
    const { data } = decodePng(await game.page.screenshot({ clip: { x, y, width: 1, height: 1 } }));
    const rgb = Array.from(data.slice(0, 3));
    if (test(rgb)) {
      return;
    }
    if (Date.now() - started > timeoutMs) {
      throw new Error(`the screen never showed ${what} (pixel ${rgb} at ${at})`);
    }
    await pause(100);
  }
}

// Decodes the PNGs Chromium writes: 8 bits per channel, RGB or RGBA, not interlaced.
export function decodePng(png) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((byte, i) => png[i] === byte)) {
    throw new Error('not a PNG');
  }
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  for (let at = 8; at + 8 <= png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour] ?? 0;
      if (depth !== 8 || channels === 0 || interlace !== 0) {
        throw new Error(`unexpected PNG form: depth ${depth}, colour ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      compressed.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) {
    throw new Error('PNG data ends early');
  }
  const rows = new Uint8Array(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0;
      const upperLeft = i >= channels ? above[i - channels] : 0;
      let predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = above[i]; break;
        case 3: predicted = (left + above[i]) >> 1; break;
        case 4: {
          const p = left + above[i] - upperLeft;
          const pa = Math.abs(p - left);
          const pb = Math.abs(p - above[i]);
          const pc = Math.abs(p - upperLeft);
          predicted = pa <= pb && pa <= pc ? left : pb <= pc ? above[i] : upperLeft;
          break;
        }
        default: throw new Error(`unknown PNG row filter ${filter}`);
      }
      row[i] = (source[i] + predicted) & 0xff;
    }
  }
  const data = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    data[p * 4] = rows[p * channels];
    data[p * 4 + 1] = rows[p * channels + 1];
    data[p * 4 + 2] = rows[p * channels + 2];
    data[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return { width, height, data };
}

// The pixel of a screenshot at a reference point, whatever the page's size and pixel ratio.
export function pixelAt(pixels, x, y) {
  const scale = pixels.width / referenceWidth;
  const i = (Math.round(y * scale) * pixels.width + Math.round(x * scale)) * 4;
  return pixels.data.slice(i, i + 4);
}

export function differs(a, b, tolerance = 24) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > tolerance;
}
