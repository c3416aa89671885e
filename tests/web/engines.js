// The three browser engines the tests drive, each from Debian's packages,
// behind one small interface, so that one test body runs in all of them:
//
//   chromium  Debian's chromium, headless, through the DevTools protocol (playwright-core)
//   firefox   firefox-esr through WebDriver BiDi (puppeteer-core); it draws WebGL only
//             with DISPLAY naming an X server
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver, W3C WebDriver classic
//             over HTTP (the small client below), in a window on DISPLAY
//
// launch(name) gives an engine: { name, can, newContext(size, options), close() },
// and pageScript where the engine needs a script first in each page served.
// A context is a fresh profile of a phone or tablet: { newPage(), close() }
// (options: downloads, locale; in Chromium `playwright`, its own options), and a
// page { goto(url), reload(), evaluate(fn, arg), setViewport(width, height) (the
// window turned or resized, CSS pixels), screenshot(rect: CSS pixels, or none
// for the viewport; a PNG at device pixels), touch(type, fingers), press(key),
// setOffline(offline), onConsole(cb), close() }. Fingers are {x, y, id} in the
// page's CSS pixels; console lines come as (level, text), level one of log,
// info, debug, warning, error (a page error is an error).
//
// `can` says what an engine does not do, so that a case it cannot run is
// skipped with the reason: can.multiTouch, can.exactPixelRatio, can.offlineFlag,
// can.downloads, can.locale, can.quota (each true, or why not).
'use strict';

const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');

// What each engine does not do here, and why.
const CAN = {
  chromium: { multiTouch: true, exactPixelRatio: true, offlineFlag: true, downloads: true, locale: true, quota: true },
  firefox: {
    multiTouch: true, exactPixelRatio: true, offlineFlag: true,
    quota: 'WebDriver BiDi cannot shrink an origin\'s storage quota while the page runs (a fixed limit is a profile setting)',
    downloads: 'WebDriver BiDi hands no download over to its client here',
    locale: 'Firefox takes its languages from the profile, one for the whole browser',
  },
  webkit: {
    multiTouch: 'WebKitWebDriver hands touch actions to the page as one mouse-like pointer',
    exactPixelRatio: 'GTK scales a window by whole numbers only',
    offlineFlag: 'WebDriver classic cannot take the page offline (the server is cut off instead)',
    downloads: 'WebDriver classic hands no download over to its client',
    locale: 'MiniBrowser takes its languages from the environment, one for the whole browser',
    quota: 'WebDriver classic cannot shrink an origin\'s storage quota',
  },
};

function onPath(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* try the next name */ }
  }
  throw new Error(`none of ${names.join(', ')} on PATH (scripts/web.sh test-setup installs them)`);
}

// Helpers this file starts (Xvfb, WebKitWebDriver) end with the test
// process, even when a time limit ends it.
// process, even when a time limit ends it: each leads a process group of its
// own (the driver's browser in it), ended whole.
const helpers = new Set();
const endHelper = (child) => {
  try {
    process.kill(-child.pid, 'SIGTERM');
  } catch (e) { /* already gone */ }
};
process.on('exit', () => helpers.forEach(endHelper));
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => process.exit(128 + 15));
function startHelper(file, args, options) {
  const child = spawn(file, args, { ...options, detached: true });
  helpers.add(child);
  child.on('exit', () => helpers.delete(child));
  child.end = () => endHelper(child);
  return child;
}

// --- the X display -----------------------------------------------------------------------

// The job's display (scripts/test.sh starts one Xvfb for every engine), or,
// run by hand without one, a private Xvfb for this process.
let privateDisplay = null;
async function display() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  if (!privateDisplay) {
    privateDisplay = new Promise((resolve, reject) => {
      const xvfb = startHelper(onPath(['Xvfb']), ['-displayfd', '3', '-screen', '0', '2560x2560x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
      let text = '';
      xvfb.stdio[3].on('data', (d) => {
        text += d;
        if (text.includes('\n')) resolve(`:${text.trim()}`);
      });
      xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it named its display`)));
    });
  }
  return privateDisplay;
}

// --- Chromium ----------------------------------------------------------------------------

function chromiumOptions() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return { executablePath: onPath(['chromium', 'chromium-browser']), args };
}

const playwrightContextOptions = (size, options) => ({
  viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale, hasTouch: true, isMobile: true,
  acceptDownloads: !!options.downloads, locale: options.locale, ...options.playwright,
});

// The adapter's object, and behind it the playwright one's own methods, for
// the Chromium-only cases (`raw` is that object itself).
const withRaw = (own, raw) => new Proxy(own, {
  get: (o, key) => {
    if (key in o) return o[key];
    const value = raw[key];
    return typeof value === 'function' ? value.bind(raw) : value;
  },
});

// A playwright page with the adapter's methods; `cdp` is its DevTools session.
async function chromiumPage(ctx) {
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  const listeners = [];
  const say = (level, text) => listeners.forEach((cb) => cb(level, text));
  page.on('console', (m) => say(m.type(), m.text()));
  page.on('pageerror', (e) => say('error', String(e)));
  return withRaw({
    raw: page,
    cdp,
    onConsole: (cb) => listeners.push(cb),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    screenshot: (rect) => page.screenshot(rect ? { clip: rect } : {}),
    setViewport: (width, height) => page.setViewportSize({ width, height }),
    touch: async (type, fingers) => {
      const touchPoints = type === 'touchEnd' ? [] : fingers.map((f) => ({ x: f.x, y: f.y, id: f.id || 0 }));
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    press: (key) => page.keyboard.press(key),
    setOffline: (offline) => cdp.send('Network.emulateNetworkConditions',
      { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }),
    close: () => page.close(),
  }, page);
}

async function chromium() {
  const browser = await require('playwright-core').chromium.launch(chromiumOptions());
  const wrap = (ctx) => withRaw({ raw: ctx, newPage: () => chromiumPage(ctx), close: () => ctx.close() }, ctx);
  return {
    name: 'chromium',
    can: CAN.chromium,
    browser,
    newContext: async (size, options = {}) => wrap(await browser.newContext(playwrightContextOptions(size, options))),
    // A profile in a folder (not a private window): what Chromium installs an app from.
    persistentContext: async (dir, size) => wrap(await require('playwright-core').chromium.launchPersistentContext(dir, {
      ...chromiumOptions(), ...playwrightContextOptions(size, {}),
    })),
    close: () => browser.close(),
  };
}

// --- Firefox -----------------------------------------------------------------------------

// Each finger one BiDi touch source: down at its first place, moved after,
// all lifted at the touch's end.
function bidiFingers(page) {
  const down = new Map();
  return async (type, fingers) => {
    if (type === 'touchEnd') {
      for (const handle of down.values()) await handle.end();
      down.clear();
      return;
    }
    for (const f of fingers) {
      const id = f.id || 0;
      if (down.has(id)) await down.get(id).move(f.x, f.y);
      else down.set(id, await page.touchscreen.touchStart(f.x, f.y));
    }
  };
}

const BIDI_LEVELS = { warn: 'warning' };

async function firefoxPage(ctx, size) {
  const page = await ctx.newPage();
  await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.scale, hasTouch: true });
  const listeners = [];
  const say = (level, text) => listeners.forEach((cb) => cb(BIDI_LEVELS[level] || level, text));
  page.on('console', (m) => say(m.type(), m.text()));
  page.on('pageerror', (e) => say('error', String(e)));
  return {
    raw: page,
    onConsole: (cb) => listeners.push(cb),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    screenshot: (rect) => page.screenshot(rect ? { clip: rect } : {}),
    setViewport: (width, height) => page.setViewport({ width, height, deviceScaleFactor: size.scale, hasTouch: true }),
    touch: bidiFingers(page),
    press: (key) => page.keyboard.press(key),
    setOffline: (offline) => page.setOfflineMode(offline),
    close: () => page.close(),
  };
}

async function firefox() {
  const browser = await require('puppeteer-core').launch({
    browser: 'firefox',
    executablePath: onPath(['firefox-esr', 'firefox']),
    headless: true,
    env: { ...process.env, DISPLAY: await display() },
    extraPrefsFirefox: {
      'dom.w3c_touch_events.enabled': 1,  // touch events, as on a tablet
      'media.autoplay.default': 0,
      // The page asks for full screen at the first touch; headless, Firefox
      // would make the viewport its made-up screen's size, not the phone's.
      'full-screen-api.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
    },
  });
  return {
    name: 'firefox',
    can: CAN.firefox,
    browser,
    newContext: async (size) => {
      const ctx = await browser.createBrowserContext();
      return { raw: ctx, newPage: () => firefoxPage(ctx, size), close: () => ctx.close() };
    },
    close: () => browser.close(),
  };
}

// --- WebKitGTK ---------------------------------------------------------------------------

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function miniBrowser() {
  for (const dir of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']) {
    if (!fs.existsSync(dir)) continue;
    for (const sub of fs.readdirSync(dir).filter((d) => /^webkit2?gtk-[\d.]+$/.test(d)).sort().reverse()) {
      const file = path.join(dir, sub, 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser (webkit2gtk-driver, installed by scripts/web.sh test-setup)');
}

// WebDriver classic: one command is one HTTP request with a JSON body; an
// error comes back as { value: { error, message } }.
async function webdriver(base, method, route, body) {
  const response = await fetch(base + route, {
    method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok || (reply.value && reply.value.error)) {
    throw new Error(`WebDriver ${method} ${route}: ${reply.value ? `${reply.value.error}: ${reply.value.message}` : response.status}`);
  }
  return reply.value;
}

// WebKit runs no script of ours before the page's own, and WebDriver
// classic has no console: console's methods and the page's errors are
// wrapped into a list, which the client drains as it polls. The test's
// server puts the wrapping first in the game's page, in the offline copy's
// too (`pageScript`); any other page (privacy.html) is wrapped right after
// each navigation, its first lines lost.
const WRAP_CONSOLE = `
  if (!window.__pimbrellaConsole) {
    var lines = window.__pimbrellaConsole = [];
    ['log', 'info', 'debug', 'warn', 'error'].forEach(function (level) {
      var original = console[level].bind(console);
      console[level] = function () {
        lines.push([level === 'warn' ? 'warning' : level, Array.prototype.map.call(arguments, String).join(' ')]);
        original.apply(null, arguments);
      };
    });
    window.addEventListener('error', function (e) { lines.push(['error', String(e.message || e.error)]); });
    window.addEventListener('unhandledrejection', function (e) { lines.push(['error', 'unhandled: ' + e.reason]); });
  }`;

async function webkitPage(driver, size) {
  const listeners = [];
  let session = null;
  let documentId = null;
  const command = (method, route, body) => webdriver(driver.base, method, `/session/${session}${route}`, body);

  // Scripts run as async ones: a promise's value, or its error, comes back.
  // A script cut short by the page going (the page reloads itself once when
  // a new build's worker takes over) comes back as a timeout, or as a result
  // the driver cannot parse: it runs again in the new document.
  const run = async (body, args = []) => {
    const script = `var done = arguments[arguments.length - 1], args = Array.prototype.slice.call(arguments, 0, -1);
        Promise.resolve().then(function () { ${body} }).then(function (v) { done({ ok: v === undefined ? null : v }); },
          function (e) { done({ error: String(e && e.stack || e) }); });`;
    let reply;
    for (let attempt = 1; ; attempt++) {
      try {
        reply = await command('POST', '/execute/async', { script, args });
        break;
      } catch (e) {
        if (attempt === 3 || !/: timeout|Could not parse script result/.test(e.message)) throw e;
        await new Promise((r) => setTimeout(r, 500));
      }
    }
    if (reply && 'error' in reply) throw new Error(reply.error);
    return reply ? reply.ok : null;
  };
  // The console lines gathered since the last poll, and the wrapping anew in
  // a document that has none yet (one reloaded by the page itself).
  const drain = async () => {
    const got = await run(`${WRAP_CONSOLE}; return window.__pimbrellaConsole.splice(0);`);
    for (const [level, text] of got || []) listeners.forEach((cb) => cb(level, text));
  };
  const navigated = async () => {
    await drain();
    documentId = Date.now();
  };
  // Touch actions reach the page as one pointer: the fingers after the first stay up.
  const pointer = (actions) => command('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }],
  });
  let fingerDown = false;
  const poller = setInterval(() => { if (session && documentId) drain().catch(() => {}); }, 250);

  session = (await webdriver(driver.base, 'POST', '/session', {
    // A navigation ends at the document's parse (the game loads its own files
    // after it): with the server cut off, a load event may wait on a request
    // that never ends.
    capabilities: { alwaysMatch: {
      pageLoadStrategy: 'eager', timeouts: { pageLoad: 60000, script: 60000 },
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    } },
  })).sessionId;
  // The window's outer size is asked for; the page's viewport is what is left
  // inside it (a window keeps a width of its own at least: a phone's page may be wider).
  const setViewport = async (width, height) => {
    await command('POST', '/window/rect', { width, height });
    for (let i = 0; i < 3; i++) {
      const inner = await run('return [window.innerWidth, window.innerHeight];');
      if (inner[0] === width && inner[1] === height) break;
      const outer = await command('GET', '/window/rect');
      await command('POST', '/window/rect', { width: outer.width + width - inner[0], height: outer.height + height - inner[1] });
    }
  };
  await setViewport(size.width, size.height);

  return {
    onConsole: (cb) => listeners.push(cb),
    // From a page of the game, the page itself is sent on (WebKitWebDriver's
    // own navigation may wait for ever on a page its worker serves), and the
    // new document awaited by a mark the old one had. WebKit now and then
    // drops a navigation of a page its worker serves, the old document
    // staying, while a request of the page's own went through that worker
    // at once: the page asks its worker for the page first (a worker stopped
    // while idle is started again), then goes, from a timer once the
    // driver's script call has returned.
    goto: async (url) => {
      if (documentId) {
        await run(`window.__pimbrellaLeft = true; var to = ${JSON.stringify(url)};
            return fetch(to).catch(function () {}).then(function () {
              setTimeout(function () { location.href = to; }, 50);
            });`);
        // Still it stayed once in about fifty such goes on this machine, and
        // asked again it went at once: after 20 s it is asked again, and said.
        const end = Date.now() + 60000;
        let askAgainAt = Date.now() + 20000;
        while (await run('return !!window.__pimbrellaLeft || document.readyState === "loading";').catch(() => true)) {
          if (Date.now() > askAgainAt) {
            askAgainAt = Infinity;
            const stayed = await run(`var to = ${JSON.stringify(url)}; if (!window.__pimbrellaLeft) return false;
                setTimeout(function () { if (location.href === to) location.reload(); else location.href = to; }, 50);
                return true;`).catch(() => false);
            if (stayed) console.log(`# WebKit stayed at the old document for 20 s on its way to ${url}: asked again`);
          }
          if (Date.now() > end) {
            const where = await run('return location.href + " (" + document.readyState + ")";').catch((e) => e.message);
            throw new Error(`the page did not go on to ${url}: still at ${where} after 60 s`);
          }
          await new Promise((r) => setTimeout(r, 100));
        }
      } else {
        await command('POST', '/url', { url });
      }
      await navigated();
    },
    reload: async () => {
      await command('POST', '/refresh', {});
      await navigated();
    },
    // The console's lines up to the state a script saw come with its value.
    evaluate: async (fn, arg) => {
      const value = await run(`return (${fn}).apply(null, args);`, arg === undefined ? [] : [arg]);
      await drain();
      return value;
    },
    screenshot: async (rect) => {
      const { PNG } = require('pngjs');
      const png = Buffer.from(await command('GET', '/screenshot'), 'base64');
      if (!rect) return png;
      const shot = PNG.sync.read(png);
      const ratio = shot.width / (await run('return window.innerWidth;'));
      const x0 = Math.round(rect.x * ratio), y0 = Math.round(rect.y * ratio);
      const w = Math.min(shot.width - x0, Math.round(rect.width * ratio)), h = Math.min(shot.height - y0, Math.round(rect.height * ratio));
      const out = new PNG({ width: w, height: h });
      PNG.bitblt(shot, out, x0, y0, w, h, 0, 0);
      return PNG.sync.write(out);
    },
    setViewport,
    touch: async (type, fingers) => {
      if (type === 'touchEnd') {
        if (fingerDown) await pointer([{ type: 'pointerUp', button: 0 }]);
        fingerDown = false;
        return;
      }
      const f = fingers.find((g) => (g.id || 0) === 0) || fingers[0];
      const move = { type: 'pointerMove', x: Math.round(f.x), y: Math.round(f.y), origin: 'viewport', duration: 0 };
      await pointer(fingerDown ? [move] : [move, { type: 'pointerDown', button: 0 }]);
      fingerDown = true;
    },
    press: (key) => command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }],
    }),
    setOffline: null,
    close: async () => {
      clearInterval(poller);
      if (session) await webdriver(driver.base, 'DELETE', `/session/${session}`).catch(() => {});
      session = null;
    },
  };
}

// One WebKitWebDriver per context: its MiniBrowser, started anew, is a fresh
// profile; the device pixel ratio is the window's scale, a whole number in GTK
// (the one below the size's, so that the software renderer's frames stay small).
async function webkitContext(size) {
  const port = await freePort();
  const scale = Math.max(1, Math.floor(size.scale));
  const child = startHelper(onPath(['WebKitWebDriver']), [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: 'ignore', env: { ...process.env, DISPLAY: await display(), GDK_SCALE: String(scale), GDK_DPI_SCALE: '1' },
  });
  const driver = { base: `http://127.0.0.1:${port}` };
  const end = Date.now() + 15000;
  for (;;) {
    try {
      await webdriver(driver.base, 'GET', '/status');
      break;
    } catch (e) {
      if (Date.now() > end) throw new Error(`WebKitWebDriver did not answer on ${port}: ${e.message}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const pages = [];
  return {
    newPage: async () => {
      const page = await webkitPage(driver, size);
      pages.push(page);
      return page;
    },
    close: async () => {
      for (const p of pages) await p.close();
      child.end();
    },
  };
}

async function webkit() {
  return {
    name: 'webkit',
    can: CAN.webkit,
    pageScript: WRAP_CONSOLE,
    newContext: (size) => webkitContext(size),
    close: async () => {},
  };
}

const ENGINES = { chromium, firefox, webkit };

function launch(name) {
  if (!ENGINES[name]) throw new Error(`no engine "${name}": one of ${Object.keys(ENGINES).join(', ')}`);
  return ENGINES[name]();
}

module.exports = { launch, can: (name) => CAN[name], names: Object.keys(ENGINES) };
