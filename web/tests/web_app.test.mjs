// The browser game as an app a phone keeps: installable (manifest, icons, service worker), started
// again with the network off, its files sent compressed, its privacy page beside it, and a page
// that goes to the background keeps what was set.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { closeGame, decodePng, describeScreen, openGame, siteAndBrowser,
         siteFolder } from './harness.mjs';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const shared = siteAndBrowser();

const phone = { width: 390, height: 844, scale: 3, mobile: true };

test('the page can be installed: manifest, icons and a service worker that controls it',
     async () => {
  const game = await openGame(shared.browser, shared.site.url + '?windowed', phone);
  try {
    const { page } = game;
    const head = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]')?.href,
      description: document.querySelector('meta[name=description]')?.content ?? '',
      viewport: document.querySelector('meta[name=viewport]')?.content ?? '',
      icon: document.querySelector('link[rel=icon]')?.href,
    }));
    assert.ok(head.description.length > 20, 'a meta description');
    assert.ok(!/user-scalable\s*=\s*no|maximum-scale/.test(head.viewport),
              `the viewport lets a reader zoom: ${head.viewport}`);
    const manifest = await (await fetch(head.manifest)).json();
    assert.equal(manifest.name, 'Fingerpaint');
    assert.ok(manifest.short_name);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    assert.equal(new URL(manifest.start_url, head.manifest).href, shared.site.url);
    const icons = new Map();
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, head.manifest));
      assert.equal(response.status, 200, icon.src);
      const png = decodePng(Buffer.from(await response.arrayBuffer()));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      icons.set(`${icon.sizes} ${icon.purpose ?? 'any'}`, png);
    }
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) {
      assert.ok(icons.has(wanted), `an icon ${wanted}`);
    }
    // A maskable icon is drawn to its edges: a launcher cuts its own shape out of it.
    const maskable = icons.get('512x512 maskable');
    assert.equal(maskable.data[3], 255, 'the maskable icon is opaque in its corner');
    assert.equal((await fetch(head.icon)).status, 200, 'the favicon');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined, null,
                               { timeout: 60000 });
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
              'the service worker controls the page after a reload');
    assert.ok(!game.log.some((line) => /favicon|404|Failed to load/.test(line)), game.log.join('\n'));
  } finally {
    await closeGame(game);
  }
});

test('after one visit the game starts with the network off', async () => {
  const game = await openGame(shared.browser, shared.site.url + '?windowed', phone);
  try {
    const { page, context } = game;
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker has kept every file once it is active.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                     navigator.serviceWorker.ready, null, { timeout: 30000 });
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined, null,
                               { timeout: 60000 });
    const screen = await describeScreen(game);
    assert.ok(screen.frames > 0, 'frames come with the network off');
    // The later screens' packs come from the kept copies too.
    await page.waitForFunction(() => window.fingerpaintFilesIn !== undefined, null,
                               { timeout: 30000 });
    await context.setOffline(false);
  } finally {
    await closeGame(game);
  }
});

test('the server sends the precompressed files with their encoding and type', async () => {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const response = await fetch(shared.site.url + 'fingerpaint.wasm',
                                 { headers: { 'Accept-Encoding': encoding } });
    assert.equal(response.headers.get('content-encoding'), encoding);
    assert.equal(response.headers.get('content-type'), 'application/wasm');
    assert.match(response.headers.get('vary') ?? '', /accept-encoding/i);
    const body = Buffer.from(await response.arrayBuffer());
    assert.deepEqual(body.subarray(0, 4), Buffer.from([0, 0x61, 0x73, 0x6d]), 'decoded wasm');
    const sent = readFileSync(join(siteFolder, 'fingerpaint.wasm' + suffix)).length;
    assert.ok(sent < body.length, `${encoding} is smaller`);
  }
});

test('a file asked for again with its validator is answered without its body', async () => {
  const headers = { 'Accept-Encoding': 'br' };
  const first = await fetch(shared.site.url + 'fingerpaint.wasm', { headers });
  await first.arrayBuffer();
  const tag = first.headers.get('etag');
  assert.ok(tag, 'an ETag');
  const again = await fetch(shared.site.url + 'fingerpaint.wasm', { headers: { ...headers, 'If-None-Match': tag } });
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  // The gzip copy is another file: its validator differs.
  const gzip = await fetch(shared.site.url + 'fingerpaint.wasm',
                           { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': tag } });
  assert.equal(gzip.status, 200);
  assert.notEqual(gzip.headers.get('etag'), tag);
  await gzip.arrayBuffer();
});

test('the privacy page is served beside the game', async () => {
  const response = await fetch(shared.site.url + 'privacy.html');
  assert.equal(response.status, 200);
  assert.match(await response.text(), /privacy/i);
});

test('a page sent to the background stores its settings at once', async () => {
  const game = await openGame(shared.browser, shared.site.url + '?windowed', phone);
  try {
    const { page } = game;
    const stored = await page.evaluate(async () => {
      Module._fingerpaint_application_event(0);
      // Written back to IndexedDB: read the folder back from the browser's storage.
      await new Promise((resolve) => setTimeout(resolve, 500));  // in the page: no harness here
      return new Promise((resolve) => {
        const request = indexedDB.open('/home/web_user/.local/share');
        request.onsuccess = () => {
          const names = [...request.result.objectStoreNames];
          if (names.length === 0) {
            resolve([]);
            return;
          }
          const all = request.result.transaction(names[0]).objectStore(names[0]).getAllKeys();
          all.onsuccess = () => resolve(all.result.map(String));
        };
        request.onerror = () => resolve([]);
      });
    });
    assert.ok(stored.some((name) => name.endsWith('settings.json')),
              `the settings file in the browser's storage: ${stored.join(', ')}`);
  } finally {
    await closeGame(game);
  }
});
