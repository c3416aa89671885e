// The browser build in any window: a phone turned on the main screen and in
// the middle of a rub, and a tablet started in landscape. The whole scene
// shows inside the canvas, the room beside it shows the scene's backdrop,
// and every button answers where it is drawn.
//
// PIMBRELLA_SITE: the built site (build-web/site). Without a site the file is
// skipped (status 77), unless PIMBRELLA_WEB_REQUIRED is set, as in CI.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');

const site = require('./page').builtSite();

const { PNG } = require('pngjs');
const {
  PHONE, startBrowser, canvasBox, waitFor, dump, waitForScene, waitGameTime, centre, findNode, touch, takeTool, tap,
  enterActivity, openGame: openGameIn,
} = require('./page');

let env;
before(async () => { env = await startBrowser(site, 'chromium'); });
after(async () => { if (env) await env.close(); });
const openGame = (...args) => openGameIn(env, ...args);

const item = (d, tag) => findNode(d, (n) => n.kind === 'item' && n.tag === tag, `item ${tag}`);

// The canvas takes the new viewport and the game its new frame.
async function turn(game, width, height) {
  await game.page.setViewportSize({ width, height });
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

// The mean colour of a band of the canvas's picture, and how much it varies:
// the room beside the scene shows a picture, not a flat bar.
async function band(game, x0, x1) {
  const box = await canvasBox(game);
  const img = PNG.sync.read(await game.page.screenshot({ x: box.x + x0, y: box.y, width: x1 - x0, height: box.height }));
  const lum = [];
  for (let i = 0; i < img.data.length; i += 4 * 7) lum.push((img.data[i] + img.data[i + 1] + img.data[i + 2]) / 3);
  const mean = lum.reduce((a, b) => a + b, 0) / lum.length;
  const spread = Math.sqrt(lum.reduce((a, b) => a + (b - mean) ** 2, 0) / lum.length);
  return { mean, spread };
}

test('a phone turned on the main screen shows it whole, its buttons answer, and the next screen fits the landscape window', async () => {
  const game = await openGame(PHONE, '?trace');
  try {
    let d = await waitForScene(game, 1);
    await waitGameTime(game, 1);  // the fade in (through black, the room too) is over
    const portrait = d.view.shown;
    d = await turn(game, PHONE.height, PHONE.width);
    assert.deepEqual(d.view.shown, portrait, 'the main screen keeps its layout');
    assertFitted(d.view);
    const room = await band(game, 0, 100);
    assert.ok(room.mean > 40 && room.spread > 5, `the room beside the scene shows the backdrop (mean ${room.mean.toFixed(0)}, spread ${room.spread.toFixed(0)})`);

    await tap(game, centre(item(d, 0)));  // settings, near the bottom
    await waitGameTime(game, 1.7);
    d = await dump(game);
    assert.equal(d.state.panel, 'open');
    const writes = game.events.filter((e) => e.ev === 'store').length;
    await tap(game, centre(item(d, 5)));  // music, the panel's top button
    await waitFor('the music switch stored', async () => game.events.filter((e) => e.ev === 'store').length > writes);

    d = await dump(game);
    await tap(game, centre(findNode(d, (n) => n.kind === 'sprite' && n.z === 10, 'play button')));
    d = await waitForScene(game, 2);
    assert.deepEqual(d.view.shown, [768, 1024], 'the strip is laid out for the landscape window');
    assertFitted(d.view);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});

test('a phone turned in the middle of a rub keeps the rub going', async () => {
  const game = await openGame(PHONE, '?trace&seed=1');
  try {
    let d = await enterActivity(game, 'GIRL-BACKSPA.png', 4);
    const soap = centre(findNode(d, (n) => n.image === 'backspa_spa_soap_btn.png', 'soap'));
    d = await takeTool(game, soap, d.state.activeTool);
    const layer = findNode(d, (n) => n.image === 'backspa_soap-masck.png', 'soap layer');
    const x0 = layer.box[0] + 60, x1 = layer.box[0] + layer.box[2] - 60, y = centre(layer).y;
    for (let i = 0; i <= 10; i++) await touch(game, 'touchMove', [{ x: x0 + (x1 - x0) * i / 10, y }]);
    const before = (await dump(game)).state;
    assert.ok(before.visited > 0);

    d = await turn(game, PHONE.height, PHONE.width);
    assertFitted(d.view);
    assert.equal(d.state.visited, before.visited, 'the rub so far is kept');
    assert.equal(d.state.activeTool, before.activeTool, 'the soap stays in hand');
    for (let i = 0; i <= 10; i++) await touch(game, 'touchMove', [{ x: x1 - (x1 - x0) * i / 10, y: y - 100 }]);
    d = await dump(game);
    assert.ok(d.state.visited > before.visited, `the same finger rubs on in landscape (${before.visited} -> ${d.state.visited})`);
    await touch(game, 'touchEnd', []);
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
    await waitGameTime(game, 1);  // the fade in (through black, the room too) is over
    assert.deepEqual(d.view.shown, [768, 1024]);
    assertFitted(d.view);
    const side = d.view.origin[0] / 2;  // CSS pixels of room on each side
    assert.ok(side > 100, `room of ${side} CSS pixels a side`);
    for (const [x0, x1] of [[0, side - 4], [tablet.width - side + 4, tablet.width]]) {
      const room = await band(game, x0, x1);
      assert.ok(room.mean > 40 && room.spread > 5, `the backdrop in ${x0}..${x1} (mean ${room.mean.toFixed(0)}, spread ${room.spread.toFixed(0)})`);
    }
    await tap(game, centre(item(d, 0)));
    await waitGameTime(game, 0.2);
    assert.equal((await dump(game)).state.panel, 'open', 'the settings button answers where it is drawn');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.ctx.close();
  }
});
