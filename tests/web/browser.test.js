// The browser build in one engine (PIMBRELLA_ENGINE: chromium, firefox or
// webkit; engines.js), one body for all three: the page reaches the main
// screen at phone and tablet sizes and looks like the native frame, touches
// play it, the page's visibility stops and starts time, the store survives a
// reload, the site plays offline after one visit, the sound starts with the
// first touch, a photo arrives as a download, the grown-ups' gate asks in the
// browser's language, and the autoplay finishes every activity. A case an engine cannot run is skipped, saying why.
//
// PIMBRELLA_SITE: the built site (build-web/site); PIMBRELLA_BIN: the native
// program (for its frames). Without a site the file is skipped (status 77),
// unless PIMBRELLA_WEB_REQUIRED is set, as in CI.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const site = require('./page').builtSite();

const { PNG } = require('pngjs');
const {
  DESIGN_WIDTH, PHONE, TABLET, serve, startBrowser, waitFor, dump, waitForScene, waitGameTime, canvasBox, centre, findNode,
  touch, takeTool, tap, enterActivity, openStrip, setHidden, reopen, openGame: openGameIn,
} = require('./page');

let env;
before(async () => { env = await startBrowser(site); });
after(async () => { if (env) await env.close(); });
const openGame = (...args) => openGameIn(env, ...args);
// What the engine cannot do: a string saying why, else nothing.
const abilities = require('./engines').can(require('./page').engineName());
const cannot = (what) => (abilities[what] === true ? null : abilities[what]);

// --- pictures ----------------------------------------------------------------------------

const readPng = (bytes) => PNG.sync.read(bytes);

async function canvasShot(game) {
  return readPng(await game.page.screenshot(await canvasBox(game)));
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

// A design box [x, y, w, h] (origin bottom left) as a picture's pixel rectangle.
function pixelRect(img, box) {
  const scale = img.width / DESIGN_WIDTH, height = img.height / scale;
  return { x0: box[0] * scale, x1: (box[0] + box[2]) * scale, y0: (height - box[1] - box[3]) * scale, y1: (height - box[1]) * scale };
}

// The shares of pixels that differ by more than `by` inside `rect`, and
// outside it and the `ignored` rectangles.
function changedShares(a, b, rect, ignored = [], by = 40) {
  let inside = 0, insideAll = 0, outside = 0, outsideAll = 0;
  const w = Math.min(a.width, b.width), h = Math.min(a.height, b.height);
  const within = (r, x, y) => x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const ia = (y * a.width + x) * 4, ib = (y * b.width + x) * 4;
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[ia + c] - b.data[ib + c]));
      if (within(rect, x, y)) {
        insideAll++;
        if (d > by) inside++;
      } else if (!ignored.some((r) => within(r, x, y))) {
        outsideAll++;
        if (d > by) outside++;
      }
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

// The page's device pixel ratio: the size's own where the engine can set
// it, else the nearest it can.
const pixelRatio = (game) => game.page.evaluate(() => window.devicePixelRatio);

for (const [name, size] of [['phone', PHONE], ['tablet', TABLET]]) {
  test(`the ${name} page reaches the main screen and looks like the native frame`, async (t) => {
    const game = await openGame(size, '?trace&seed=1');
    try {
      await waitForScene(game, 1);
      await waitFor('3 s of game time', async () => (await dump(game)).t >= 3);
      const shot = await canvasShot(game);
      const ratio = await pixelRatio(game);
      if (cannot('exactPixelRatio')) t.diagnostic(`pixel ratio ${ratio} for ${size.scale}: ${cannot('exactPixelRatio')}`);
      else assert.equal(ratio, size.scale);
      const pixels = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const css = await canvasBox(game);
      assert.ok(Math.abs(pixels[0] - css.width * ratio) <= 2, `canvas ${pixels} is sharp at the device's ratio ${ratio}`);
      const native = nativeShot(pixels[0], pixels[1], 'wait 3');
      const diff = meanDifference(shot, native);
      // The characters, the jokers and the play button bob, each in its own
      // time: frames a moment apart differ by a few levels on the mean.
      const flipped = { ...native, data: Buffer.from(native.data) };
      const row = native.width * 4;
      for (let y = 0; y < native.height; y++) native.data.copy(flipped.data, y * row, (native.height - 1 - y) * row, (native.height - y) * row);
      const flippedDiff = meanDifference(shot, flipped);
      t.diagnostic(`mean difference from the native frame ${diff.toFixed(2)} of 255, from it upside down ${flippedDiff.toFixed(2)}`);
      assert.ok(diff < 8, `mean difference ${diff.toFixed(2)} from the native frame`);
      assert.ok(flippedDiff > 16, 'the comparison tells a flipped frame apart');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.ctx.close();
    }
  });
}

// Where a pixel ratio makes the viewport a fraction of a device pixel wider
// than its CSS size, the canvas still covers the last, partly shown pixel.
const EDGE_SIZES = [
  ['phone at 2.625', PHONE],
  ['phone at 2.75', { width: 393, height: 873, scale: 2.75 }],
  ['tablet at 2', TABLET],
];
for (const [name, size] of EDGE_SIZES) {
  test(`the game covers every device pixel of a ${name}`, async (t) => {
    const game = await openGame(size, '?trace');
    try {
      await waitForScene(game, 1);
      // The page's backdrop a colour the game never draws: any of it on the
      // screen is a device pixel the canvas left.
      await game.page.evaluate(() => { document.documentElement.style.background = document.body.style.background = '#00ff00'; });
      await waitGameTime(game, 0.5);
      const shot = readPng(await game.page.screenshot());
      const ratio = await pixelRatio(game);
      t.diagnostic(`${shot.width} x ${shot.height} device pixels at ${ratio}`);
      const backdrop = [];
      for (let y = 0; y < shot.height; y++) {
        for (let x = 0; x < shot.width; x++) {
          if (x > 1 && x < shot.width - 2 && y > 1 && y < shot.height - 2) continue;
          const i = (y * shot.width + x) * 4;
          if (shot.data[i] < 40 && shot.data[i + 1] > 215 && shot.data[i + 2] < 40) backdrop.push([x, y]);
        }
      }
      assert.deepEqual(backdrop.slice(0, 5), [], `${backdrop.length} pixels of the backdrop at the screen's edges`);
      const pixels = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const css = await canvasBox(game);
      assert.ok(Math.abs(pixels[0] - css.width * ratio) < 1 && Math.abs(pixels[1] - css.height * ratio) < 1,
        `a canvas of ${pixels} pixels for ${css.width} x ${css.height} at ${ratio}: one pixel to a device pixel`);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.ctx.close();
    }
  });
}

test('touches play the first activity: the routes, the visited count and the pixels where rubbed', async (t) => {
  const game = await openGame(PHONE, '?trace&seed=1');
  try {
    let d = await enterActivity(game, 'GIRL-BACKSPA.png', 4);
    const routes = game.events.filter((e) => e.ev === 'scene').map((e) => e.n);
    assert.deepEqual(routes, [0, 1, 2, 4], 'splash, main screen, strip, girl back spa');

    // The soap, once it has slid in, is taken by a finger held on it.
    const soap = centre(findNode(d, (n) => n.image === 'backspa_spa_soap_btn.png', 'soap'));
    const noTool = d.state.activeTool;
    d = await takeTool(game, soap, noTool);
    const visitedBefore = d.state.visited;
    const layer = findNode(d, (n) => n.image === 'backspa_soap-masck.png', 'soap layer');
    const y = centre(layer).y;
    const x0 = layer.box[0] + 60, x1 = layer.box[0] + layer.box[2] - 60;
    const before = await canvasShot(game);
    const toolBefore = findNode(d, (n) => n.image === 'backspa_spa_soap_move.png', 'soap in hand').box;
    for (let i = 0; i <= 30; i++) await touch(game, 'touchMove', [{ x: x0 + (x1 - x0) * i / 30, y }]);
    await touch(game, 'touchMove', [soap]);
    const after = await canvasShot(game);
    d = await dump(game);
    const toolAfter = findNode(d, (n) => n.image === 'backspa_spa_soap_move.png', 'soap in hand').box;
    t.diagnostic(`visited ${visitedBefore} -> ${d.state.visited}`);
    assert.ok(d.state.visited > visitedBefore, 'the visited count rose');
    // The soap in hand is where it was, but it bobs: its own box is left out.
    const shares = changedShares(before, after, pixelRect(after, layer.box),
      [pixelRect(after, toolBefore), pixelRect(after, toolAfter)]);
    t.diagnostic(`changed: ${(shares.inside * 100).toFixed(1)}% of the layer, ${(shares.outside * 100).toFixed(3)}% elsewhere`);
    assert.ok(shares.inside > 0.05, 'the rubbed layer changed');
    assert.ok(shares.outside < 0.002, 'nothing else changed');
    await touch(game, 'touchEnd', []);

    // Two fingers at once: the one holding the soap rubs on while a second
    // lands on the layer and moves too; then both lift, and the soap can
    // be taken again.
    await t.test('a second finger leaves the first one rubbing', { skip: cannot('multiTouch') || false }, async () => {
      d = await takeTool(game, soap, noTool);
      const visitedTwo = d.state.visited;
      for (let i = 0; i <= 20; i++) {
        const f = i / 20;
        await touch(game, 'touchMove', [{ x: x0 + (x1 - x0) * f, y: y - 80, id: 0 }, { x: x1 - (x1 - x0) * f, y: y + 80, id: 1 }]);
      }
      await touch(game, 'touchEnd', []);
      d = await dump(game);
      assert.ok(d.state.visited > visitedTwo, 'the finger holding the soap still rubbed');
      await takeTool(game, soap, noTool);
      await touch(game, 'touchEnd', []);
    });
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('a hidden page stops time and cancels a held touch; shown again, time goes on', async () => {
  const game = await openGame(PHONE, '?trace&seed=1');
  try {
    let d = await enterActivity(game, 'GIRL-BACKSPA.png', 4);
    const noTool = d.state.activeTool;
    const soap = centre(findNode(d, (n) => n.image === 'backspa_spa_soap_btn.png', 'soap'));
    d = await takeTool(game, soap, noTool);
    const layer = findNode(d, (n) => n.image === 'backspa_soap-masck.png', 'soap layer');

    await setHidden(game, true);
    const hiddenAt = (await dump(game)).t;
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal((await dump(game)).t, hiddenAt, 'no game time passes while hidden');

    await setHidden(game, false);
    d = await waitGameTime(game, 1);
    // The touch that was down when the page hid is gone: its finger rubs nothing now.
    const visited = d.state.visited;
    for (let i = 0; i <= 10; i++) await touch(game, 'touchMove', [{ x: layer.box[0] + 40 * i, y: centre(layer).y }]);
    assert.equal((await dump(game)).state.visited, visited);
    await touch(game, 'touchEnd', []);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('a reload keeps a wardrobe choice made by touch', async () => {
  let game = await openGame(TABLET, '?trace');
  try {
    let d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    await tap(game, centre(findNode(d, (n) => n.image === 'dress_btn.png', 'dress button')));
    // The column reloads with the dresses and glides up: wait until it stands still.
    let lastY = null;
    d = await waitFor('the dress column at rest', async () => {
      await waitGameTime(game, 0.3);
      const v = await dump(game);
      const first = v.nodes.find((n) => n.image === 'dress_thumb_1.png');
      const still = first && first.box[1] === lastY;
      lastY = first ? first.box[1] : null;
      return still && !v.state.inFlight ? v : null;
    });
    assert.equal(d.state.worn.dress, 'dress_1.png');
    const list = findNode(d, (n) => n.kind === 'list', 'column');
    const inColumn = (n) => n.box[1] >= list.box[1] && n.box[1] + n.box[3] <= list.box[1] + list.box[3];
    const thumb = findNode(d, (n) => /^dress_thumb_\d+\.png$/.test(n.image) && n.image !== 'dress_thumb_1.png' && inColumn(n), 'another dress');
    const number = thumb.image.match(/\d+/)[0];
    await tap(game, centre(thumb));
    await waitFor(`dress ${number} worn`, async () => (await dump(game)).state.worn.dress === `dress_${number}.png`);
    assert.ok(game.events.some((e) => e.ev === 'store' && e.key === 'dress' && e.value === number), 'the choice was stored');
    // The store's copy in IndexedDB ends with its transaction; then the page goes.
    await waitFor('the store kept', () => game.page.evaluate(() => !Module.pimbrellaStore.busy));

    game = await reopen(game, '?trace');
    d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    assert.equal(d.state.worn.dress, `dress_${number}.png`, 'the dress chosen before the reload');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('after one visit the game plays with the network gone', async (t) => {
  // A server of its own, so that it can be cut off.
  const server = await serve(path.resolve(site), env.engine.pageScript);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const game = await openGameIn({ ...env, origin }, PHONE, '?trace');
  try {
    await waitForScene(game, 1);
    await waitFor('the service worker in control',
      () => game.page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller)));
    server.online = false;
    if (cannot('offlineFlag')) t.diagnostic(cannot('offlineFlag'));
    else await game.page.setOffline(true);
    await reopen(game, '?trace');
    await openStrip(game);
    if (!cannot('offlineFlag')) assert.equal(await game.page.evaluate(() => navigator.onLine), false, 'the page was offline');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
    server.close();
  }
});

// The sound's context as SDL made it: 'suspended' until an input lets it play.
const audioState = (game) => game.page.evaluate(() => {
  const sdl = window.Module && Module.SDL2;
  return sdl && sdl.audioContext ? sdl.audioContext.state : null;
});

// Whether the engine runs any audio context here, once the page had an input
// (with no sound device on the machine, some keep every one suspended).
const playsSound = (game) => game.page.evaluate(() => {
  const probe = new AudioContext();
  return new Promise((resolve) => setTimeout(() => { resolve(probe.state === 'running'); probe.close(); }, 1000));
});

const FIRST_INPUTS = [
  ['a touch', (game) => tap(game, { x: DESIGN_WIDTH / 2, y: 400 })],  // on the backdrop, where it chooses nothing
  ['a key', (game) => game.page.press('x')],
];
for (const [input, give] of FIRST_INPUTS) {
  test(`the sound is held until ${input}, plays after it, and again after the background`, async (t) => {
    const game = await openGame(PHONE, '?trace');
    try {
      await waitForScene(game, 1);
      const before = await waitFor('the audio context', () => audioState(game));
      if (before === 'running') t.diagnostic(`${env.engine.name} lets this page play sound before any input`);
      else assert.equal(before, 'suspended', 'no sound before any input');
      await waitGameTime(game, 1);
      await give(game);
      if (!(await playsSound(game))) {
        t.skip(`${env.engine.name} runs no audio context on this machine (no sound device): nothing can start`);
        return;
      }
      const running = (what) => waitFor(what, async () => ((await audioState(game)) === 'running' ? 'running' : null), 5000);
      await running(`the audio context running after ${input}`);

      // A phone stops the sound while the page is in the background; shown
      // again, the page starts it with no input.
      await setHidden(game, true);
      await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
      assert.equal(await audioState(game), 'suspended');
      await setHidden(game, false);
      await running('the audio context running again after the background');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.ctx.close();
    }
  });
}

test('the game\'s own log lines reach the console as info, and nothing warns', async () => {
  const game = await openGame(PHONE, '?trace');
  try {
    await waitForScene(game, 1);
    await waitGameTime(game, 2);
    const logged = game.events.filter((e) => e.ev === 'log').map((e) => e.text);
    assert.ok(logged.length > 0, 'the game logged something on its way to the main screen');
    for (const text of logged) {
      const levels = game.levels.filter(([, line]) => line === text).map(([level]) => level);
      assert.deepEqual([...new Set(levels)], ['info'], `"${text}" on the console as ${levels}`);
    }
    // The browser's own notices (SDL's sound uses an interface it calls deprecated) are not the game's.
    assert.deepEqual(game.warnings.filter((w) => !/ is deprecated\b/.test(w)), []);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('the camera on a wardrobe hands its photo over as a download', { skip: cannot('downloads') || false }, async () => {
  const ctx = await env.engine.newContext(TABLET, { downloads: true });
  try {
    const game = await openGame(TABLET, '?trace', ctx);
    const d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    const downloaded = game.page.raw.waitForEvent('download');
    await tap(game, centre(findNode(d, (n) => n.image === 'camera_btn.png', 'camera button')));
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.png$/);
    const photo = PNG.sync.read(fs.readFileSync(await download.path()));
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    // Framed on the character: the screen's full width, a band of its height.
    assert.ok(Math.abs(photo.width - canvas[0]) <= 2 && photo.height > canvas[1] / 2 && photo.height < canvas[1],
      `a photo of ${photo.width} x ${photo.height} for a canvas of ${canvas}`);
    assert.ok(game.events.some((e) => e.ev === 'photo'), 'the photo is traced');
    assert.ok(!game.events.some((e) => e.ev === 'sfx' && e.name === 'no.mp3'), 'no failure sound');
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test("the grown-ups' gate asks in the browser's language", { skip: cannot('locale') || false }, async () => {
  const ctx = await env.engine.newContext(TABLET, { locale: 'de-DE' });
  try {
    const game = await openGame(TABLET, '?trace&seed=3', ctx);
    await waitForScene(game, 1);
    const item = (d, tag) => findNode(d, (n) => n.kind === 'item' && n.tag === tag, `menu item ${tag}`);
    await tap(game, centre(item(await waitGameTime(game, 0.6), 0)));  // the settings panel
    await tap(game, centre(item(await waitGameTime(game, 1.7), 2)));  // rate
    const d = await waitGameTime(game, 0.4);
    assert.ok(d.state.gate, 'the gate asks');
    const question = findNode(d, (n) => n.kind === 'label' && (n.text || '').endsWith('?'), 'the question');
    assert.match(question.text, /^Nur für Erwachsene: Wie viel ist (drei|vier|fünf|sechs|sieben|acht|neun) mal (drei|vier|fünf|sechs|sieben|acht|neun)\?$/);
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('?autoplay finishes every activity with no console error', async (t) => {
  const game = await openGame({ width: 384, height: 640, scale: 1 }, '?autoplay&seed=1');
  try {
    const end = await waitFor('the autoplay to end',
      () => game.page.evaluate(() => (window.pimbrellaAutoplayStatus === undefined ? null : { status: window.pimbrellaAutoplayStatus })), 600000);
    const whole = game.lines.find((l) => /^whole run +70\/70 /.test(l));
    t.diagnostic(whole || game.lines.slice(-15).join('\n'));
    assert.equal(end.status, 0);
    assert.ok(game.lines.includes('every activity reached its end'), game.lines.slice(-15).join('\n'));
    assert.ok(whole, 'the table has its total');
    // The same seed plays the same as the native program, whatever the window.
    const native = execFileSync(process.env.PIMBRELLA_BIN, ['--autoplay', '--seed', '1'], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    }).toString().split('\n').find((l) => /^whole run /.test(l));
    const gameSeconds = (line) => line.trim().split(/\s+/).slice(-2)[0];
    assert.equal(gameSeconds(whole), gameSeconds(native), `browser: ${whole}\nnative:  ${native}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});
