// The tests read the canvas from Chromium's PNG screenshots with their own small decoder: here it
// must give back, pixel for pixel, what the page itself drew.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng, launchBrowser } from './harness.mjs';

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

test('a screenshot decodes to the pixels the page drew', async () => {
  const page = await browser.newPage({ viewport: { width: 257, height: 131 } });
  try {
    // Noise and gradients, so that the encoder picks every row filter.
    const drawn = await page.evaluate(() => {
      document.body.style.margin = '0';
      const c = document.createElement('canvas');
      c.width = 257;
      c.height = 131;
      document.body.appendChild(c);
      const g = c.getContext('2d');
      const image = g.createImageData(c.width, c.height);
      let seed = 12345;
      for (let y = 0; y < c.height; ++y) {
        for (let x = 0; x < c.width; ++x) {
          const i = (y * c.width + x) * 4;
          seed = (seed * 1103515245 + 12345) >>> 0;
          const noisy = y % 3 === 0;
          image.data[i] = noisy ? seed >>> 24 : x;
          image.data[i + 1] = noisy ? (seed >>> 16) & 0xff : y * 2;
          image.data[i + 2] = (x * y) & 0xff;
          image.data[i + 3] = 255;
        }
      }
      g.putImageData(image, 0, 0);
      return Array.from(g.getImageData(0, 0, c.width, c.height).data);
    });
    const shot = decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 257, height: 131 } }));
    assert.equal(shot.width, 257);
    assert.equal(shot.height, 131);
    let mismatches = 0;
    for (let i = 0; i < drawn.length; ++i) {
      mismatches += shot.data[i] === drawn[i] ? 0 : 1;
    }
    assert.equal(mismatches, 0);
  } finally {
    await page.close();
  }
});

test('what is not a PNG is refused', () => {
  assert.throws(() => decodePng(Buffer.from('GIF89a not a png at all')), /not a PNG/);
});
