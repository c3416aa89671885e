// What makes the page an app on a tablet's home screen, once the game runs
// (page.js says so with the "gamestarted" event): the offline copy kept by
// service-worker.js, full screen, and a screen that stays awake. Each is
// left out quietly where the browser lacks it.
'use strict';

(function () {
  var started = false;

  // --- offline ---------------------------------------------------------------------------

  // The worker is registered once the game's files are in hand, so that a
  // first visit downloads them once, and a new build's worker takes over
  // (and drops the old files) only when no file of this page is still to come.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) {
      console.log('this browser keeps no offline copy here: the game plays while online');
      return;
    }
    navigator.serviceWorker.register('service-worker.js', {updateViaCache: 'none'}).then(function (registration) {
      takeOverWhenInstalled(registration);
      registration.addEventListener('updatefound', function () { takeOverWhenInstalled(registration); });
      // Registering again looks for no new build: asking does (offline, the ask fails and nothing changes).
      if (registration.active) registration.update().catch(function () {});
    }, function (e) {
      console.log('no offline copy here (' + e.name + '): the game plays while online');
    });
  }

  function takeOverWhenInstalled(registration) {
    var worker = registration.waiting || registration.installing;
    if (!worker) return;
    if (worker.state === 'installed') worker.postMessage('take-over');
    else worker.addEventListener('statechange', function () { if (worker.state === 'installed') worker.postMessage('take-over'); });
  }

  // Another page of the game handing over to a new build while this one
  // still loads: this one starts again, all from the new build.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!started) window.location.reload();
    });
  }

  // --- full screen -----------------------------------------------------------------------

  function installed() {
    return ['fullscreen', 'standalone'].some(function (mode) {
      return window.matchMedia('(display-mode: ' + mode + ')').matches;
    }) || navigator.standalone === true;
  }

  // In a browser tab the first touch asks for full screen (the browser
  // grants it only in answer to a touch); an installed app opens so.
  function askFullScreen() {
    var page = document.documentElement;
    if (installed() || document.fullscreenElement || !page.requestFullscreen) return;
    page.requestFullscreen({navigationUI: 'hide'}).then(keepUpright, function () { /* refused: the tab stays as it is */ });
  }
  document.addEventListener('touchend', askFullScreen, {once: true});

  // A phone in full screen is asked to stay upright, where the browser can
  // hold a page so (most only in full screen, and only on a phone or a
  // tablet); a tablet may be played either way up. Where the browser will
  // not, the game itself asks a child to turn a phone held sideways back.
  var kPhoneShortSide = 600;  // CSS pixels: a tablet's screen is wider than this both ways up
  function keepUpright() {
    if (Math.min(screen.width, screen.height) >= kPhoneShortSide) return;
    var orientation = screen.orientation;
    if (!orientation || typeof orientation.lock !== 'function') {
      console.log('orientation: this browser cannot hold the page upright');
      return;
    }
    orientation.lock('portrait').then(function () {
      console.log('orientation: held upright');
    }, function (e) {
      console.log('orientation: not held upright here (' + (e && e.name) + ')');
    });
  }

  // --- the screen stays awake ------------------------------------------------------------

  // The browser lets go of the lock whenever the page is hidden; it is taken
  // again when the page shows.
  var lock = null, asking = false;
  function keepAwake() {
    if (!started || !navigator.wakeLock || document.visibilityState !== 'visible' || lock || asking) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (l) {
      lock = l;
      lock.addEventListener('release', function () { lock = null; });
    }, function () { /* not allowed now (a power saver): the screen may dim */ }).then(function () { asking = false; });
  }
  document.addEventListener('visibilitychange', keepAwake);

  window.addEventListener('gamestarted', function () {
    started = true;
    keepOffline();
    keepAwake();
  }, {once: true});
})();
