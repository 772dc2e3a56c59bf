// How long a first visit takes to its first frame over a slow phone network (4 Mbit/s down, 150 ms
// latency), and what went over the wire; then when the later screens' packs are all in. A figure to watch, not a test: run by
// scripts/test-web.sh, or  node web/bench/first_frame.mjs. The server itself paces its answers:
// Chromium's own throttling leaves the program's fetches of its .wasm and .data unthrottled.
import { launchBrowser, serveSite } from '../tests/harness.mjs';

const site = await serveSite({ latencyMs: 150, bitsPerSecond: 4e6 });
const browser = await launchBrowser();
try {
  const runs = [];
  for (let run = 0; run < 2; ++run) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                               deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    const encodings = new Set();
    cdp.on('Network.dataReceived', (event) => { bytes += event.encodedDataLength; });
    cdp.on('Network.responseReceived', (event) => {
      const encoding = event.response.headers['content-encoding'] ?? event.response.headers['Content-Encoding'];
      if (encoding) {
        encodings.add(encoding);
      }
    });
    const started = Date.now();
    await page.goto(site.url + '?windowed');
    await page.waitForFunction(() => window.fingerpaintFirstFrame !== undefined, null,
                               { timeout: 120000, polling: 50 });
    const ms = Date.now() - started;
    const firstFrameBytes = bytes;
    // The later screens' packs follow the first frame.
    await page.waitForFunction(() => window.fingerpaintFilesIn !== undefined, null,
                               { timeout: 120000, polling: 50 });
    runs.push({ ms, allMs: Date.now() - started, firstFrameBytes, bytes,
                encodings: [...encodings].join(',') });
    await context.close();
  }
  for (const { ms, allMs, firstFrameBytes, bytes, encodings } of runs) {
    console.log(`first frame at 4 Mbit/s, 150 ms: ${(ms / 1000).toFixed(2)} s, ` +
                `${(firstFrameBytes / 1e6).toFixed(2)} MB over the wire ` +
                `(${encodings || 'no encoding'}); every file in at ${(allMs / 1000).toFixed(2)} s, ` +
                `${(bytes / 1e6).toFixed(2)} MB`);
  }
} finally {
  await browser.close();
  await site.close();
}
