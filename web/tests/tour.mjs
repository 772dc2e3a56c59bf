// A tour of the game the way a child plays it: press whatever a press can reach and was not pressed
// yet, until nothing new comes up; back (the browser's back button) leaves a screen or popup whose
// buttons are all done. After each press the frames must go on and the page must have logged no
// error; `check(screen, what)` looks at each screen on the way, and a screenshot of each is left.
import { assertFramesGoOn, assertNoPageError, describeScreen, pause, screenshot, touchAt }
  from './harness.mjs';

// The grown-ups' check names the circle to hold in its instruction ("… hold the BLUE circle …").
function ringToHold(screen) {
  for (const { text } of screen.texts) {
    const named = /hold the (\w+) circle/i.exec(text);
    if (named) {
      const colour = named[1][0].toUpperCase() + named[1].slice(1).toLowerCase();
      return screen.touchables.find((t) => t.reachable && t.path.endsWith('/Ring' + colour));
    }
  }
  return undefined;
}

const key = (screen, touchable) => `${screen.scene}: ${touchable.path}`;

// Where each button that can be pressed lies: the same twice in a row when nothing moves.
const layout = (screen) => screen.scene + '|' + screen.touchables.filter((t) => t.reachable)
  .map((t) => `${t.path}@${Math.round(t.x)},${Math.round(t.y)},${Math.round(t.width)}`).join(';');

export async function pressEverything(game, name, check = () => {}, maxSteps = 150) {
  // A link opens in a new tab, which hides the game as it would on a phone: the tour notes where it
  // went, closes it and comes back.
  const opened = [];
  const onPage = async (page) => {
    await page.waitForLoadState('domcontentloaded', { timeout: 5000 }).catch(() => {});
    opened.push(page.url());
    await page.close().catch(() => {});
    await game.page.bringToFront();
  };
  game.context.on('page', onPage);
  const pressed = new Set();
  const seen = new Set();
  const presses = new Map();  // how often each was pressed
  const leadsOn = new Set();  // presses that changed what could be pressed
  const state = (screen) => screen.scene + '|' +
    screen.touchables.filter((t) => t.reachable).map((t) => t.path).sort().join(',');
  const backTried = new Set();  // states where back was pressed
  // What each press led to: the buttons a press showed when it changed the screen. The way back to
  // a button seen but not yet pressed is the shortest known chain of presses from what is on the
  // screen now. Chains go by buttons, not by whole screens, since a screen changes as the tour goes
  // (the gallery gains a card for each picture painted).
  const ledTo = new Map();  // press key -> keys reachable after it
  const wayToSomethingNew = (here) => {
    const queue = here.map((k) => [k, k]);
    const visited = new Set(here);
    while (queue.length > 0) {
      const [at, first] = queue.shift();
      const after = ledTo.get(at) ?? [];
      if (after.some((k) => !pressed.has(k))) {
        return first;
      }
      for (const k of after) {
        if (!visited.has(k)) {
          visited.add(k);
          queue.push([k, first]);
        }
      }
    }
    return null;
  };
  const isRing = (t) => /\/Ring[A-Z]\w*$/.test(t.path);
  let backsInARow = 0;
  let idle = 0;
  let lastPress = null;
  let steps = 0;
  for (let step = 0; step < maxSteps; ++step, ++steps) {
    // A press blocks input for a moment and popups animate: wait for something new to press, or
    // until the screen has stood still long enough that nothing new is coming.
    let screen;
    let next;
    let still = 0;
    let layoutBefore = null;
    for (let wait = 0; wait < 30 && !next && still < 6; ++wait) {
      if (wait > 0) {
        await pause(100);
      }
      screen = await describeScreen(game);
      const layoutNow = layout(screen);
      still = layoutNow === layoutBefore && screen.touchables.some((t) => t.reachable) ? still + 1 : 0;
      layoutBefore = layoutNow;
      for (const t of screen.touchables.filter((t) => t.reachable && !isRing(t))) {
        seen.add(key(screen, t));
      }
      const ring = ringToHold(screen);
      next = (ring && !pressed.has(key(screen, ring)) ? ring : undefined) ??
             screen.touchables.find((t) => t.reachable && !isRing(t) && !pressed.has(key(screen, t)));
    }
    // What the last press led to shows once its block time is over, here.
    if (screen.touchables.some((t) => t.reachable)) {
      if (lastPress && state(screen) !== lastPress.before) {
        leadsOn.add(lastPress.key);
        ledTo.set(lastPress.key, screen.touchables.filter((t) => t.reachable && !isRing(t))
          .map((t) => key(screen, t)));
      }
    }
    check(screen, `on ${screen.scene} before step ${step}`);
    if (!next && !screen.touchables.some((t) => t.reachable) && idle++ < 30) {
      continue;  // a screen without buttons (the title, the loading bar) goes on by itself
    }
    if (!next && [...seen].every((k) => pressed.has(k))) {
      break;  // everything seen is pressed, and nothing new here
    }
    if (!next) {
      // A known way to a button not pressed yet.
      const way = wayToSomethingNew(screen.touchables.filter((t) => t.reachable).map((t) => key(screen, t)));
      next = way ? screen.touchables.find((t) => t.reachable && key(screen, t) === way) : undefined;
      if (next && isRing(next)) {
        next = ringToHold(screen) ?? next;
      }
    }
    if (!next && ringToHold(screen)) {
      next = ringToHold(screen);  // the grown-ups' check lets the tour on
    }
    if (!next && backTried.has(state(screen))) {
      // Back did not bring anything new: press again what leads on and was pressed least.
      const ring = ringToHold(screen);
      const count = (t) => (presses.get(key(screen, t)) ?? 0) + (leadsOn.has(key(screen, t)) ? 0 : 1000);
      const again = screen.touchables.filter((t) => t.reachable && !isRing(t))
        .sort((p, q) => count(p) - count(q));
      next = ring ?? again[0];
    }
    const before = state(screen);
    let what;
    if (next) {
      backsInARow = 0;
      pressed.add(key(screen, next));
      presses.set(key(screen, next), (presses.get(key(screen, next)) ?? 0) + 1);
      const hold = isRing(next) ? 2600 : 60;
      what = `after pressing ${key(screen, next)}`;
      await touchAt(game, next.x + next.width / 2, next.y + next.height / 2, hold);
      await pause(200);
      await game.page.bringToFront();
    } else {
      ++backsInARow;
      backTried.add(before);
      what = `after back on ${screen.scene}`;
      await game.page.goBack().catch(() => {});
    }
    if (process.env.TOUR_LOG) {
      console.log(`${name} ${step}: ${what}`);
    }
    await assertFramesGoOn(game, what);
    assertNoPageError(game, what);
    lastPress = next ? { key: key(screen, next), before } : null;
    if (next && presses.get(key(screen, next)) === 1) {
      await screenshot(game, `every-button-${name}-${String(step).padStart(3, '0')}-` +
                             next.path.split('/').pop());
    }
  }
  game.context.off('page', onPage);
  return { pressed, seen, opened, steps };
}

