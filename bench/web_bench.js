// The browser build's figures, measured in Debian's headless Chromium
// (SwiftShader) on 127.0.0.1, and written into docs/performance.md:
//   - the download: every file of the site, plain and gzip-compressed;
//   - navigation to the first drawn splash frame (the module marks it);
//   - the heaviest scene's frame (boy back spa, 768 x 1366, each frame until
//     the GPU is done) in Chromium against the native program's, one run;
//   - the module's memory peak over the whole ?autoplay (WebAssembly memory
//     only grows, so its size at the end is its peak).
//
//   node bench/web_bench.js SITE NATIVE_PROGRAM [docs/performance.md]
// (bench/run_web.sh sets it up from scripts/web.sh's output.)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const page = require('../tests/web/page');

const [site, native, doc] = process.argv.slice(2);
const ROUNDS = Number(process.env.ROUNDS || 5);
const HEAVY = { width: 768, height: 1366, scale: 1 };
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (bytes) => (bytes / 1048576).toFixed(2);

function downloadSizes() {
  const rows = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile()).sort().map((f) => {
    const bytes = fs.readFileSync(path.join(site, f));
    return { file: f, plain: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const total = rows.reduce((t, r) => ({ plain: t.plain + r.plain, gzip: t.gzip + r.gzip }), { plain: 0, gzip: 0 });
  return { rows, total };
}

// Navigation start to the module's mark after its first drawn frame, in a
// fresh profile each time (nothing cached).
async function firstFrame(env) {
  const times = [];
  for (let i = 0; i < ROUNDS; i++) {
    const game = await page.openGame(env, page.PHONE, '');
    const t = await page.waitFor('the first frame', () => game.page.evaluate(() => {
      const m = performance.getEntriesByName('pimbrella-first-frame')[0];
      return m ? m.startTime : null;
    }));
    times.push(t);
    await game.ctx.close();
  }
  return times;
}

async function browserFrame(env) {
  const game = await page.openGame(env, HEAVY, '?frametimes&seed=1');
  await page.enterActivity(game, 'BOY-BACKSPA.png', 9);
  await page.waitGameTime(game, 3);
  await page.waitFor('300 frames timed', () => game.page.evaluate(
    () => JSON.parse(Module.ccall('pimbrella_frame_times', 'string')).length >= 300));
  const times = await game.page.evaluate(() => JSON.parse(Module.ccall('pimbrella_frame_times', 'string')));
  await game.ctx.close();
  return median(times.slice(-300));
}

// The native program on the same scene and size: the replay driver drawing
// every frame with GL (each present waits for the frame before it); the
// time of 600 more frames, over 600.
function nativeFrame() {
  const run = (script) => {
    const start = process.hrtime.bigint();
    execFileSync(native, ['--headless', '--script', '-', '--render', '--screen', '768x1366', '--seed', '1'], {
      input: script, stdio: ['pipe', 'ignore', 'ignore'],
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const base = 'wait 1\nroute 9\nwait 3\n';
  const without = median([1, 2, 3].map(() => run(base)));
  const withFrames = median([1, 2, 3].map(() => run(base + 'frames 600\n')));
  return (withFrames - without) / 600;
}

async function autoplayMemory(env) {
  const game = await page.openGame(env, { width: 384, height: 640, scale: 1 }, '?autoplay&seed=1');
  await page.waitFor('the autoplay', () => game.page.evaluate(() => window.pimbrellaAutoplayStatus !== undefined), 600000);
  const bytes = await game.page.evaluate(() => Module.HEAP8.length);
  const finished = game.lines.includes('every activity reached its end');
  await game.ctx.close();
  return { bytes, finished };
}

function table(f) {
  const goal = (ok) => (ok ? 'yes' : '**no**');
  const module = f.sizes.rows.find((r) => r.file.endsWith('.wasm'));
  const lines = [
    `Measured ${new Date().toISOString()}; ${execFileSync('sh', ['-c', 'chromium --version']).toString().trim()}, ` +
      `headless, WebGL on SwiftShader; ${require('node:os').cpus().length} processors, load average at start ${f.load}.`,
    '',
    '| file | plain | gzip |',
    '|---|---|---|',
    ...f.sizes.rows.map((r) => `| ${r.file} | ${mb(r.plain)} MB | ${mb(r.gzip)} MB |`),
    `| all | ${mb(f.sizes.total.plain)} MB | ${mb(f.sizes.total.gzip)} MB |`,
    '',
    '| figure | goal | measured | within goal |',
    '|---|---|---|---|',
    `| the module, gzip-compressed | ≤ 1.5 MB | ${mb(module.gzip)} MB | ${goal(module.gzip <= 1.5 * 1048576)} |`,
    `| everything, gzip-compressed | ≤ 5 MB | ${mb(f.sizes.total.gzip)} MB | ${goal(f.sizes.total.gzip <= 5 * 1048576)} |`,
    `| navigation to the first drawn splash frame, 127.0.0.1, nothing cached (median of ${f.first.length}) | ≤ 1.5 s | ` +
      `${(median(f.first) / 1000).toFixed(2)} s (${(Math.min(...f.first) / 1000).toFixed(2)} s to ${(Math.max(...f.first) / 1000).toFixed(2)} s) | ${goal(median(f.first) <= 1500)} |`,
    `| a frame of the heaviest scene (boy back spa, 768 × 1366, 3 s after entering, until drawn): Chromium / native | | ` +
      `${f.frame.browser.toFixed(2)} ms / ${f.frame.native.toFixed(2)} ms = ${(f.frame.browser / f.frame.native).toFixed(2)} | |`,
    `| the module's memory peak over the whole ?autoplay${f.memory.finished ? '' : ' (NOT FINISHED)'} | ≤ 160 MB | ` +
      `${mb(f.memory.bytes)} MB | ${goal(f.memory.bytes <= 160 * 1048576)} |`,
  ];
  return lines.join('\n');
}

(async () => {
  const env = await page.startBrowser(site);
  const f = { load: require('node:os').loadavg().map((l) => l.toFixed(1)).join(', '), sizes: downloadSizes() };
  try {
    f.first = await firstFrame(env);
    f.frame = { browser: await browserFrame(env), native: nativeFrame() };
    f.memory = await autoplayMemory(env);
  } finally {
    await env.close();
  }
  const text = table(f);
  console.log(text);
  if (doc) {
    const begin = '<!-- web-figures:begin (written by bench/run_web.sh; edits here are lost) -->';
    const end = '<!-- web-figures:end -->';
    const old = fs.readFileSync(doc, 'utf8');
    const a = old.indexOf(begin), b = old.indexOf(end);
    if (a < 0 || b < 0) throw new Error(`${doc} has no web-figures markers`);
    fs.writeFileSync(doc, old.slice(0, a + begin.length) + '\n\n' + text + '\n\n' + old.slice(b));
  }
})().catch((e) => { console.error(e); process.exit(1); });
