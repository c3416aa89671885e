// Driving the browser build's page in one of the engines (engines.js): the
// site served on 127.0.0.1, a page of the game with
// its console and trace collected, the running scene's dump, touches in
// design points, and the way into an activity as a finger goes. The browser
// tests (browser.test.js) and the browser benchmark (bench/web_bench.js) use it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const DESIGN_WIDTH = 768;
const PHONE = { width: 412, height: 915, scale: 2.625 };
const TABLET = { width: 768, height: 1024, scale: 2 };

// The built site (PIMBRELLA_SITE); without one the test file is skipped
// (status 77), unless PIMBRELLA_WEB_REQUIRED is set, as in CI.
function builtSite() {
  const site = process.env.PIMBRELLA_SITE || '';
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    const why = `no site at "${site}": scripts/web.sh builds it`;
    if (process.env.PIMBRELLA_WEB_REQUIRED) throw new Error(why);
    console.log(`skipped: ${why}`);
    process.exit(77);
  }
  return site;
}

// --- the site, served on 127.0.0.1 -------------------------------------------------------

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The site's page with `pageScript` first in its head, and the worker's file
// list naming that page's bytes: the offline copy, filled from this server,
// then serves the same page, so the script is first in every document.
function withPageScript(root, pageScript) {
  const page = Buffer.from(fs.readFileSync(path.join(root, 'index.html'), 'utf8')
    .replace('<head>', `<head><script>${pageScript}</script>`));
  const digest = require('crypto').createHash('sha256').update(page).digest('hex');
  const worker = Buffer.from(fs.readFileSync(path.join(root, 'service-worker.js'), 'utf8')
    .replace(/^const SITE = (.*);$/m, (line, json) => {
      const site = JSON.parse(json);
      site.files['index.html'] = digest;
      return `const SITE = ${JSON.stringify(site)};`;
    }));
  return { 'index.html': page, 'service-worker.js': worker };
}

// A server of the folder `root`; `server.online = false` drops every
// connection unanswered, as when the network is gone. `pageScript`, when
// given, goes first into the page's head (withPageScript).
function serve(root, pageScript = null) {
  const replaced = pageScript ? withPageScript(root, pageScript) : {};
  const server = http.createServer((req, res) => {
    if (!server.online) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://x');
    const name = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = replaced[name] || fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  });
  server.online = true;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the browser -------------------------------------------------------------------------

// The engine the tests run in: PIMBRELLA_ENGINE (chromium, firefox or webkit; engines.js).
const engineName = () => process.env.PIMBRELLA_ENGINE || 'chromium';

// The engine, and the site served beside it; close() ends both.
async function startBrowser(site, name = engineName()) {
  const engine = await require('./engines').launch(name);
  const server = await serve(path.resolve(site), engine.pageScript);
  return {
    engine,
    origin: `http://127.0.0.1:${server.address().port}/`,
    close: async () => { await engine.close(); server.close(); },
  };
}

// A fresh profile of a phone or tablet at `size`.
const touchContext = (env, size, options) => env.engine.newContext(size, options);

// A page of the game in a fresh profile at `size` (or in `context`), its
// console collected: `lines` (every console text), `events` (the trace's
// JSON lines), `errors`, `warnings`; `page` is the engine's page.
async function openGame(env, size, query = '?trace', context = null) {
  const ctx = context || await touchContext(env, size);
  const page = await ctx.newPage();
  const game = { env, ctx, page, lines: [], events: [], errors: [], warnings: [], levels: [] };
  page.onConsole((level, text) => {
    game.lines.push(text);
    game.levels.push([level, text]);
    if (level === 'error') game.errors.push(text);
    if (level === 'warning') game.warnings.push(text);
    if (text.startsWith('{')) {
      try { game.events.push(JSON.parse(text)); } catch (e) { /* not a trace line */ }
    }
  });
  await page.goto(env.origin + query);
  return game;
}

// The same tab at the game's address again (`query`), its console's lists
// started anew: a reload as a player does it, with the profile kept.
async function reopen(game, query = '?trace') {
  for (const list of [game.lines, game.events, game.errors, game.warnings, game.levels]) list.length = 0;
  await game.page.goto(game.env.origin + query);
  return game;
}

async function waitFor(what, check, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const dump = (game) => game.page.evaluate(() => JSON.parse(Module.ccall('pimbrella_dump', 'string')));

async function waitForScene(game, n) {
  return waitFor(`screen ${n}`, async () => {
    const ready = await game.page.evaluate(() => typeof Module !== 'undefined' && !!Module.calledRun);
    if (!ready) return null;
    const d = await dump(game);
    return d.n === n ? d : null;
  });
}

// Game time as the dump reports it, after at least `seconds` more of it.
async function waitGameTime(game, seconds) {
  const start = (await dump(game)).t;
  return waitFor(`${seconds} s of game time`, async () => {
    const d = await dump(game);
    return d.t >= start + seconds ? d : null;
  });
}

// The canvas's box in the page's CSS pixels.
const canvasBox = (game) => game.page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
});

// The running scene's points (origin bottom left) to the page's CSS pixels,
// where the game draws them: the scene fitted into the canvas (dump.view).
async function toPage(game, p) {
  const box = await canvasBox(game);
  const { view } = await dump(game);
  const cssPerPixel = box.width / view.frame[0];
  return {
    x: box.x + (view.origin[0] + p.x * view.scale) * cssPerPixel,
    y: box.y + (view.origin[1] + (view.shown[1] - p.y) * view.scale) * cssPerPixel,
  };
}

const centre = (node) => ({ x: node.box[0] + node.box[2] / 2, y: node.box[1] + node.box[3] / 2 });

function findNode(d, pred, what) {
  const n = d.nodes.find((node) => node.visible && pred(node));
  assert.ok(n, `no ${what} on ${d.scene}`);
  return n;
}

// One touch event with the given fingers ({x, y} in design points, id).
async function touch(game, type, fingers) {
  const touchPoints = [];
  for (const f of fingers) {
    const p = await toPage(game, f);
    touchPoints.push({ x: p.x, y: p.y, id: f.id || 0 });
  }
  await game.page.touch(type, touchPoints);
  await nextFrames(game);
}

// The game reads input at the start of its frame: after two of the page's, it has.
const nextFrames = (game) => game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// A finger held on a tool until the scene gives it (a tool bobs as it
// waits, so a touch may miss it for a moment); the dump with it in hand.
async function takeTool(game, p, noTool) {
  return waitFor('the tool in hand', async () => {
    await touch(game, 'touchStart', [p]);
    const d = await dump(game);
    if (d.state.activeTool !== noTool) return d;
    await touch(game, 'touchEnd', []);
    await waitGameTime(game, 0.5);
    return null;
  }, 15000);
}

async function tap(game, p) {
  await touch(game, 'touchStart', [p]);
  await touch(game, 'touchEnd', [p]);
}

async function drag(game, a, b, steps = 12) {
  await touch(game, 'touchStart', [a]);
  for (let i = 1; i <= steps; i++) await touch(game, 'touchMove', [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
  await touch(game, 'touchEnd', []);
}

// From the main screen through play to the activity strip.
async function openStrip(game) {
  await waitForScene(game, 1);
  await waitGameTime(game, 1.5);
  await tap(game, centre(findNode(await dump(game), (n) => n.image === 'play_2.png', 'play button')));
  return waitForScene(game, 2);
}

// From the main screen through play and the activity strip (scrolled as a
// finger would) into the activity of the strip's entry `image`; its dump.
async function enterActivity(game, image, scene) {
  await openStrip(game);
  return enterFromStrip(game, image, scene);
}

// From the activity strip into the activity of the entry `image`; its dump.
async function enterFromStrip(game, image, scene) {
  // The strip's slide of each visit (a card's width and back, from 1 s after
  // it shows, 0.45 s each way) is over: a card is tapped where the dump saw it.
  await waitGameTime(game, 2.5);
  // Only swipes count towards the limit, not the waits while a fling glides
  // on (in WebKit a fling glides for longer).
  for (let swipes = 0; ;) {
    const d = await dump(game);
    const entry = findNode(d, (n) => n.image === image, image);
    const list = findNode(d, (n) => n.kind === 'list', 'strip');
    const middle = centre(entry);
    // The strip's arrows stand over the cards' middles at its sides.
    const covered = d.nodes.some((n) => n.kind === 'item' && n.visible && middle.x >= n.box[0] &&
      middle.x <= n.box[0] + n.box[2] && middle.y >= n.box[1] && middle.y <= n.box[1] + n.box[3]);
    if (middle.x > 0 && middle.x < DESIGN_WIDTH && !covered && !d.state.scrolling) {
      await tap(game, middle);
      break;
    }
    if (!d.state.scrolling) {
      assert.ok(swipes < 12, `${image} never came into view`);
      const y = centre(list).y;
      const [from, to] = middle.x < DESIGN_WIDTH / 2 ? [200, 600] : [600, 200];
      await drag(game, { x: from, y }, { x: to, y });
      swipes++;
    }
    await waitGameTime(game, 0.5);
  }
  await waitForScene(game, scene);
  return waitGameTime(game, 2);
}

// A headless browser keeps every page visible, so the page is told it is
// hidden as a browser tells it: the document's visibility and its event.
async function setHidden(game, hidden) {
  await game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

module.exports = {
  DESIGN_WIDTH, PHONE, TABLET, builtSite, serve, engineName, startBrowser, touchContext, openGame, reopen, waitFor, dump,
  waitForScene, waitGameTime, canvasBox, toPage, centre, findNode, touch, takeTool, tap, drag, openStrip, enterActivity, enterFromStrip, setHidden,
};
