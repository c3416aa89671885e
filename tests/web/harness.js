// What the browser tests share: the built site served on 127.0.0.1, Debian's
// Chromium, a page of the game with its console collected, its dump, and
// touches in design points.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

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
  return path.resolve(site);
}

// --- the site, served on 127.0.0.1 -------------------------------------------------------

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// A server of the folder `root`; `server.online = false` drops every
// connection unanswered, as when the network is gone.
function serve(root) {
  const server = http.createServer((req, res) => {
    if (!server.online) {
      req.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  });
  server.online = true;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const origin = (server) => `http://127.0.0.1:${server.address().port}/`;

// --- the browser -------------------------------------------------------------------------

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (scripts/web.sh test-setup installs it)');
}

// WebGL on SwiftShader, nothing of the browser's own on the network.
function launchOptions() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return { executablePath: chromiumPath(), args };
}

const launchChromium = () => require('playwright-core').chromium.launch(launchOptions());

// A browser with a profile in the folder `dir` (not a private window), as one context.
const launchWithProfile = (dir, size) => require('playwright-core').chromium.launchPersistentContext(dir, {
  ...launchOptions(), viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale,
  hasTouch: true, isMobile: true,
});

const newTouchContext = (browser, size) => browser.newContext({
  viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale, hasTouch: true, isMobile: true,
});

// A page of the game in the context `ctx` at `url`, its console collected:
// `lines` (every console text), `events` (the trace's JSON lines), `errors`
// (errors and uncaught exceptions), `warnings`.
async function openGame(ctx, url) {
  const page = await ctx.newPage();
  const game = { ctx, page, lines: [], events: [], errors: [], warnings: [] };
  page.on('console', (m) => {
    const text = m.text();
    game.lines.push(text);
    if (m.type() === 'error') game.errors.push(text);
    if (m.type() === 'warning') game.warnings.push(text);
    if (text.startsWith('{')) {
      try { game.events.push(JSON.parse(text)); } catch (e) { /* not a trace line */ }
    }
  });
  page.on('pageerror', (e) => game.errors.push(String(e)));
  game.cdp = await ctx.newCDPSession(page);
  await page.goto(url);
  return game;
}

async function waitFor(what, check, timeoutMs = 30000) {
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

// Design points (origin bottom left) to the page's CSS pixels.
async function toPage(game, p) {
  const box = await game.page.locator('#canvas').boundingBox();
  const scale = box.width / DESIGN_WIDTH;
  const designHeight = box.height / scale;
  return { x: box.x + p.x * scale, y: box.y + (designHeight - p.y) * scale };
}

const centre = (node) => ({ x: node.box[0] + node.box[2] / 2, y: node.box[1] + node.box[3] / 2 });

function findNode(d, pred, what) {
  const n = d.nodes.find((node) => node.visible && pred(node));
  if (!n) throw new Error(`no ${what} on ${d.scene}`);
  return n;
}

// One touch event with the given fingers ({x, y} in design points, id).
async function touch(game, type, fingers) {
  const touchPoints = [];
  for (const f of fingers) {
    const p = await toPage(game, f);
    touchPoints.push({ x: p.x, y: p.y, id: f.id || 0 });
  }
  await game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
}

async function tap(game, p) {
  await touch(game, 'touchStart', [p]);
  await touch(game, 'touchEnd', [p]);
}

module.exports = {
  DESIGN_WIDTH, PHONE, TABLET, builtSite, serve, origin, launchChromium, launchWithProfile, newTouchContext, openGame, waitFor, dump,
  waitForScene, waitGameTime, toPage, centre, findNode, touch, tap,
};
