// The browser build in Debian's headless Chromium, driven through the
// DevTools protocol: the page reaches the main screen at phone and tablet
// sizes and looks like the native frame, touches play it, the page's
// visibility stops and starts time, the store survives a reload, and the
// autoplay finishes every activity.
//
// PIMBRELLA_SITE: the built site (build-web/site); PIMBRELLA_BIN: the native
// program (for its frames). Without a site the file is skipped (status 77),
// unless PIMBRELLA_WEB_REQUIRED is set, as in CI.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const site = process.env.PIMBRELLA_SITE || '';
if (!fs.existsSync(path.join(site, 'index.html'))) {
  const why = `no site at "${site}": scripts/web.sh builds it`;
  if (process.env.PIMBRELLA_WEB_REQUIRED) throw new Error(why);
  console.log(`skipped: ${why}`);
  process.exit(77);
}

const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const DESIGN_WIDTH = 768;
const PHONE = { width: 412, height: 915, scale: 2.625 };
const TABLET = { width: 768, height: 1024, scale: 2 };

// --- the site, served on 127.0.0.1 -------------------------------------------------------

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

function serve(root) {
  const server = http.createServer((req, res) => {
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
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the browser -------------------------------------------------------------------------

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (scripts/web.sh test-setup installs it)');
}

let browser, server, origin;

before(async () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
  server = await serve(path.resolve(site));
  origin = `http://127.0.0.1:${server.address().port}/`;
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page of the game in a fresh profile at `size`, its console collected:
// `lines` (every console text), `events` (the trace's JSON lines), `errors`.
async function openGame(size, query = '?trace', context = null) {
  const ctx = context || await browser.newContext({
    viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale, hasTouch: true, isMobile: true,
  });
  const page = await ctx.newPage();
  const game = { ctx, page, lines: [], events: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    game.lines.push(text);
    if (m.type() === 'error') game.errors.push(text);
    if (text.startsWith('{')) {
      try { game.events.push(JSON.parse(text)); } catch (e) { /* not a trace line */ }
    }
  });
  page.on('pageerror', (e) => game.errors.push(String(e)));
  game.cdp = await ctx.newCDPSession(page);
  await page.goto(origin + query);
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
  await game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
}

async function tap(game, p) {
  await touch(game, 'touchStart', [p]);
  await touch(game, 'touchEnd', [p]);
}

// --- pictures ----------------------------------------------------------------------------

const readPng = (bytes) => PNG.sync.read(bytes);

async function canvasShot(game) {
  const box = await game.page.locator('#canvas').boundingBox();
  return readPng(await game.page.screenshot({ clip: box }));
}

// The mean difference (0-255) of two pictures of one screen, compared on a
// grid of cells' averages so that a pixel's rounding of the size counts for nothing.
function meanDifference(a, b, cells = 96) {
  const rows = Math.round(cells * a.height / a.width);
  const average = (img, cx, cy) => {
    const x0 = Math.floor(cx * img.width / cells), x1 = Math.max(x0 + 1, Math.floor((cx + 1) * img.width / cells));
    const y0 = Math.floor(cy * img.height / rows), y1 = Math.max(y0 + 1, Math.floor((cy + 1) * img.height / rows));
    const sum = [0, 0, 0];
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const i = (y * img.width + x) * 4;
        for (let c = 0; c < 3; c++) sum[c] += img.data[i + c];
      }
    }
    const n = (x1 - x0) * (y1 - y0);
    return sum.map((s) => s / n);
  };
  let total = 0;
  for (let cy = 0; cy < rows; cy++) {
    for (let cx = 0; cx < cells; cx++) {
      const pa = average(a, cx, cy), pb = average(b, cx, cy);
      for (let c = 0; c < 3; c++) total += Math.abs(pa[c] - pb[c]);
    }
  }
  return total / (rows * cells * 3);
}

// The share of pixels inside and outside a rectangle (picture pixels) that differ by more than `by`.
function changedShares(a, b, rect, by = 40) {
  let inside = 0, insideAll = 0, outside = 0, outsideAll = 0;
  const w = Math.min(a.width, b.width), h = Math.min(a.height, b.height);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const ia = (y * a.width + x) * 4, ib = (y * b.width + x) * 4;
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[ia + c] - b.data[ib + c]));
      const within = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
      if (within) { insideAll++; if (d > by) inside++; } else { outsideAll++; if (d > by) outside++; }
    }
  }
  return { inside: inside / insideAll, outside: outside / outsideAll };
}

function nativeShot(width, height, script) {
  const bin = process.env.PIMBRELLA_BIN;
  assert.ok(bin && fs.existsSync(bin), 'PIMBRELLA_BIN names the native program');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pimbrella-web-'));
  const png = path.join(dir, 'native.png');
  execFileSync(bin, ['--headless', '--script', '-', '--render', '--screen', `${width}x${height}`, '--seed', '1'], {
    input: `${script}\nshot ${png}\n`, env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  const img = readPng(fs.readFileSync(png));
  fs.rmSync(dir, { recursive: true, force: true });
  return img;
}

// --- the cases ---------------------------------------------------------------------------

for (const [name, size] of [['phone', PHONE], ['tablet', TABLET]]) {
  test(`the ${name} page reaches the main screen and looks like the native frame`, async (t) => {
    const game = await openGame(size, '?trace&seed=1');
    try {
      await waitForScene(game, 1);
      await waitFor('3 s of game time', async () => (await dump(game)).t >= 3);
      const shot = await canvasShot(game);
      const pixels = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.ok(Math.abs(pixels[0] - size.width * size.scale) <= 2, `canvas ${pixels} is sharp at the device's ratio`);
      const native = nativeShot(pixels[0], pixels[1], 'wait 3');
      const diff = meanDifference(shot, native);
      t.diagnostic(`mean difference from the native frame: ${diff.toFixed(2)} of 255`);
      assert.ok(diff < 4, `mean difference ${diff.toFixed(2)} from the native frame`);
      // The same comparison tells a flipped picture apart.
      const flipped = { ...native, data: Buffer.from(native.data) };
      for (let y = 0; y < native.height; y++) {
        native.data.copy(flipped.data, y * native.width * 4, (native.height - 1 - y) * native.width * 4, (native.height - y) * native.width * 4);
      }
      assert.ok(meanDifference(shot, flipped) > 3 * diff + 6, 'a flipped frame would have been caught');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.ctx.close();
    }
  });
}
