'use strict';
// The page's service worker: the page, the engine (with the demo story inside it) and their
// files are cached at install, so the page starts and plays with no network. The build writes
// the list of files and a cache name that changes with them, so a new version replaces the old
// cache whole; stories served beside the page still come from the network.
const CACHE = 'panelplay-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('panelplay-') &&
      name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page is the same whatever its query (?adapter=, ?own=), so it matches without one.
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(navigation ? './' : request, { ignoreSearch: navigation }))
    .then((cached) => cached || fetch(request)));
});
