// The browser build on a tablet-sized page in headless Chromium, played with real touch events.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPixels, differs, line, openGame, paintWithFingers, pixelAt,
         siteAndBrowser } from './harness.mjs';
import { firstScreens, paintingScreen } from './screens.mjs';

const shared = siteAndBrowser();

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
  const game = await openGame(shared.browser, shared.site.url);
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

// A tablet at the reference size, and a phone whose screen has two device pixels to a CSS pixel.
const tablet = { name: 'a tablet page', page: { width: 1280, height: 800, scale: 1 } };
const phone = { name: 'a phone page at pixel ratio 2', page: { width: 800, height: 500, scale: 2 } };

for (const [fingers, screen] of [[2, tablet], [5, tablet], [2, phone]]) {
  test(`${fingers} fingers paint ${fingers} separate strokes at once on ${screen.name}`, async () => {
    const game = await openGame(shared.browser, shared.site.url + paintingScreen.query, screen.page);
    try {
      await paintingScreen.prepareMultiTouch(game);
      const beforePixels = await canvasPixels(game.page);
      const paths = paintingScreen.strokeLanes(fingers).map(([from, to]) => line(from, to, 24));
      await game.page.evaluate(() => window.fingerpaintFrames.reset());
      await paintWithFingers(game, paths);
      const { work, interval } = await game.page.evaluate(() => window.fingerpaintFrames.summary());
      const ms = (value) => value.toFixed(2);
      console.log(`${fingers} fingers, ${work.count} frames: work ${ms(work.mean)} ms mean, ` +
                  `${ms(work.p95)} p95, ${ms(work.max)} max; interval ${ms(interval.mean)} ms ` +
                  `mean, ${ms(interval.p95)} p95`);
      await settle();
      assertPainted(beforePixels, await canvasPixels(game.page), paths);
    } finally {
      await game.context.close();
    }
  });
}

test('a finger that starts on a button never paints', async () => {
  const game = await openGame(shared.browser, shared.site.url + paintingScreen.query);
  try {
    await paintingScreen.prepareMultiTouch(game);
    const beforePixels = await canvasPixels(game.page);
    const path = line(paintingScreen.button, paintingScreen.pastButton, 24);
    await paintWithFingers(game, [path]);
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
  const game = await openGame(shared.browser, shared.site.url + firstScreens.query);
  try {
    // Each start of the game counts itself in the settings; the count goes on after a reload only
    // if the browser kept the file.
    const startCount = () => game.page.evaluate((path) => {
      try {
        return JSON.parse(new TextDecoder().decode(FS.readFile(path))).appStartedNumber ?? null;
      } catch {
        return null;
      }
    }, firstScreens.settingsFile);
    let first = null;
    for (let i = 0; i < 150 && first === null; ++i) {
      await settle(200);
      first = await startCount();
    }
    assert.ok(first !== null, 'the game saved its start count');
    await settle(1000);  // the browser's storage is written after the save
    await game.page.reload();
    await game.page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined);
    let second = null;
    for (let i = 0; i < 150 && (second === null || second === first); ++i) {
      await settle(200);
      second = await startCount();
    }
    assert.equal(second, first + 1, 'the start count after the reload');
  } finally {
    await game.context.close();
  }
});
