// Keeps the game's files so that it starts without a network after one visit. The build writes
// the version (a hash of every file) and the file list in place of the two markers below; a new
// build is a new cache, filled whole before it is used, so a page never mixes two builds' files.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'fingerpaint-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('fingerpaint-') && name !== cacheName) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The game's files come from this version's cache; a page opened as "index.html?scene=…" is the
// same page. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href
                                             : request;
    const kept = await cache.match(key, { ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
