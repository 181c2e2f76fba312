// Keeps the release's files from the first visit on and serves them from
// there, without asking the host: the page opens at once whether the host
// answers, answers with an error, never answers, or cannot be reached. The
// cache is named after the release and the files' content (worker.py): a
// new release is a new worker, which the browser fetches while the page is
// open; it fills its own cache, takes over and deletes the old caches, and
// the next visit opens the new release.
var CACHE = '{{{ CACHE }}}';
var FILES = {{{ FILES }}};

self.addEventListener('install', function (event) {
  // Where the browser can (Chromium), it takes the kept files from this
  // release's cache itself, without starting this worker first: a repeat
  // visit's window comes sooner. The routes go with this worker: the next
  // release's worker routes to its own cache, and a file not in the cache
  // is fetched from the host. Elsewhere the fetch handler below serves them.
  var routed = event.addRoutes && event.addRoutes(FILES.map(function (file) {
    return { condition: { urlPattern: file[0] }, source: { cacheName: CACHE } };
  }));
  event.waitUntil(Promise.resolve(routed).catch(function () {}).then(function () {
    return caches.open(CACHE);
  }).then(function (cache) {
    // From the host itself (the browser's HTTP cache may hold the last
    // release's), and only as this release has them: a host that has this
    // worker before the release's other files fails the install, and the
    // browser tries again at the next visit.
    return cache.addAll(FILES.map(function (file) {
      return new Request(file[0], { cache: 'reload', integrity: file[1] });
    }));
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

// The release's files from the cache; anything else from the host.
self.addEventListener('fetch', function (event) {
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request);
  }).then(function (kept) {
    return kept || fetch(event.request);
  }));
});
