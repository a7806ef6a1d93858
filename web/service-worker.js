// Keeps the page's files, so that the game plays offline once visited. Each file comes from the
// network while there is one (a new build is never mixed with an old one) and from the copy kept
// at the last visit when there is not.
'use strict';

var KEPT = 'corvane';
var FILES = ['./', 'index.html', 'page.js', 'corvane.js', 'corvane.wasm', 'icon.svg',
             'icon-192.png', 'icon-512.png', 'manifest.webmanifest'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(KEPT).then(function(cache) { return cache.addAll(FILES); })
                      .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(KEPT).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }, function() {
    return caches.match(request, {ignoreSearch: true}).then(function(kept) {
      return kept || Response.error();
    });
  }));
});
