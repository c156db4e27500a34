// The page's service worker: after one visit the game opens with no network. Every file of
// the build is kept in one cache named after a hash of them all (written in by
// web/FinishPage.cmake), so a new build is a new cache, filled completely before it is used:
// an update that fails half-way leaves the old cache, and the old game, in use.
const CACHE = 'plimble-@PAGE_VERSION@';
const FILES = [@PAGE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
    .catch((error) => caches.delete(CACHE).then(() => { throw error; })));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('plimble-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting version to take over once its own game is running: a running game
// has read all its files, so the next start is the new version's.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The page's own files from the cache (an address's query, "?scene=...", still finds the
// page), anything else from the network; other sites' answers go past untouched.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true, ignoreVary: true}))
    .then((cached) => cached || fetch(request)));
});
