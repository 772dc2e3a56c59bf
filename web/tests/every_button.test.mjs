// Every button of every screen and popup, pressed the way a child presses them, on phones and
// tablets either way up: after each press the frames go on and the page logged no error, and on
// every screen on the way each button a press can reach lies inside the window and, on a phone, is
// at least 9 mm across. Screenshots of each step are left in build/web/screenshots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { closeGame, openGame, siteAndBrowser } from './harness.mjs';
import { pressEverything } from './tour.mjs';

const shared = siteAndBrowser();

// A phone's CSS pixel is its density-independent pixel, 1/160 inch.
const cssPixelsPerMillimetre = 160 / 25.4;
const minimumMillimetres = 9;

// The whole tour (every button) on the narrowest screen; the other sizes walk a shorter one, which
// reaches every screen and most popups, for their layout.
const devices = [
  { name: 'phone-portrait', page: { width: 390, height: 844, scale: 3, mobile: true }, phone: true,
    every: true },
  { name: 'phone-landscape', page: { width: 844, height: 390, scale: 3, mobile: true }, phone: true },
  { name: 'tablet-landscape', page: { width: 1024, height: 768, scale: 2, mobile: true }, phone: false },
  { name: 'tablet-portrait', page: { width: 768, height: 1024, scale: 2, mobile: true }, phone: false },
];

// Every problem of the layout on one screen, as text.
function layoutProblems(screen, device) {
  const problems = [];
  const { width, height } = device.page;
  for (const t of screen.touchables.filter((touchable) => touchable.reachable)) {
    const name = `${screen.scene}: ${t.path}`;
    if (t.x < -1 || t.y < -1 || t.x + t.width > width + 1 || t.y + t.height > height + 1) {
      problems.push(`${name} is cut by the window: ${t.x.toFixed(0)},${t.y.toFixed(0)} ` +
                    `${t.width.toFixed(0)}x${t.height.toFixed(0)} in ${width}x${height}`);
    }
    const millimetres = Math.min(t.width, t.height) / cssPixelsPerMillimetre;
    if (device.phone && millimetres < minimumMillimetres - 0.05) {
      problems.push(`${name} is ${millimetres.toFixed(1)} mm across`);
    }
  }
  return problems;
}

for (const device of devices) {
  test(`on a ${device.name.replace('-', ' ')} ${device.every ? 'every button answers, ' : 'the buttons '}` +
       'fit and are big enough',
       { timeout: device.every ? 1200000 : 300000 }, async () => {
    const game = await openGame(shared.browser, shared.site.url + '?windowed', device.page);
    const problems = new Set();
    try {
      const { pressed, seen, opened, steps } = await pressEverything(game, device.name, (screen) => {
        for (const problem of layoutProblems(screen, device)) {
          problems.add(problem);
        }
      }, device.every ? 500 : 40);
      if (device.every) {
        const missed = [...seen].filter((k) => !pressed.has(k));
        assert.deepEqual(missed, [], 'buttons seen but never pressed');
      }
      for (const wanted of ['PaintingScene: Canvas/ButtonHome', 'HomeScene: Canvas/Play']) {
        assert.ok(pressed.has(wanted), `${wanted} pressed; pressed: ${[...pressed].join(', ')}`);
      }
      assert.ok(opened.some((url) => new URL(url).pathname.endsWith('/privacy.html')),
                `the privacy page opens beside the game in a new tab; opened: ${opened.join(', ')}`);
      console.log(`${device.name}: pressed ${pressed.size} buttons in ${steps} steps; opened ${opened.join(', ')}`);
      assert.deepEqual([...problems], [], 'the layout');
    } finally {
      await closeGame(game);
    }
  });
}
