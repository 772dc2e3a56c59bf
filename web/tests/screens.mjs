import { pause, waitForPixel } from './harness.mjs';

// Where things are on the screens the browser tests play, in points of the 1280 × 800 reference
// screen.
const isCream = ([r, g, b]) => r > 230 && g > 220 && b > 180 && b < 245;
const isWhite = ([r, g, b]) => r > 245 && g > 245 && b > 245;

export async function tap(game, at) {
  const [x, y] = game.toPage(at);
  await game.cdp.send('Input.dispatchTouchEvent',
                      { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
  await pause(60);
  await game.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await pause(250);
}

// The painting screen ("PaintingScene"): home top left, options and the two touch modes down the
// right, nine colours along the bottom; the sound-mode popup is open when it starts.
export const paintingScreen = {
  query: '?scene=PaintingScene',
  async prepareMultiTouch(game) {
    // The screen's opening sequence and each button's block time run in game time, which falls
    // behind the clock when a loaded machine draws few frames: the waits are generous.
    // The sound-mode popup opens after the screen's opening block; the tap waits for its panel.
    await waitForPixel(game, [640, 280], isCream, 'the sound-mode popup');
    await pause(1500);
    await tap(game, [860, 395]);       // sound mode: effects (closes the popup)
    await waitForPixel(game, [640, 280], isWhite, 'the white picture once the popup closed');
    await pause(1500);
    await tap(game, [1204, 334]);      // two fingers: multi-touch
    await pause(1500);
  },
  // Separate vertical lanes over the picture, clear of the buttons, one per finger.
  strokeLanes(fingers) {
    const lanes = [];
    for (let i = 0; i < fingers; ++i) {
      const x = 220 + i * (820 / Math.max(1, fingers - 1));
      lanes.push([[x, 160], [x + 20, 600]]);
    }
    return lanes;
  },
  button: [523, 733],      // the green colour
  pastButton: [523, 380],  // straight up into the picture
};

// The first screens: the start count is kept in the settings.
export const firstScreens = {
  query: '',
  settingsFile: '/home/web_user/.local/share/fingerpaint/settings.json',
};
