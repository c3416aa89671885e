// The browser build in one engine (PIMBRELLA_ENGINE: chromium, firefox or
// webkit; engines.js), one body for all three: the page reaches the main
// screen at phone and tablet sizes and looks like the native frame, touches
// play it, the page's visibility stops and starts time, the store survives a
// reload (a wardrobe choice, a look picked on the title), the site plays offline after one visit, the sound starts with the
// first touch, a photo goes into the game's album, the grown-ups' gate asks in the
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
  touch, takeTool, tap, enterActivity, enterFromStrip, openStrip, setHidden, reopen, openGame: openGameIn,
  touchContext: touchContextIn,
} = require('./page');

let env;
before(async () => { env = await startBrowser(site); });
after(async () => { if (env) await env.close(); });
const openGame = (...args) => openGameIn(env, ...args);
const touchContext = (...args) => touchContextIn(env, ...args);
// What the engine cannot do: a string saying why, else nothing.
const abilities = require('./engines').can(require('./page').engineName());
const cannot = (what) => (abilities[what] === true ? null : abilities[what]);

// --- pictures ----------------------------------------------------------------------------

const readPng = (bytes) => PNG.sync.read(bytes);

async function canvasShot(game) {
  return readPng(await game.page.screenshot(await canvasBox(game)));
}

// The canvas and the game time it shows: the page hidden, time stands
// still, so that a screenshot a loaded machine holds up for seconds still
// shows the frame of the time the dump reports.
async function shotWithTime(game) {
  await setHidden(game, true);
  try {
    await waitFor('time standing still', async () => {
      const before = (await dump(game)).t;
      await new Promise((r) => setTimeout(r, 100));
      return (await dump(game)).t === before;
    });
    const shownAt = (await dump(game)).t;
    const shot = await canvasShot(game);
    assert.equal((await dump(game)).t, shownAt, 'time stood still for the shot');
    return { shot, shownAt };
  } finally {
    await setHidden(game, false);
  }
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
      const { shot, shownAt } = await shotWithTime(game);
      const ratio = await pixelRatio(game);
      if (cannot('exactPixelRatio')) t.diagnostic(`pixel ratio ${ratio} for ${size.scale}: ${cannot('exactPixelRatio')}`);
      else assert.equal(ratio, size.scale);
      const pixels = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      const css = await canvasBox(game);
      assert.ok(Math.abs(pixels[0] - css.width * ratio) <= 2, `canvas ${pixels} is sharp at the device's ratio ${ratio}`);
      const native = nativeShot(pixels[0], pixels[1], `wait ${shownAt.toFixed(2)}`);
      const diff = meanDifference(shot, native);
      // Both frames are of one game time: what is left is the browser's own
      // drawing (its scaling, its blending), well under a level on the mean.
      const flipped = { ...native, data: Buffer.from(native.data) };
      const row = native.width * 4;
      for (let y = 0; y < native.height; y++) native.data.copy(flipped.data, y * row, (native.height - 1 - y) * row, (native.height - y) * row);
      const flippedDiff = meanDifference(shot, flipped);
      t.diagnostic(`mean difference from the native frame ${diff.toFixed(2)} of 255, from it upside down ${flippedDiff.toFixed(2)}`);
      assert.ok(diff < 3, `mean difference ${diff.toFixed(2)} from the native frame`);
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

test('a tap on a child opens the look picker, and a reload keeps the look picked there', async () => {
  let game = await openGame(TABLET, '?trace');
  try {
    let d = await waitForScene(game, 1);
    await waitGameTime(game, 2);  // the title's entrance over, it answers touches
    // The girl's head and shoulders on the title's picture of both children (440 points wide).
    const pair = findNode(d, (n) => n.image === 'girl-&-boy.png', "the children's picture");
    const k = pair.box[2] / 440;
    await tap(game, { x: pair.box[0] + 71 * k, y: pair.box[1] + 288 * k });
    d = await waitFor('the picker open for the girl', async () => {
      const v = await dump(game);
      return v.state.picker && v.state.picker.child === 'girl' ? v : null;
    });
    // The swatches are tagged 100 + the skin tone's index: the seventh is cocoa.
    await tap(game, centre(findNode(d, (n) => n.tag === 106, 'the cocoa swatch')));
    await waitFor('the cocoa look', async () => {
      const look = (await dump(game)).state.look;
      return look && look.girl && look.girl.skin === 6;
    });
    assert.ok(game.events.some((e) => e.ev === 'look' && e.child === 'girl' && e.op === 'pick'), 'the pick was traced');
    assert.ok(game.events.some((e) => e.ev === 'store' && e.key === 'lookGirl'), 'the look was stored');
    await tap(game, centre(findNode(await dump(game), (n) => n.tag === 700, 'the done button')));
    await waitFor('the picker closed', async () => !(await dump(game)).state.picker);
    await waitFor('the store kept', () => game.page.evaluate(() => !Module.pimbrellaStore.busy));

    game = await reopen(game, '?trace');
    d = await waitForScene(game, 1);
    assert.equal(d.state.look && d.state.look.girl && d.state.look.girl.skin, 6, 'the look picked before the reload');
    assert.ok(game.events.some((e) => e.ev === 'look' && e.child === 'girl' && e.op === 'restore'), 'restored at launch');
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

// --- the store in IndexedDB ----------------------------------------------------------------

const STORE_FILE = '/store/UserDefault.xml';

// The store file's text as IndexedDB holds it (null when it holds none).
const storedText = (game) => game.page.evaluate((file) => new Promise((resolve) => {
  const open = indexedDB.open('/store');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(file);
    get.onsuccess = () => {
      db.close();
      const r = get.result;
      resolve(r && ArrayBuffer.isView(r.contents) ? new TextDecoder().decode(r.contents) : null);
    };
    get.onerror = () => { db.close(); resolve(null); };
  };
}), STORE_FILE);

// Puts records into the store's database as they are, as another program
// (or an older build) could have left them.
const plantRecords = (game, records) => game.page.evaluate((list) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/store');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const files = tx.objectStore('FILE_DATA');
    for (const r of list) {
      const record = { mode: r.mode, timestamp: r.timestamp === 'date' ? new Date() : r.timestamp };
      if (r.contents) record.contents = new TextEncoder().encode(r.contents);
      files.put(record, r.key);
    }
    tx.oncomplete = () => { db.close(); resolve(); };
    tx.onabort = () => { db.close(); reject(tx.error); };
  };
}), records);

const launches = (text) => Number(((text || '').match(/key="gameCounter">(\d+)</) || [])[1]);
const copied = (game) => game.page.evaluate(() => Module.pimbrellaStore.mounted && !Module.pimbrellaStore.busy);

test('records the store cannot load are dropped with a line each, and the store is written back', async () => {
  let game = await openGame(TABLET, '?trace');
  try {
    await waitForScene(game, 1);
    await waitFor('the launch kept', () => copied(game));
    assert.equal(launches(await storedText(game)), 1);
    const kRegular = 0o100644, kFolder = 0o40755, kFifo = 0o10644;
    const rounds = [
      { what: 'beside the store', launches: 2, records: [
        { key: '/store/empty.xml', mode: kRegular, timestamp: 'date' },
        { key: '/store/pipe', mode: kFifo, timestamp: 'date' },
        { key: '/store/gone/orphan.xml', mode: kRegular, timestamp: 'date', contents: 'x' },
        { key: '/store/late.xml', mode: kRegular, timestamp: 1767225600000, contents: 'x' },
      ] },
      // The store's own record replaced: a fresh store is written and the next visit has it.
      { what: 'in the store\'s place', launches: 1, records: [{ key: STORE_FILE, mode: kFolder, timestamp: 'date' }] },
    ];
    for (const round of rounds) {
      await plantRecords(game, round.records);
      game = await reopen(game, '?trace');
      await waitForScene(game, 1);
      await waitFor(`the launch kept (${round.what})`, () => copied(game));
      const dropped = game.warnings.filter((w) => /^the stored record .* it is dropped$/.test(w));
      assert.deepEqual(dropped.map((w) => w.split(' ')[3]).sort(), round.records.map((r) => r.key).sort(), round.what);
      assert.equal(launches(await storedText(game)), round.launches, `${round.what}: the store written back`);
      assert.deepEqual(game.errors, [], round.what);
    }
    game = await reopen(game, '?trace');
    await waitForScene(game, 1);
    await waitFor('the next launch kept', () => copied(game));
    assert.equal(launches(await storedText(game)), 2, 'the next visit has the store written back');
    assert.deepEqual(game.warnings.filter((w) => /dropped/.test(w)), []);
  } finally {
    await game.ctx.close();
  }
});

// The settings panel's music switch: one store write a press.
async function pressMusic(game) {
  const writes = game.events.filter((e) => e.ev === 'store').length;
  await tap(game, centre(findNode(await dump(game), (n) => n.kind === 'item' && n.tag === 5, 'music switch')));
  await waitFor('the music switch stored', async () => game.events.filter((e) => e.ev === 'store').length > writes);
}

test('a full quota ends the store\'s copy, says so once, and the next save copies again', { skip: cannot('quota') || false }, async () => {
  // The quota is cut before the page opens its database (a quota cut later
  // is not applied to a connection already open), from a tab of its own
  // whose DevTools session holds the override while it lives.
  const ctx = await touchContext(TABLET);
  const holder = await ctx.newPage();
  const setQuota = (bytes) => holder.cdp.send('Storage.overrideQuotaForOrigin', { origin: env.origin, quotaSize: bytes });
  await setQuota(1);
  const game = await openGame(TABLET, '?trace', ctx);
  try {
    const failures = () => game.warnings.filter((w) => /^the store could not be kept in this browser/.test(w));
    const ended = (behind) => game.page.evaluate((b) => !Module.pimbrellaStore.busy && Module.pimbrellaStore.behind === b, behind);
    await waitForScene(game, 1);
    await waitFor('the launch\'s copy ended', () => ended(true));
    await waitGameTime(game, 1);
    await tap(game, centre(findNode(await dump(game), (n) => n.kind === 'item' && n.tag === 0, 'settings')));
    await waitGameTime(game, 1.7);
    await pressMusic(game);
    await waitFor('the copy ended', () => ended(true));
    assert.equal(failures().length, 1, 'said once');
    await setQuota(100 << 20);
    await pressMusic(game);
    await waitFor('the copy kept', () => ended(false));
    assert.equal(await storedText(game), await game.page.evaluate((file) => FS.readFile(file, { encoding: 'utf8' }), STORE_FILE));
    assert.equal(failures().length, 1);
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

// The page's ?seed takes what the native --seed takes, and nothing else.
test('?seed is read as the native program reads --seed', async () => {
  for (const [query, taken] of [['4294967296', false], ['%205', false], ['-1', false], ['4294967295', true]]) {
    const game = await openGame(PHONE, `?trace&seed=${query}`);
    try {
      await waitForScene(game, 1);
      const refused = game.lines.some((l) => /\?seed needs a whole number from 0 to 4294967295/.test(l));
      assert.equal(refused, !taken, `?seed=${query}`);
    } finally {
      await game.ctx.close();
    }
  }
});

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

// The photo album's records in IndexedDB: the names of the photos kept.
const albumKept = (game) => game.page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('/photos');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => { db.close(); resolve(keys.result.filter((k) => k.endsWith('.png')).map((k) => k.split('/').pop())); };
    keys.onerror = () => { db.close(); resolve(null); };
  };
}));

// Every download the page starts (a link clicked with a file name), recorded
// instead of made.
const recordSaves = (game) => game.page.evaluate(() => {
  window.saved = [];
  HTMLAnchorElement.prototype.click = function () { if (this.download) window.saved.push(this.download); };
});
const saves = (game) => game.page.evaluate(() => window.saved);

// Past the gate, the corner's photos page; the album's thumbnails by name.
async function openAlbum(game) {
  await waitForScene(game, 1);
  const d = await waitGameTime(game, 1);
  await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.text === 'Grown-ups', "the corner's way in")));
  await passGate(game);
  await tap(game, centre(findNode(await waitGameTime(game, 0.3), (n) => n.kind === 'label' && n.text === 'Photos', 'photos page')));
  return waitGameTime(game, 0.3);
}
const thumbnails = (d) => d.nodes.filter((n) => n.kind === 'sprite' && /^\/photos\//.test(n.image || '')).map((n) => path.basename(n.image));
const pressLabel = async (game, text) => {
  await tap(game, centre(findNode(await dump(game), (n) => n.kind === 'label' && n.visible && n.text === text, text)));
  return waitGameTime(game, 0.3);
};

test("the camera keeps its photo in the game's album, kept over a reload, and only a grown-up saves, shares or deletes it", async () => {
  let game = await openGame(TABLET, '?trace');
  try {
    await recordSaves(game);
    const d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    await tap(game, centre(findNode(d, (n) => n.image === 'camera_btn.png', 'camera button')));
    const photo = await waitFor('the photo', () => game.events.find((e) => e.ev === 'photo'));
    const name = path.basename(photo.file);
    assert.match(name, /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.png$/);
    const picture = readPng(Buffer.from(await game.page.evaluate((f) => Array.from(FS.readFile(f)), photo.file)));
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    // Framed on the character: the screen's full width, a band of its height.
    assert.ok(Math.abs(picture.width - canvas[0]) <= 2 && picture.height > canvas[1] / 2 && picture.height < canvas[1],
      `a photo of ${picture.width} x ${picture.height} for a canvas of ${canvas}`);
    assert.ok(!game.events.some((e) => e.ev === 'sfx' && e.name === 'no.mp3'), 'no failure sound');
    assert.deepEqual(await saves(game), [], 'nothing of the browser shows: no download');
    assert.deepEqual(await waitFor('the album kept', async () => {
      const kept = (await copied(game)) && await albumKept(game);
      return kept && kept.length ? kept : null;
    }), [name]);

    game = await reopen(game, '?trace');
    await recordSaves(game);
    let album = await openAlbum(game);
    assert.deepEqual(thumbnails(album), [name], 'the photo, back after the reload');
    await tap(game, centre(findNode(album, (n) => n.kind === 'sprite' && path.basename(n.image || '') === name, 'the thumbnail')));
    assert.equal((await waitGameTime(game, 0.3)).state.corner.photo, name, 'opened large');
    // Without a share sheet the grown-up's share saves it; with one taking files, it goes there.
    await recordWaysOut(game, false);
    await pressLabel(game, 'Share');
    assert.deepEqual(await waitFor('the save', async () => ((await saves(game)).length ? saves(game) : null)), [name]);
    assert.equal(await waitFor('the note', () => noteText(game)), `Saved: ${name}`);
    await recordWaysOut(game, true);
    await pressLabel(game, 'Share');
    const { shared } = await waitFor('the share sheet', async () => {
      const r = await recorded(game);
      return r.shared.length ? r : null;
    });
    assert.deepEqual(shared[0].files.map(([file]) => file), [name]);
    assert.ok(shared[0].files[0][1] > 1000, 'a whole picture');
    assert.deepEqual(await saves(game), [name], 'not saved as well');

    await pressLabel(game, 'Delete');
    album = await pressLabel(game, 'Yes');
    assert.deepEqual(thumbnails(album), [], 'deleted');
    assert.deepEqual(await waitFor('the deletion kept', async () => {
      const kept = (await copied(game)) && await albumKept(game);
      return kept && kept.length === 0 ? kept : null;
    }), []);
    game = await reopen(game, '?trace');
    assert.deepEqual(thumbnails(await openAlbum(game)), [], 'still deleted after a reload');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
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

// --- any window ----------------------------------------------------------------------------

const item = (d, tag) => findNode(d, (n) => n.kind === 'item' && n.tag === tag, `item ${tag}`);

// The window turned or resized: the canvas takes the new viewport and the game its new frame.
async function turn(game, width, height) {
  await game.page.setViewport(width, height);
  return waitFor(`a ${width} x ${height} frame`, async () => {
    const d = await dump(game);
    return (d.view.frame[0] > d.view.frame[1]) === (width > height) ? d : null;
  });
}

// The scene lies whole in the frame, centred, and meets two opposite edges.
function assertFitted(view) {
  const [fw, fh] = view.frame, [sw, sh] = view.shown, s = view.scale, [ox, oy] = view.origin;
  const right = ox + sw * s, bottom = oy + sh * s;
  assert.ok(ox >= 0 && right <= fw + 1 && bottom <= fh + s, `scene ${sw} x ${sh} at ${s} from ${ox},${oy} in ${fw} x ${fh}`);
  assert.ok(Math.abs(ox - (fw - right)) <= 1, 'centred across');
  assert.ok(Math.abs(right - ox - fw) < 1 || Math.abs(bottom - oy - fh) < s, 'as large as fits');
}

// How a band of the canvas's picture varies: the room beside the scene
// shows a picture, not a flat bar.
async function band(game, x0, x1) {
  const box = await canvasBox(game);
  const img = readPng(await game.page.screenshot({ x: box.x + x0, y: box.y, width: x1 - x0, height: box.height }));
  const lum = [];
  for (let i = 0; i < img.data.length; i += 4 * 7) lum.push((img.data[i] + img.data[i + 1] + img.data[i + 2]) / 3);
  const mean = lum.reduce((a, b) => a + b, 0) / lum.length;
  const spread = Math.sqrt(lum.reduce((a, b) => a + (b - mean) ** 2, 0) / lum.length);
  return { mean, spread, ok: mean > 40 && spread > 5, text: `mean ${mean.toFixed(0)}, spread ${spread.toFixed(0)}` };
}

// The picture of a phone turning upright, over the whole window: it shows
// in the dump's state and lies in the middle of the frame.
function assertTurnPicture(d) {
  assert.equal(d.state.turn, true, 'the picture of turning the phone shows');
  const phone = findNode(d, (n) => n.image === 'turn_phone.png', 'the turning phone');
  const [fw, fh] = d.view.frame, s = d.view.scale, [ox, oy] = d.view.origin;
  const x = ox + phone.x * s, y = oy + (d.view.shown[1] - phone.y) * s;
  assert.ok(Math.abs(x - fw / 2) < 2 && Math.abs(y - fh / 2) < 2, `the phone at ${x},${y} of ${fw} x ${fh}`);
}

test('a phone turned on the main screen shows the picture of turning it upright, takes no touch, and plays on turned back', async () => {
  const game = await openGame(PHONE, '?trace');
  try {
    let d = await waitForScene(game, 1);
    await waitGameTime(game, 1);  // the fade in (through black, the room too) is over
    const portrait = d.view.shown;
    d = await turn(game, PHONE.height, PHONE.width);
    assert.deepEqual(d.view.shown, portrait, 'the main screen keeps its layout under the picture');
    assertFitted(d.view);
    assertTurnPicture(d);

    await tap(game, centre(item(d, 0)));  // settings, near the bottom
    d = await waitGameTime(game, 1.7);
    assert.equal(d.state.panel, 'closed', 'the settings button under the picture takes no touch');

    d = await turn(game, PHONE.width, PHONE.height);
    assert.ok(!d.state.turn, 'turned upright, the picture is gone');
    assert.ok(game.events.some((e) => e.ev === 'turn' && e.op === 'gone'));
    await tap(game, centre(item(d, 0)));
    await waitGameTime(game, 1.7);
    assert.equal((await dump(game)).state.panel, 'open', 'upright, the settings button answers');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('a phone turned in the middle of a rub waits under the picture with the rub kept, and rubs on turned back', async () => {
  const game = await openGame(PHONE, '?trace&seed=1');
  try {
    let d = await enterActivity(game, 'GIRL-BACKSPA.png', 4);
    const noTool = d.state.activeTool;
    const soap = centre(findNode(d, (n) => n.image === 'backspa_spa_soap_btn.png', 'soap'));
    d = await takeTool(game, soap, noTool);
    const layer = findNode(d, (n) => n.image === 'backspa_soap-masck.png', 'soap layer');
    const x0 = layer.box[0] + 60, x1 = layer.box[0] + layer.box[2] - 60, y = centre(layer).y;
    const rub = async (dy) => {
      for (let i = 0; i <= 10; i++) await touch(game, 'touchMove', [{ x: x0 + (x1 - x0) * i / 10, y: y + dy }]);
    };
    await rub(0);
    const before = (await dump(game)).state;
    assert.ok(before.visited > 0);

    d = await turn(game, PHONE.height, PHONE.width);
    assertFitted(d.view);
    assertTurnPicture(d);
    assert.equal(d.state.visited, before.visited, 'the rub so far is kept');
    assert.equal(d.state.activeTool, noTool, 'the soap went home');
    await rub(-100);
    await touch(game, 'touchEnd', []);
    assert.equal((await dump(game)).state.visited, before.visited, 'nothing is rubbed under the picture');

    d = await turn(game, PHONE.width, PHONE.height);
    assert.ok(!d.state.turn, 'turned upright, the picture is gone');
    await takeTool(game, soap, noTool);
    await rub(-100);
    d = await dump(game);
    assert.ok(d.state.visited > before.visited, `upright again the rub goes on (${before.visited} -> ${d.state.visited})`);
    await touch(game, 'touchEnd', []);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

// Which engines hold the page upright is logged; each must answer the ask
// (held, refused with a reason, or no lock there) without an error.
test('a phone taken full screen by its first touch asks to stay upright and says what the browser answered', async (t) => {
  const game = await openGame(PHONE, '?trace');
  try {
    await waitForScene(game, 1);
    await waitGameTime(game, 1);
    await tap(game, { x: 60, y: 1000 });  // the sky beside the title: the first touch asks for full screen
    let full = false;
    for (let i = 0; i < 30 && !full; i++) {
      full = await game.page.evaluate(() => !!document.fullscreenElement);
      if (!full) await new Promise((r) => setTimeout(r, 100));
    }
    if (!full) {
      t.skip(`${env.engine.name} grants no full screen to the driver's touch here`);
      return;
    }
    const answer = await waitFor('the orientation answer', async () => game.lines.find((l) => l.startsWith('orientation:')));
    console.log(`${env.engine.name}: ${answer}`);
    assert.match(answer, /^orientation: (held upright|not held upright here \(\w+\)|this browser cannot hold the page upright)$/);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('a tablet started in landscape lays the main screen out whole, with the backdrop in the room beside it', async () => {
  const tablet = { width: 1024, height: 768, scale: 2 };
  const game = await openGame(tablet, '?trace');
  try {
    let d = await waitForScene(game, 1);
    d = await waitGameTime(game, 1);
    assert.deepEqual(d.view.shown, [768, 1024]);
    assertFitted(d.view);
    assert.ok(!d.state.turn, 'a tablet plays in landscape: no picture of turning it');
    const box = await canvasBox(game);
    const side = (d.view.origin[0] / d.view.frame[0]) * box.width;  // CSS pixels of room on each side
    assert.ok(side > 100, `room of ${side} CSS pixels a side`);
    for (const [x0, x1] of [[0, side - 4], [box.width - side + 4, box.width]]) {
      const room = await band(game, x0, x1);
      assert.ok(room.ok, `the backdrop in ${x0.toFixed(0)}..${x1.toFixed(0)} (${room.text})`);
    }
    await tap(game, centre(item(d, 0)));
    await waitGameTime(game, 0.2);
    assert.equal((await dump(game)).state.panel, 'open', 'the settings button answers where it is drawn');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

// --- sharing, rate and the privacy page, past the grown-ups' gate -------------------------

// Answers the gate as a grown-up: the product of its two numbers, tapped as
// one answer button or digit by digit on its keys.
async function passGate(game) {
  await waitFor('the gate', async () => (await dump(game)).state.gate);
  const d = await waitGameTime(game, 0.5);  // its panel has popped up: the keys take touches
  const product = String(d.state.gate.a * d.state.gate.b);
  const label = (text) => d.nodes.find((n) => n.kind === 'label' && n.visible && n.text === text);
  const whole = label(product);
  if (whole) await tap(game, centre(whole));
  else for (const digit of product) await tap(game, centre(label(digit)));
  await waitFor('the gate passed', () => game.events.some((e) => e.ev === 'gate' && e.op === 'pass'));
}

async function openPanel(game) {
  await waitForScene(game, 1);
  await waitGameTime(game, 1);
  await tap(game, centre(item(await dump(game), 0)));
  return waitGameTime(game, 1.7);
}

// The game's note over the scene (its state), and the label that shows it.
const noteText = async (game) => (await dump(game)).state.note || '';
const noteLabel = (d) => d.nodes.filter((n) => n.kind === 'label' && n.visible).find((n) =>
  n.text && n.text.replace(/\n/g, ' ') === d.state.note);

// What the page hands the browser, recorded: the share sheet (where `sheet`,
// taking PNG files; else none), the clipboard's text and new tabs.
const recordWaysOut = (game, sheet) => game.page.evaluate((withSheet) => {
  window.recorded = { shared: [], copied: [], opened: [] };
  if (withSheet) {
    Object.defineProperty(navigator, 'canShare', { configurable: true,
      value: (data) => !data.files || data.files.every((f) => f.type === 'image/png') });
    Object.defineProperty(navigator, 'share', { configurable: true, value: (data) => {
      window.recorded.shared.push({ text: data.text, url: data.url, files: (data.files || []).map((f) => [f.name, f.size]) });
      return Promise.resolve();
    } });
  } else {
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    Object.defineProperty(navigator.clipboard, 'writeText', { configurable: true,
      value: (text) => { window.recorded.copied.push(text); return write(text); } });
  }
  window.open = (url) => { window.recorded.opened.push(url); return {}; };
}, sheet);
const recorded = (game) => game.page.evaluate(() => window.recorded);

test('share without a share sheet puts the text and the page\'s address on the clipboard and says so on the page', async () => {
  const ctx = await env.engine.newContext(TABLET, { playwright: { permissions: ['clipboard-read', 'clipboard-write'] } });
  try {
    const game = await openGame(TABLET, '?trace', ctx);
    const d = await openPanel(game);
    await recordWaysOut(game, false);
    await tap(game, centre(item(d, 3)));
    await passGate(game);
    const note = await waitFor('the note', () => noteText(game));
    const line = `Spa day in Pimbrella: soap, mask, new hair and a whole wardrobe. ${new URL(env.origin).origin}/`;
    // Where the clipboard refuses (no permission for the page), the note shows the line to send.
    assert.ok([`Copied to the clipboard: ${line}`, `To share Pimbrella, send this: ${line}`].includes(note), note);
    if (env.engine.name === 'chromium') {
      assert.equal(note, `Copied to the clipboard: ${line}`);
      assert.equal(await game.page.evaluate(() => navigator.clipboard.readText()), line);
    }
    assert.ok(!/example\.(org|com|net)/.test(note), 'no stand-in address');
    // Broken between words only: the address stays whole on one line.
    const shown = noteLabel(await dump(game));
    assert.ok(shown, 'the note is drawn by the game');
    assert.ok(shown.text.split('\n').includes(new URL(env.origin).origin + '/') ||
              shown.text.split('\n').some((l) => l.endsWith(' ' + new URL(env.origin).origin + '/')), shown.text);
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('share with a share sheet hands on the text, the address and the last photo', async () => {
  const game = await openGame(TABLET, '?trace');
  try {
    let d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    await tap(game, centre(findNode(d, (n) => n.image === 'camera_btn.png', 'camera button')));
    const photo = await waitFor('the photo', () => game.events.find((e) => e.ev === 'photo'));
    d = await dump(game);
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.image === 'setting_btn.png', 'strip button')));
    d = await waitForScene(game, 2);
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.image === 'home_btn.png', 'home button')));
    d = await openPanel(game);
    await recordWaysOut(game, true);
    await tap(game, centre(item(d, 3)));
    await passGate(game);
    const { shared } = await waitFor('the share sheet', async () => {
      const r = await recorded(game);
      return r.shared.length ? r : null;
    });
    assert.equal(shared.length, 1);
    assert.match(shared[0].text, /^Spa day in Pimbrella/);
    assert.equal(shared[0].url, `${new URL(env.origin).origin}/`);
    assert.equal(shared[0].files.length, 1, 'the last photo goes along');
    assert.equal(shared[0].files[0][0], path.basename(photo.file));
    assert.ok(shared[0].files[0][1] > 1000, 'a whole picture');
    assert.equal(await noteText(game), '', 'no note when the sheet took it');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('rate with no store address tells the grown-up so and opens nothing', async () => {
  const game = await openGame(TABLET, '?trace');
  try {
    const d = await openPanel(game);
    await recordWaysOut(game, false);
    await tap(game, centre(item(d, 2)));
    await passGate(game);
    assert.match(await waitFor('the note', () => noteText(game)), /not in an app store yet/);
    // Clear of the play button and the settings column; gone at the first
    // touch, which the screen still gets.
    let shown = await dump(game);
    const note = noteLabel(shown).box, height = shown.nodes[0].box[3];
    const apart = (a, b) => a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1];
    for (const n of shown.nodes.filter((n) => n.kind === 'item' || n.image === 'play_1.png' || n.image === 'play_2.png'))
      if (n.visible && n.box[1] < height) assert.ok(apart(note, n.box), `the note covers ${n.image || n.text}`);
    await tap(game, centre(item(shown, 0)));
    shown = await waitGameTime(game, 0.7);
    assert.equal(shown.state.note, undefined, 'gone at the first touch');
    assert.equal(shown.state.panel, 'closed', 'the touch went on to the settings button');
    assert.deepEqual((await recorded(game)).opened, [], 'no tab opened');
    assert.ok(!game.events.some((e) => e.ev === 'url'), 'no address opened');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('the privacy label opens the privacy page shipped with the site, kept for offline play too', async () => {
  // A server of its own, so that it can be cut off.
  const server = await serve(path.resolve(site), env.engine.pageScript);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const game = await openGameIn({ ...env, origin }, TABLET, '?trace');
  try {
    await waitForScene(game, 1);
    const d = await waitGameTime(game, 1);
    await recordWaysOut(game, false);
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.text === 'Privacy Policy', 'privacy label')));
    await passGate(game);
    const opened = await waitFor('a new tab', async () => (await recorded(game)).opened[0]);
    assert.equal(new URL(opened).href, `${origin}privacy.html`);
    assert.ok(game.events.some((e) => e.ev === 'url' && e.url === 'privacy.html' && e.opened), 'traced as opened');
    // The worker of the first visit keeps it: with the server gone it still opens.
    await waitFor('the offline copy', () => game.page.evaluate(async () => {
      for (const name of await caches.keys()) if (await (await caches.open(name)).match('privacy.html')) return true;
      return false;
    }));
    server.online = false;
    await game.page.goto(opened);
    const text = await game.page.evaluate(() => document.querySelector('main').textContent);
    for (const said of [/Privacy in Pimbrella/, /stay on this device/i, /Nothing is sent anywhere/i, /No advertising, no tracking/i])
      assert.match(text, said);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
    server.close();
  }
});

// --- the wardrobe's column ------------------------------------------------------------------

// Taps every 0.25 s of the column's glide in a wardrobe: the finger stops
// the column where the frame on the screen drew it, and the thumbnail under
// the finger in that frame is the one chosen, never a neighbour. The finger
// stays down until a dump has seen the column standing, so that the frame it
// landed on is known even while the column is past its end (where a release
// springs it back). The three wardrobes share the column; each engine taps
// one of them, so that a run of the three engines taps all three (the native
// tests tap every wardrobe).
const COLUMN_WARDROBES = {
  chromium: { entry: 'GIRL-MACKUP.png', scene: 7, category: 'mackup_pseye' },
  firefox: { entry: 'GIRL-DRESSUP.png', scene: 8, category: 'hire' },
  webkit: { entry: 'BOY-DRESSUP.png', scene: 12, category: 'pent' },
};
test('a tap on the gliding column chooses the thumbnail under the finger as it was drawn', async () => {
  const game = await openGame(TABLET, '?trace');
  const measured = [];
  try {
    await openStrip(game);
    const w = COLUMN_WARDROBES[env.engine.name];
    let d = await enterFromStrip(game, w.entry, w.scene);
    const thumbPattern = new RegExp(`^${w.category}_thumb_(\\d+)\\.png$`);
    for (let quarter = 1; quarter <= 12; quarter++) {
      const seconds = quarter * 0.25;
      await tap(game, centre(findNode(d, (n) => n.image === `${w.category}_btn.png`, 'category button')));
      d = await waitGameTime(game, seconds);
      const list = findNode(d, (n) => n.kind === 'list', 'column');
      const middle = list.box[1] + list.box[3] / 2;
      const thumbs = d.nodes.filter((n) => n.kind === 'button' && thumbPattern.test(n.image));
      const aimed = thumbs.map((n) => ({ n, off: Math.abs(centre(n).y - middle) }))
        .filter((t) => t.off < list.box[3] / 2 - 40).sort((a, b) => a.off - b.off)[0];
      if (!aimed) {
        assert.ok(seconds < 1, `${w.category} ${seconds} s: a thumbnail inside the column`);
        continue;
      }
      const finger = centre(aimed.n);
      const stores = game.events.filter((e) => e.ev === 'store').length;
      await touch(game, 'touchStart', [finger]);
      const held = await waitGameTime(game, 0.1);
      // The thumbnail under the finger in the frame it stopped on (within
      // 10 points: the page's pixels round the finger's point), and whether
      // the finger is squarely on it (10 points inside its edges).
      const within = (n, by) => finger.y > n.box[1] - by && finger.y < n.box[1] + n.box[3] + by;
      const under = held.nodes.find((n) => n.kind === 'button' && thumbPattern.test(n.image) && within(n, 10));
      const squarely = under && within(under, -10);
      await touch(game, 'touchEnd', [finger]);
      d = await waitGameTime(game, 0.4);
      const chosen = game.events.filter((e) => e.ev === 'store').slice(stores).map((e) => [e.key, e.value]);
      measured.push(`${w.category} ${seconds} s: under ${under ? under.image : 'a gap'}${squarely ? '' : ' (edge)'}, ` +
        `chosen ${chosen.map((c) => c[1]).join(',') || 'none'}`);
      const expected = under ? [[w.category, under.image.match(thumbPattern)[1]]] : [];
      if (chosen.length || (squarely && seconds >= 1)) {
        assert.deepEqual(chosen, expected, `${w.category} ${seconds} s: the thumbnail under the finger, never a neighbour`);
      }
    }
    assert.deepEqual(game.errors, []);
  } finally {
    console.log(`the column's taps:\n${measured.join('\n')}`);
    await game.ctx.close();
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
