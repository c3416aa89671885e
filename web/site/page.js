// The page around the game's module: the canvas's size, the download with
// its progress bar, the messages when the game cannot run, and the module's
// start-up (see engine/backends/web for the module's side).
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var message = document.getElementById('message');

  function say(text) {
    loading.hidden = true;
    canvas.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // A length of the viewport in whole CSS pixels (the game's window is whole
  // points) that covers every device pixel of it: at a ratio such as 2.625 the
  // viewport's last device pixel is only partly inside its CSS width, and
  // still shown, so the canvas takes one pixel more, half of it cut off on
  // either side.
  function covering(length, ratio) {
    var device = length * ratio;
    return Math.abs(device - Math.round(device)) < 1e-6 ? length : length + 1;
  }

  // The canvas fills the viewport, whichever way up: the game fits its
  // scene into it and fills the room beside a portrait scene with the
  // scene's backdrop.
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight, ratio = window.devicePixelRatio || 1;
    var cw = covering(w, ratio), ch = covering(h, ratio);
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = (w - cw) / 2 + 'px';
    canvas.style.top = (h - ch) / 2 + 'px';
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);

  // No scrolling, zooming, text selection or context menu while playing.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, {passive: false});
  });

  // --- notes and sharing (the game's share item, past the grown-ups' gate) -----------------

  // Notes are the game's own (drawn over the scene, away at the first
  // touch); before the game runs they go to the console.
  window.pimbrellaNote = function (text) {
    if (window.Module && Module.ccall && Module.calledRun) Module.ccall('pimbrella_show_note', null, ['string'], [text]);
    else console.log(text);
  };

  // The text through a hidden text field, for browsers without the clipboard API here.
  function copyByCommand(text) {
    var field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var done = false;
    try { done = document.execCommand('copy'); } catch (e) { done = false; }
    field.remove();
    return done;
  }

  function copyWithNote(line) {
    var copied = function () { window.pimbrellaNote('Copied to the clipboard: ' + line); };
    var byCommand = function () {
      if (copyByCommand(line)) copied();
      else window.pimbrellaNote('To share Pimbrella, send this: ' + line);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(line).then(copied, byCommand);
    else byCommand();
  }

  // A photo of the album saved as a download, asked for by a grown-up.
  function savePhoto(photo) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([photo.bytes], {type: 'image/png'}));
    link.download = photo.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    window.pimbrellaNote('Saved: ' + photo.name);
  }

  // Web Share where the browser has it, with the photo where it takes
  // files; else the text and address on the clipboard, and a note saying so,
  // or, for a photo from the album (`save`), the photo saved.
  window.pimbrellaShare = function (text, url, photo, save) {
    var address = url || (window.location.origin + window.location.pathname);
    var data = {title: document.title, text: text, url: address};
    if (photo && typeof File === 'function') {
      var file = new File([photo.bytes], photo.name, {type: 'image/png'});
      if (navigator.canShare && navigator.canShare({files: [file]})) data.files = [file];
    }
    var line = text ? text + ' ' + address : address;
    if (save && photo && !data.files) {
      savePhoto(photo);
      return;
    }
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) {
      copyWithNote(line);
      return;
    }
    navigator.share(data).then(function () {
      console.log('share: handed to the browser' + (data.files ? ' with the photo' : ''));
    }, function (e) {
      if (e && e.name === 'AbortError') return;  // the grown-up closed the share sheet
      if (save && photo) savePhoto(photo);
      else copyWithNote(line);
    });
  };

  function webglMissing() {
    try {
      var probe = document.createElement('canvas');
      return !(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return true;
    }
  }
  if (webglMissing()) {
    say('This browser cannot draw the game (WebGL is off or missing). ' +
        'Try another browser, or turn on hardware acceleration in its settings.');
    return;
  }

  // Downloads a file as bytes, adding its progress to the bar.
  var parts = {};
  function showProgress() {
    var loaded = 0, total = 0;
    Object.keys(parts).forEach(function (k) { loaded += parts[k].loaded; total += parts[k].total; });
    if (total > 0) progress.style.width = Math.min(100, 100 * loaded / total).toFixed(1) + '%';
  }
  function download(name, guess) {
    parts[name] = {loaded: 0, total: guess};
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      var size = Number(response.headers.get('Content-Length')) || guess;
      parts[name].total = size;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          parts[name].loaded = got;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  var failed = false;
  function fail(why) {
    if (failed) return;
    failed = true;
    console.error('the game could not start: ' + why);
    say('The game could not be loaded. Check the connection and reload the page.');
  }

  var params = new URLSearchParams(window.location.search);
  var autoplay = params.has('autoplay');

  // WebAssembly's promise integration lets ?autoplay pause the module at
  // every frame so that the page draws it; without it the run still
  // completes, drawing only at its end.
  var suspending = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';

  Promise.all([download('pimbrella.wasm', 4e6), download('pimbrella.data', 3e6)]).then(function (files) {
    var wasm = files[0], data = files[1];
    window.Module = {
      canvas: canvas,
      getPreloadedPackage: function () { return data; },
      instantiateWasm: function (imports, done) {
        // An optimised module's imports and exports go by short names: the
        // yield is found by its function's name, the entry by its wrapper.
        if (suspending && autoplay) {
          Object.keys(imports).forEach(function (module) {
            Object.keys(imports[module]).forEach(function (key) {
              var f = imports[module][key];
              if (typeof f === 'function' && f.name === 'pimbrella_yield_frame') {
                imports[module][key] = new WebAssembly.Suspending(function () {
                  return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
                });
              }
            });
          });
        }
        WebAssembly.instantiate(wasm, imports).then(function (result) {
          var exports = result.instance.exports;
          if (suspending && autoplay) {
            var entry = /\["asm"\]\["([^"]+)"\]/.exec(String(Module._pimbrella_autoplay));
            var name = entry ? entry[1] : 'pimbrella_autoplay';
            var wrapped = {};
            wrapped[name] = WebAssembly.promising(exports[name]);
            exports = Object.assign({}, exports, wrapped);
          }
          done({exports: exports}, result.module);
        }, function (e) { fail(e); });
        return {};
      },
      onRuntimeInitialized: function () {
        loading.hidden = true;
        window.dispatchEvent(new Event('gamestarted'));  // every file in hand (app.js)
      },
      postRun: [function () {
        if (!autoplay) return;
        Promise.resolve(Module._pimbrella_autoplay()).then(function (status) {
          console.log('autoplay finished with status ' + status);
          window.pimbrellaAutoplayStatus = status;
        }, function (e) { console.error('autoplay stopped: ' + e); });
      }],
      onAbort: function (what) { fail(what); },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); }
    };
    var script = document.createElement('script');
    script.src = 'pimbrella.js';
    script.onerror = function () { fail('pimbrella.js'); };
    document.body.appendChild(script);
  }, fail);

  // The sound's context starts suspended where the browser waits for the
  // player's input before it lets a page play; browsers differ in which input
  // counts (some only a touchend), so every touchend, pointerup and keydown
  // asks again until it runs, and so does the page shown again after the
  // background, where a phone may have stopped it.
  function resumeSound() {
    var sdl = window.Module && Module.SDL2, context = sdl && sdl.audioContext;
    if (!context || context.state === 'running' || context.state === 'closed') return;
    context.resume().catch(function () { /* not allowed yet: the next input asks again */ });
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
  document.addEventListener('visibilitychange', function () { if (!document.hidden) resumeSound(); });

  // A lost WebGL context (a tab left long in the background on a phone) is
  // brought back by a reload; the store keeps every choice.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    say('The game was paused by the browser. Reload the page to go on.');
  });
})();
