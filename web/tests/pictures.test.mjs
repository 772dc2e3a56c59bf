// A child's pictures in the browser build: a picture painted and left is on the home screen's
// gallery strip, is still there after the page is reloaded and opens again with its paint; a
// grown-up's export of it hands the browser a PNG of the picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPixels, closeGame, decodePng, describeScreen, differs, line, openGame,
         paintWithFingers, pause, pixelAt, screenshot, siteAndBrowser, touchAt,
         waitForPixel } from './harness.mjs';
import { paintingScreen, tap } from './screens.mjs';

const shared = siteAndBrowser();

const isCream = ([r, g, b]) => r > 230 && g > 220 && b > 180 && b < 245;
const isWhite = ([r, g, b]) => r > 245 && g > 245 && b > 245;

// Waits for a scene whose reachable touchables include one that `wanted` picks.
async function waitForTouchable(game, scene, wanted, what, timeoutMs = 30000) {
  const started = Date.now();
  for (;;) {
    const screen = await describeScreen(game);
    const found = screen.scene === scene && screen.touchables.find((t) => t.reachable && wanted(t));
    if (found) {
      return found;
    }
    if (Date.now() - started > timeoutMs) {
      throw new Error(`never saw ${what} on ${scene} (now on ${screen.scene}: ` +
                      screen.touchables.map((t) => `${t.path} ${t.reachable ? '' : '(hidden) '}at ` +
                                                 `${Math.round(t.x)},${Math.round(t.y)}`).join(', ') + ')');
    }
    await pause(100);
  }
}

const press = (game, t, holdMs = 60) => touchAt(game, t.x + t.width / 2, t.y + t.height / 2, holdMs);

// The sound-mode popup opens over a picture each time the painting screen starts.
async function closeSoundPopup(game) {
  await waitForPixel(game, [640, 280], isCream, 'the sound-mode popup');
  await pause(1500);
  await tap(game, [860, 395]);
  await waitForPixel(game, [640, 280], (rgb) => !isCream(rgb), 'the picture once the popup closed');
  await pause(1000);
}

// Five strokes side by side below the popup's place: a band wide enough to show in a thumbnail.
const strokes = [0, 1, 2, 3, 4].map((i) => line([260, 480 + i * 18], [980, 480 + i * 18], 24));
const strokePoints = strokes.flatMap((path) => path.slice(3, -3));

const near = (a, b) => !differs(a, b, 60);

// How many pixels of the card's rectangle show `colour`.
function pixelsOfColour(pixels, card, colour) {
  let count = 0;
  for (let y = Math.ceil(card.y); y < card.y + card.height; y += 2) {
    for (let x = Math.ceil(card.x); x < card.x + card.width; x += 2) {
      count += near(pixelAt(pixels, x, y), colour) ? 1 : 0;
    }
  }
  return count;
}

const isGalleryCard = (t) => /\/Gallery\/Content\/[^/]+$/.test(t.path) && !t.path.endsWith('/NewPicture');

async function cardWithColour(game, colour, when) {
  const card = await waitForTouchable(game, 'HomeScene', isGalleryCard, `a picture's card ${when}`);
  let count = 0;
  for (let i = 0; i < 50 && count < 20; ++i) {
    await pause(200);  // the thumbnail is drawn once the card is laid out
    count = pixelsOfColour(await canvasPixels(game.page), card, colour);
  }
  assert.ok(count >= 20, `the card at ${card.path} ${when} shows the stroke's colour ` +
                         `${Array.from(colour)} (${count} pixels)`);
  return card;
}

test('a picture survives a reload, opens again with its paint, and exports as a PNG', async () => {
  const game = await openGame(shared.browser, shared.site.url + '?scene=HomeScene');
  try {
    await press(game, await waitForTouchable(game, 'HomeScene', (t) => t.path === 'Canvas/Play', 'Play'));
    await waitForTouchable(game, 'PaintingScene', () => true, 'a button');
    await closeSoundPopup(game);
    await tap(game, paintingScreen.button);  // the green colour
    await pause(800);
    const blank = await canvasPixels(game.page);
    for (const path of strokes) {
      await paintWithFingers(game, [path]);
    }
    await pause(500);
    const painted = await canvasPixels(game.page);
    const colour = pixelAt(painted, 620, 516);
    assert.ok(differs(colour, pixelAt(blank, 620, 516)) && !isWhite(colour), 'the stroke shows');
    assert.ok(colour[1] > colour[0] + 40 && colour[1] > colour[2] + 40, `green paint, not ${colour}`);

    await press(game, await waitForTouchable(game, 'PaintingScene', (t) => t.path.endsWith('/ButtonHome'),
                                             'home'));
    await cardWithColour(game, colour, 'after painting');

    await pause(1500);  // the browser's storage is written after the save
    await game.page.reload();
    await game.page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined, null,
                                    { timeout: 60000 });
    const card = await cardWithColour(game, colour, 'after the reload');
    await screenshot(game, 'pictures-home-after-reload');

    await press(game, card);
    await waitForTouchable(game, 'PaintingScene', () => true, 'a button');
    await closeSoundPopup(game);
    await screenshot(game, 'pictures-reopened');
    const reopened = await canvasPixels(game.page);
    const missing = strokePoints.filter(([x, y]) => !near(pixelAt(reopened, x, y), colour));
    assert.ok(missing.length <= strokePoints.length / 20,
              `the stroke is back on the canvas (${missing.length} of ${strokePoints.length} ` +
              `points lack it, e.g. ${missing.slice(0, 3).map((p) => p.map(Math.round)).join(' ')})`);

    // The export waits behind the grown-ups' check of the centred card: the strip is swiped to
    // bring the picture's card to the middle.
    await press(game, await waitForTouchable(game, 'PaintingScene', (t) => t.path.endsWith('/ButtonHome'),
                                             'home'));
    const shown = await waitForTouchable(game, 'HomeScene', isGalleryCard, "the picture's card");
    const from = [shown.x + shown.width / 2, shown.y + shown.height / 2];
    await paintWithFingers(game, [line(from, [640, from[1]], 20)], { frameMs: 30 });
    await pause(1500);
    const padlock = await waitForTouchable(game, 'HomeScene',
                                           (t) => /\/Gallery\/Content\/.+\/GrownUps$/.test(t.path),
                                           "the card's grown-ups' button");
    await press(game, padlock);
    let ring;
    for (let i = 0; i < 100 && !ring; ++i) {
      await pause(100);
      const screen = await describeScreen(game);
      for (const { text } of screen.texts) {
        const named = /hold the (\w+) circle/i.exec(text);
        if (named) {
          const name = named[1][0].toUpperCase() + named[1].slice(1).toLowerCase();
          ring = screen.touchables.find((t) => t.reachable && t.path.endsWith('/Ring' + name));
        }
      }
    }
    assert.ok(ring, "the grown-ups' check names a circle to hold");
    await press(game, ring, 2600);
    const exportButton = await waitForTouchable(game, 'HomeScene', (t) => t.path.endsWith('/Export'),
                                                'the export button');
    const downloaded = game.page.waitForEvent('download', { timeout: 20000 });
    await press(game, exportButton);
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^fingerpaint-.+\.png$/);
    const chunks = [];
    for await (const chunk of await download.createReadStream()) {
      chunks.push(chunk);
    }
    const png = Buffer.concat(chunks);
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const exported = decodePng(png);
    const scale = exported.width / 1280;
    const at = ([x, y]) => {
      const i = (Math.round(y * scale) * exported.width + Math.round(x * scale)) * 4;
      return exported.data.slice(i, i + 4);
    };
    assert.ok(near(at([620, 516]), colour), `the exported picture holds the stroke (${at([620, 516])})`);
    assert.ok(isWhite(at([640, 200])), 'and the white paper around it');
  } finally {
    await closeGame(game);
  }
});
