// Keeps the page and its files once it has been visited, and serves them
// from there when the network is gone. The cache is named after their
// content (worker.py): a new release is a new worker, which fills its own
// cache and deletes the old ones.
var CACHE = '{{{ CACHE }}}';
var FILES = {{{ FILES }}};

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The network first, so that a page online is the host's latest; its kept
// copy without one.
self.addEventListener('fetch', function (event) {
  event.respondWith(fetch(event.request).catch(function () {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(event.request, { ignoreSearch: true });
    }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
