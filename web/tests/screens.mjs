// Where things are on the screens the browser tests play, in CSS pixels of a 1280 × 800 page.
const tap = async (game, [x, y]) => {
  await game.cdp.send('Input.dispatchTouchEvent',
                      { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
  await new Promise((r) => setTimeout(r, 50));
  await game.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await new Promise((r) => setTimeout(r, 200));
};

// The paint demo screen: buttons along the top, the picture below.
export const paintingScreen = {
  query: '',
  async prepareMultiTouch(game) {
    await tap(game, [871, 39]);  // "Multi-touch"
  },
  // Separate vertical lanes over the picture, one per finger.
  strokeLanes(fingers) {
    const lanes = [];
    for (let i = 0; i < fingers; ++i) {
      const x = 120 + i * (1040 / Math.max(1, fingers - 1));
      lanes.push([[x, 150], [x + 30, 720]]);
    }
    return lanes;
  },
  button: [408, 39],       // "Circle"
  pastButton: [408, 400],  // straight down into the picture
  async changeASetting(game) {
    await tap(game, [640, 400]);
  },
  keptSettings: (stored) => stored,
};
