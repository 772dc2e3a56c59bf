// A phone turned to landscape and back keeps the picture: the painted strokes come back pixel for
// pixel where they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { assertFramesGoOn, closeGame, decodePng, describeScreen, openGame, pause, siteAndBrowser,
         touchAt } from './harness.mjs';

const shared = siteAndBrowser();


async function pressNamed(game, ending) {
  for (let i = 0; i < 100; ++i) {
    const screen = await describeScreen(game);
    const target = screen.touchables.find((t) => t.reachable && t.path.endsWith(ending));
    if (target) {
      await touchAt(game, target.x + target.width / 2, target.y + target.height / 2);
      return;
    }
    await pause(100);
  }
  throw new Error(`nothing to press named ${ending}`);
}

// The middle of the picture, clear of every button, in CSS pixels of the portrait page.
const middle = { x: 80, y: 260, width: 230, height: 300 };

async function pictureMiddle(game) {
  return decodePng(await game.page.screenshot({ clip: middle }));
}

test('a turn to landscape and back leaves the picture as it was', async () => {
  const page = { width: 390, height: 844, scale: 3, mobile: true };
  const game = await openGame(shared.browser, shared.site.url + '?scene=PaintingScene&windowed', page);
  try {
    await pressNamed(game, '/ButtonEffects');  // the sound-mode popup: effects
    await pause(1500);
    const { cdp } = game;
    const points = [];
    for (let i = 0; i <= 20; ++i) {
      points.push([middle.x + 20 + i * 9, middle.y + 30 + i * 11]);
    }
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [{ x: points[0][0], y: points[0][1], id: 1 }] });
    for (const [x, y] of points.slice(1)) {
      await pause(16);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await pause(500);
    const before = await pictureMiddle(game);
    await game.page.setViewportSize({ width: page.height, height: page.width });
    await assertFramesGoOn(game, 'after turning to landscape', 20);
    await game.page.setViewportSize({ width: page.width, height: page.height });
    await assertFramesGoOn(game, 'after turning back', 20);
    await pause(500);
    const after = await pictureMiddle(game);
    let changed = 0;
    for (let i = 0; i < before.data.length; i += 4) {
      const d = Math.abs(before.data[i] - after.data[i]) + Math.abs(before.data[i + 1] - after.data[i + 1]) +
                Math.abs(before.data[i + 2] - after.data[i + 2]);
      changed += d > 6 ? 1 : 0;
    }
    assert.equal(changed, 0, `${changed} of ${before.data.length / 4} pixels of the picture changed`);
  } finally {
    await closeGame(game);
  }
});
