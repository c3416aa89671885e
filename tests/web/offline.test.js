// The browser build as an installed app, in Chromium: a new build is taken
// up whole while the store stays, the web app manifest is one Chromium would
// install, and a browser without service workers still plays. (The offline
// visit itself is a case of browser.test.js, in every engine.)
//
// PIMBRELLA_SITE: the built site (build-web/site). Each case serves a copy of
// its own, so that it can be rebuilt and its server cut off.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const h = require('./page');
const site = h.builtSite();

const { PNG } = require('pngjs');
const stampWorker = path.join(__dirname, '..', '..', 'web', 'stamp_worker.py');

let env;
const cleanups = [];

before(async () => { env = await h.startBrowser(site, 'chromium'); });

after(async () => {
  for (const clean of cleanups.reverse()) await clean();
  if (env) await env.close();
});

// A copy of the built site in a folder of its own, its server, and the
// browser pointed at it (`env` for openGame).
async function servedCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pimbrella-site-'));
  fs.cpSync(site, dir, { recursive: true });
  const server = await h.serve(dir);
  cleanups.push(() => { server.close(); fs.rmSync(dir, { recursive: true, force: true }); });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { dir, server, url, env: { ...env, origin: url } };
}

// The site's files (but the worker) and their SHA-256, as the worker lists them.
function siteFiles(dir) {
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    if (name !== 'service-worker.js') files[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex');
  }
  return files;
}

// The page's caches and, for each, its files' SHA-256 by name.
const cachedFiles = (game) => game.page.evaluate(async () => {
  const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
  const all = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    all[name] = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      all[name][new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', bytes));
    }
  }
  return all;
});

const controlled = (game) => h.waitFor('the service worker in control',
  () => game.page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller)));

// How the install of the server's worker ends ('activated' or 'redundant',
// or 'nothing new' once it serves), asked for once more so that an install
// that ended before is seen again.
const installOutcome = (game) => game.page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const ended = (worker) => new Promise((resolve) => worker.addEventListener('statechange', () => {
    if (worker.state === 'redundant' || worker.state === 'activated') resolve(worker.state);
  }));
  const running = registration.installing;
  const found = new Promise((resolve) => registration.addEventListener('updatefound', () => resolve(registration.installing)));
  await registration.update().catch(() => {});
  const worker = running || registration.installing || await Promise.race([found, new Promise((r) => setTimeout(r, 2000))]);
  return worker ? ended(worker) : 'nothing new';
});

test('a rebuilt site is taken up whole on the next online visit, and a stored choice stays', async () => {
  const copy = await servedCopy();
  const ctx = await h.touchContext(env, h.PHONE);
  try {
    // First visit: the sound effects switched off, and stored.
    let game = await h.openGame(copy.env, h.PHONE, '?trace', ctx);
    let d = await h.waitForScene(game, 1);
    await controlled(game);
    await h.waitGameTime(game, 1.5);
    await h.tap(game, h.centre(h.findNode(d, (n) => n.kind === 'item' && n.image === 'setting_btn1.png', 'settings')));
    d = await h.waitFor('the settings open', async () => {
      const v = await h.dump(game);
      return v.state.panel === 'open' && !v.state.panelMoving ? v : null;
    });
    await h.tap(game, h.centre(h.findNode(d, (n) => n.kind === 'item' && n.image === 'sound_1.png', 'sound button')));
    await h.waitFor('the switch stored', async () => {
      const off = (await h.dump(game)).state.effects === false && game.events.some((e) => e.ev === 'store');
      return off && await game.page.evaluate(() => !Module.pimbrellaStore.busy);
    });
    const first = await cachedFiles(game);
    await game.page.close();

    // The rebuild: one file changed, the worker stamped again as the build does.
    const pageJs = path.join(copy.dir, 'page.js');
    const oldPageJs = fs.readFileSync(pageJs);
    fs.appendFileSync(pageJs, '\nwindow.pimbrellaRebuilt = true;\n');
    execFileSync('python3', [stampWorker, copy.dir], { stdio: 'ignore' });
    const rebuilt = siteFiles(copy.dir);
    const newPageJs = fs.readFileSync(pageJs);

    // Half of it on the server (the new worker, the old page.js): the new
    // worker does not take it, and the old build stays whole.
    fs.writeFileSync(pageJs, oldPageJs);
    game = await h.openGame(copy.env, h.PHONE, '?trace', ctx);
    await h.waitForScene(game, 1);
    assert.equal(await installOutcome(game), 'redundant', 'the new worker gave up');
    assert.deepEqual(await cachedFiles(game), first, 'the old cache as it was');
    await game.page.close();

    // All of it: the next visit still runs the old build whole, and takes up the new one.
    fs.writeFileSync(pageJs, newPageJs);
    game = await h.openGame(copy.env, h.PHONE, '?trace', ctx);
    await h.waitForScene(game, 1);
    assert.equal(await game.page.evaluate(() => window.pimbrellaRebuilt), undefined, 'the old page, from the old cache');
    const caches = await h.waitFor('the new build cached, the old cache gone', async () => {
      const now = await cachedFiles(game);
      return Object.keys(now).length === 1 && !(Object.keys(now)[0] in first) ? now : null;
    });
    assert.deepEqual(Object.values(caches), [rebuilt], 'the new cache holds every file of the new build');
    await game.page.close();

    // With the network gone, the new build plays, with the choice made before.
    copy.server.online = false;
    game = await h.openGame(copy.env, h.PHONE, '?trace', ctx);
    d = await h.waitForScene(game, 1);
    assert.equal(await game.page.evaluate(() => window.pimbrellaRebuilt), true, 'the new page');
    assert.equal(d.state.effects, false, 'the sound effects still off');
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('the manifest is one Chromium installs, with icons at the sizes it names', async () => {
  const copy = await servedCopy();
  // Chromium installs nothing from a private window: this profile is a folder.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pimbrella-profile-'));
  const ctx = await env.engine.persistentContext(profile, h.TABLET);
  try {
    const game = await h.openGame(copy.env, h.TABLET, '', ctx);
    await h.waitForScene(game, 1);
    const { url, errors, data } = await game.page.cdp.send('Page.getAppManifest');
    assert.equal(url, copy.url + 'manifest.webmanifest');
    assert.deepEqual(errors, []);
    assert.deepEqual((await game.page.cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    const theme = await game.page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
    assert.equal(manifest.theme_color, theme, 'the page and the manifest have one theme colour');
    const purposes = [];
    for (const icon of manifest.icons) {
      const png = PNG.sync.read(fs.readFileSync(path.join(copy.dir, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      purposes.push(`${icon.purpose} ${icon.sizes}`);
    }
    for (const wanted of ['any 192x192', 'any 512x512', 'maskable 512x512']) assert.ok(purposes.includes(wanted), wanted);
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

// Where a page gets no service worker: none at all (a file opened without a
// server, a page not served securely), or one refused (some private windows).
const WITHOUT_WORKERS = [
  ['no service workers', () => { delete Navigator.prototype.serviceWorker; }],
  ['service workers refused', () => {
    ServiceWorkerContainer.prototype.register = () => Promise.reject(new DOMException('not here', 'SecurityError'));
  }],
];
for (const [name, script] of WITHOUT_WORKERS) {
  test(`${name}: the game plays, and nothing alarming is said`, async () => {
    const copy = await servedCopy();
    const ctx = await h.touchContext(env, h.PHONE);
    try {
      await ctx.raw.addInitScript(script);
      const game = await h.openGame(copy.env, h.PHONE, '?trace', ctx);
      await h.openStrip(game);
      assert.equal(await game.page.raw.locator('#message').isHidden(), true, 'no message to the player');
      assert.deepEqual(game.errors, []);
      assert.deepEqual(game.warnings.filter((w) => /worker|offline/i.test(w)), []);
      assert.ok(game.lines.some((l) => /the game plays while online/.test(l)), 'a quiet line on the console says why');
    } finally {
      await ctx.close();
    }
  });
}
