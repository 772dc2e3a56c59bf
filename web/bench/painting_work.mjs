// The painting frame's work in the browser build: the median work of the frames of a five-finger
// stroke on the painting screen, three strokes in each of three pages. Given two built sites, it
// takes turns between them and prints the ratio (a flag or library change measured in one run).
//   node web/bench/painting_work.mjs [SITE [OTHER_SITE]]     (default: build/web/site)
import { launchBrowser, line, openGame, paintWithFingers, siteFolder } from '../tests/harness.mjs';
import { paintingScreen } from '../tests/screens.mjs';
import { serveFolder } from '../server.mjs';

const sites = process.argv.length > 2 ? process.argv.slice(2) : [siteFolder];
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const browser = await launchBrowser();
try {
  const medians = sites.map(() => []);
  for (let round = 0; round < 3; ++round) {
    for (const [index, folder] of sites.entries()) {
      const site = await serveFolder(folder);
      const game = await openGame(browser, site.url + paintingScreen.query + '&windowed');
      await paintingScreen.prepareMultiTouch(game);
      for (let stroke = 0; stroke < 3; ++stroke) {
        await game.page.evaluate(() => window.fingerpaintFrames.reset());
        await paintWithFingers(game, paintingScreen.strokeLanes(5).map(([a, b]) => line(a, b, 60)));
        medians[index].push(
          await game.page.evaluate(() => window.fingerpaintFrames.summary().work.median));
      }
      await game.context.close();
      await site.close();
    }
  }
  // The page's clock counts in steps of 0.1 ms.
  for (const [index, folder] of sites.entries()) {
    console.log(`painting frame, five fingers: ${median(medians[index]).toFixed(2)} ms median work ` +
                `(${folder})`);
  }
  if (sites.length === 2) {
    console.log(`ratio second / first: ${(median(medians[1]) / median(medians[0])).toFixed(2)}`);
  }
} finally {
  await browser.close();
}
