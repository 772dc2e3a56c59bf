// A tour of the game the way a child plays it: press whatever a press can reach and was not pressed
// yet, until nothing new comes up; back (the browser's back button) leaves a screen or popup whose
// buttons are all done. After each press the frames must go on and the page must have logged no
// error; `check(screen, what)` looks at each screen on the way, and a screenshot of each is left.
import { assertFramesGoOn, assertNoPageError, describeScreen, screenshot, touchAt } from './harness.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
  // What each press led to, state by state, and which keys each state shows: the way back to a
  // button seen but not yet pressed is the shortest known chain of presses.
  const transitions = new Map();  // state -> Map(press key -> state)
  const shows = new Map();  // state -> keys reachable there
  const wayToSomethingNew = (from) => {
    const queue = [[from, null]];
    const visited = new Set([from]);
    while (queue.length > 0) {
      const [at, first] = queue.shift();
      if (first && (shows.get(at) ?? []).some((k) => !pressed.has(k))) {
        return first;
      }
      for (const [press, to] of transitions.get(at) ?? []) {
        if (!visited.has(to)) {
          visited.add(to);
          queue.push([to, first ?? press]);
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
    // A press blocks input for a moment and popups animate: wait for something new to press.
    let screen;
    let next;
    for (let wait = 0; wait < 30 && !next; ++wait) {
      if (wait > 0) {
        await pause(100);
      }
      screen = await describeScreen(game);
      for (const t of screen.touchables.filter((t) => t.reachable && !isRing(t))) {
        seen.add(key(screen, t));
      }
      const ring = ringToHold(screen);
      next = (ring && !pressed.has(key(screen, ring)) ? ring : undefined) ??
             screen.touchables.find((t) => t.reachable && !isRing(t) && !pressed.has(key(screen, t)));
    }
    // What the last press led to shows once its block time is over, here.
    if (screen.touchables.some((t) => t.reachable)) {
      const now = state(screen);
      shows.set(now, screen.touchables.filter((t) => t.reachable && !isRing(t)).map((t) => key(screen, t)));
      if (lastPress && now !== lastPress.before) {
        leadsOn.add(lastPress.key);
        if (!transitions.has(lastPress.before)) {
          transitions.set(lastPress.before, new Map());
        }
        transitions.get(lastPress.before).set(lastPress.key, now);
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
      const way = wayToSomethingNew(state(screen));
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

