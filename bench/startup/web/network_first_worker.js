// The other way the page's worker could serve it, which repeat_visit.py
// measures beside it (written by platform/web/worker.py as the page's own):
// the host first, its answer taken if it is not an error and comes within
// 3 s; the kept copy otherwise (Workbox's NetworkFirst with
// networkTimeoutSeconds). Installs and takes over as the page's own does.
var CACHE = '{{{ CACHE }}}';
var FILES = {{{ FILES }}};
var TIMEOUT_MS = 3000;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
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

self.addEventListener('fetch', function (event) {
  var kept = caches.open(CACHE).then(function (cache) {
    return cache.match(event.request);
  });
  event.respondWith(new Promise(function (resolve) {
    function keptOr(answer) {
      kept.then(function (found) {
        resolve(found || answer);
      });
    }
    var timer = setTimeout(keptOr, TIMEOUT_MS, Response.error());
    fetch(event.request).then(function (response) {
      clearTimeout(timer);
      if (response.ok) resolve(response);
      else keptOr(response);
    }, function () {
      clearTimeout(timer);
      keptOr(Response.error());
    });
  }));
});
