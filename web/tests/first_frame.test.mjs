// A first visit over a slow phone network (4 Mbit/s, 150 ms): the first screen shows before the
// files of the later screens have come, and each later screen waits for its own files rather than
// showing without them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { assertFramesGoOn, closeGame, describeScreen, openGame, pause, screenshot, siteAndBrowser,
         touchAt } from './harness.mjs';

// The painting screen's pack is held back until the test lets it go.
let letPaintingPackGo;
const paintingPackMayGo = new Promise((done) => { letPaintingPackGo = done; });
const shared = siteAndBrowser({
    latencyMs: 150, bitsPerSecond: 4e6,
    before: (path) => (path.endsWith('fingerpaint-painting.data') ? paintingPackMayGo : null),
  });



async function waitForScene(game, scene, timeoutMs = 60000) {
  const started = Date.now();
  for (;;) {
    const screen = await describeScreen(game);
    if (screen.scene === scene) {
      return screen;
    }
    if (Date.now() - started > timeoutMs) {
      throw new Error(`never saw ${scene} (still on ${screen.scene})`);
    }
    await pause(20);
  }
}

const packsIn = (game) => game.page.evaluate(() => window.fingerpaintPacksIn.length);

test('the first screen comes before the later files, and each screen after waits for its own',
     async () => {
  const game = await openGame(shared.browser, shared.site.url + '?windowed',
                              { width: 844, height: 390, scale: 3, mobile: true });
  try {
    const first = await describeScreen(game);
    assert.ok(['Intro', 'Splash'].includes(first.scene), `first on ${first.scene}`);
    assert.equal(await packsIn(game), 0, 'no later pack is in at the first frame');

    await waitForScene(game, 'HomeScene');
    assert.ok(await packsIn(game) >= 1, "home shows only once home's pack is in");
    const play = (await describeScreen(game)).touchables.find((t) => t.path === 'Canvas/Play');
    assert.ok(play, 'the play button');
    await pause(1500);  // home's opening block swallows touches
    await touchAt(game, play.x + play.width / 2, play.y + play.height / 2);
    await pause(2000);
    assert.equal((await describeScreen(game)).scene, 'HomeScene',
                 'without its files the painting screen waits');
    await assertFramesGoOn(game, 'while the painting screen waited');
    letPaintingPackGo();
    await waitForScene(game, 'PaintingScene', 20000);
    assert.equal(await packsIn(game), 2, 'the painting screen shows once its pack is in');
    await pause(1500);
    await screenshot(game, 'first-visit-painting-screen');
    // Nothing was missing on the way: the game names a file it cannot read in its log.
    const missing = game.log.filter((line) => /\.(png|ogg|json)\b/.test(line));
    assert.deepEqual(missing, [], 'every file was there when its screen came');
    await game.page.waitForFunction(() => window.fingerpaintFilesIn !== undefined);
  } finally {
    await closeGame(game);
  }
});
