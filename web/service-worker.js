// Keeps the page's files, so that the game plays offline once visited and a return visit starts
// from them at once, whatever the network. Each build's files are kept whole under their versions
// (the build writes them in): the page and what it loads are never mixed across builds. A new build
// is kept in the background as the browser finds this script changed, and plays from the next load.
'use strict';

var KEPT = 'corvane-@V:index.html@-@V:manifest.webmanifest@';
var FILES = ['./', 'page.js?v=@V:page.js@', 'corvane.js?v=@V:corvane.js@',
             'corvane.wasm?v=@V:corvane.wasm@', 'manifest.webmanifest', 'icon.svg', 'icon-192.png',
             'icon-512.png'];

// The files come from the browser's own cache where the page has just loaded them, so a first
// visit fetches each once.
self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(KEPT).then(function(cache) { return cache.addAll(FILES); })
                      .then(function() { return self.skipWaiting(); }));
});

// The builds before are let go once this one is kept.
self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name !== KEPT && /^corvane/.test(name); })
                           .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The kept copy first; the network for anything else. The page is found under any of its
// addresses (index.html, a query).
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(KEPT).then(function(cache) {
    return cache.match(key);
  }).then(function(kept) {
    return kept || fetch(request);
  }));
});
