// A/B: the painting frame's work (median over the frames of a five-finger stroke) for two sites.
import { launchBrowser, openGame, paintWithFingers, line } from './harness.mjs';
import { serveFolder } from '../server.mjs';
import { paintingScreen } from './screens.mjs';
const browser = await launchBrowser();
const sites = { A: '/tmp/download-siteA', B: '/work/wt/download/build/web/site' };
const results = { A: [], B: [] };
for (let round = 0; round < 3; ++round) {
  for (const name of ['A', 'B']) {
    const site = await serveFolder(sites[name]);
    const game = await openGame(browser, site.url + paintingScreen.query + '&windowed');
    await paintingScreen.prepareMultiTouch(game);
    const medians = [];
    for (let pass = 0; pass < 3; ++pass) {
      await game.page.evaluate(() => window.fingerpaintFrames.reset());
      await game.page.evaluate(() => { window.fpWork = []; const f = Module.onGameFrame; Module.onGameFrame = (ms) => { window.fpWork.push(ms); f(ms); }; });
      const lanes = paintingScreen.strokeLanes(5).map(([a, b]) => line(a, b, 60));
      await paintWithFingers(game, lanes);
      const work = await game.page.evaluate(() => window.fpWork.slice().sort((a, b) => a - b));
      medians.push(work[Math.floor(work.length / 2)]);
      await game.page.evaluate(() => { Module.onGameFrame = Module.onGameFrame; });
    }
    results[name].push(...medians);
    await game.context.close();
    await site.close();
  }
}
console.log(JSON.stringify(results));
const med = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log('median work A (before)', med(results.A).toFixed(3), 'B (now)', med(results.B).toFixed(3), 'ratio B/A', (med(results.B) / med(results.A)).toFixed(3));
await browser.close();
