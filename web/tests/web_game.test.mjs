// The browser build on a tablet-sized page in headless Chromium, played with real touch events.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPixels, differs, launchBrowser, line, openGame, paintWithFingers, pixelAt,
         serveSite } from './harness.mjs';
import { paintingScreen } from './screens.mjs';

let site;
let browser;

before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const settle = (ms = 300) => new Promise((resolve) => setTimeout(resolve, ms));

// Every point of every path shows paint that was not there before.
function assertPainted(beforePixels, afterPixels, paths) {
  for (const [finger, path] of paths.entries()) {
    for (const [x, y] of path.slice(2, -2)) {
      assert.ok(differs(pixelAt(beforePixels, x, y), pixelAt(afterPixels, x, y)),
                `finger ${finger} left no paint at (${x.toFixed(0)}, ${y.toFixed(0)})`);
    }
  }
}

test('the page loads and shows the first screen', async () => {
  const game = await openGame(browser, site.url);
  try {
    console.log(`first frame after ${game.firstFrameMs} ms`);
    await settle();
    const pixels = await canvasPixels(game.page);
    assert.equal(pixels.width, 1280);
    assert.equal(pixels.height, 800);
    const first = pixelAt(pixels, 0, 0);
    let different = 0;
    for (let i = 0; i < pixels.data.length; i += 4 * 97) {
      different += differs(first, pixels.data.slice(i, i + 4)) ? 1 : 0;
    }
    assert.ok(different > 100, 'the canvas shows a picture, not one colour');
    assert.ok(!game.log.some((line) => line.startsWith('page error')), game.log.join('\n'));
  } finally {
    await game.context.close();
  }
});

for (const fingers of [2, 5]) {
  test(`${fingers} fingers paint ${fingers} separate strokes at once`, async () => {
    const game = await openGame(browser, site.url + paintingScreen.query);
    try {
      await paintingScreen.prepareMultiTouch(game);
      const beforePixels = await canvasPixels(game.page);
      const paths = paintingScreen.strokeLanes(fingers).map(([from, to]) => line(from, to, 24));
      const started = Date.now();
      await paintWithFingers(game.cdp, paths);
      const frameMs = await game.page.evaluate(() => window.fingerpaintFrameMs?.() ?? null);
      console.log(`${fingers} fingers: ${Date.now() - started} ms for ${paths[0].length} moves` +
                  (frameMs !== null ? `, ${frameMs.toFixed(2)} ms per frame` : ''));
      await settle();
      assertPainted(beforePixels, await canvasPixels(game.page), paths);
    } finally {
      await game.context.close();
    }
  });
}

test('a finger that starts on a button never paints', async () => {
  const game = await openGame(browser, site.url + paintingScreen.query);
  try {
    await paintingScreen.prepareMultiTouch(game);
    const beforePixels = await canvasPixels(game.page);
    const path = line(paintingScreen.button, paintingScreen.pastButton, 24);
    await paintWithFingers(game.cdp, [path]);
    await settle();
    const afterPixels = await canvasPixels(game.page);
    for (const [x, y] of path.slice(path.length / 2)) {
      assert.ok(!differs(pixelAt(beforePixels, x, y), pixelAt(afterPixels, x, y)),
                `paint at (${x.toFixed(0)}, ${y.toFixed(0)}) from a touch that began on a button`);
    }
  } finally {
    await game.context.close();
  }
});

test('settings survive a page reload', async () => {
  const game = await openGame(browser, site.url);
  try {
    const file = '/home/web_user/.local/share/fingerpaint/settings.json';
    const read = () => game.page.evaluate((path) => {
      try { return new TextDecoder().decode(FS.readFile(path)); } catch { return null; }
    }, file);
    // Something the game stores as it plays, then a reload: the browser's storage keeps it.
    await paintingScreen.changeASetting(game);
    await settle(500);
    const stored = await read();
    assert.ok(stored !== null, 'the game saved its settings');
    await game.page.reload();
    await game.page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined);
    const reloaded = JSON.parse(await read());
    const expected = JSON.parse(stored);
    for (const [key, value] of Object.entries(paintingScreen.keptSettings(expected))) {
      assert.deepEqual(reloaded[key], value, `setting "${key}" after the reload`);
    }
  } finally {
    await game.context.close();
  }
});
