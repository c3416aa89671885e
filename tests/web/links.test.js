// The browser build's ways out of the game, past the grown-ups' gate: share
// through the browser's share sheet (with the last photo) or, without one,
// the clipboard and a note on the page; rate with no store address; the
// privacy page shipped with the site, offline too. And the wardrobe's column
// tapped while it glides in.
//
// PIMBRELLA_SITE: the built site (build-web/site). Without a site the file is
// skipped (status 77), unless PIMBRELLA_WEB_REQUIRED is set, as in CI.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');

const site = require('./page').builtSite();

const {
  TABLET, startBrowser, waitFor, dump, waitForScene, waitGameTime, centre, findNode, tap, enterActivity,
  openGame: openGameIn,
} = require('./page');

let env;
before(async () => { env = await startBrowser(site, 'chromium'); });
after(async () => { if (env) await env.close(); });

const tabletContext = (extra = {}) => env.engine.newContext(TABLET, { playwright: { isMobile: false, ...extra } });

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
  const d = await dump(game);
  await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.tag === 0, 'settings button')));
  return waitGameTime(game, 1.7);
}

const item = (d, tag) => findNode(d, (n) => n.kind === 'item' && n.tag === tag, `item ${tag}`);
const noteText = (game) => game.page.evaluate(() => {
  const note = document.getElementById('note');
  return note.hidden ? '' : note.textContent;
});

test('share without a share sheet copies the text and the page\'s address and says so on the page', async () => {
  const ctx = await tabletContext({ permissions: ['clipboard-read', 'clipboard-write'] });
  try {
    const game = await openGameIn(env, TABLET, '?trace', ctx);
    const d = await openPanel(game);
    assert.equal(await game.page.evaluate(() => typeof navigator.share), 'undefined', 'this browser has no share sheet');
    await tap(game, centre(item(d, 3)));
    await passGate(game);
    const note = await waitFor('the note', () => noteText(game));
    const origin = new URL(env.origin).origin;
    assert.match(note, /^Copied to the clipboard: Spa day in Pimbrella/);
    assert.ok(note.endsWith(`${origin}/`), note);
    const copied = await game.page.evaluate(() => navigator.clipboard.readText());
    assert.equal(`Copied to the clipboard: ${copied}`, note);
    assert.ok(!/example\.(org|com|net)/.test(note), 'no stand-in address');
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('share with a share sheet hands on the text, the address and the last photo', async () => {
  const ctx = await tabletContext({ acceptDownloads: true });
  // A share sheet as a phone's browser has one, taking files.
  await ctx.addInitScript(() => {
    window.shared = [];
    navigator.canShare = (data) => !data.files || data.files.every((f) => f.type === 'image/png');
    navigator.share = (data) => {
      window.shared.push({ title: data.title, text: data.text, url: data.url, files: (data.files || []).map((f) => [f.name, f.size]) });
      return Promise.resolve();
    };
  });
  try {
    const game = await openGameIn(env, TABLET, '?trace', ctx);
    let d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    const downloaded = game.page.waitForEvent('download');
    await tap(game, centre(findNode(d, (n) => n.image === 'camera_btn.png', 'camera button')));
    const photoName = (await downloaded).suggestedFilename();
    d = await dump(game);
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.image === 'setting_btn.png', 'strip button')));
    d = await waitForScene(game, 2);
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.image === 'home_btn.png', 'home button')));
    d = await openPanel(game);
    await tap(game, centre(item(d, 3)));
    await passGate(game);
    const shared = await waitFor('the share sheet', async () => {
      const s = await game.page.evaluate(() => window.shared);
      return s.length ? s : null;
    });
    assert.equal(shared.length, 1);
    assert.match(shared[0].text, /^Spa day in Pimbrella/);
    assert.equal(shared[0].url, `${new URL(env.origin).origin}/`);
    assert.equal(shared[0].files.length, 1, 'the last photo goes along');
    assert.equal(shared[0].files[0][0], photoName);
    assert.ok(shared[0].files[0][1] > 1000, 'a whole picture');
    assert.equal(await noteText(game), '', 'no note when the sheet took it');
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('rate with no store address tells the grown-up so and opens nothing', async () => {
  const ctx = await tabletContext();
  try {
    const game = await openGameIn(env, TABLET, '?trace', ctx);
    const d = await openPanel(game);
    await tap(game, centre(item(d, 2)));
    await passGate(game);
    const note = await waitFor('the note', () => noteText(game));
    assert.match(note, /not in an app store yet/);
    assert.equal(ctx.pages().length, 1, 'no tab opened');
    assert.ok(!game.events.some((e) => e.ev === 'url'), 'no address opened');
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('the privacy label opens the privacy page shipped with the site, which the worker keeps offline', async () => {
  const ctx = await tabletContext();
  try {
    const game = await openGameIn(env, TABLET, '?trace', ctx);
    await waitForScene(game, 1);
    await waitGameTime(game, 1);
    const d = await dump(game);
    const opened = ctx.waitForEvent('page');
    await tap(game, centre(findNode(d, (n) => n.kind === 'item' && n.text === 'Privacy Policy', 'privacy label')));
    await passGate(game);
    const privacy = await opened;
    await privacy.waitForLoadState();
    assert.equal(new URL(privacy.url()).pathname, '/privacy.html');
    const text = await privacy.textContent('main');
    for (const said of [/stay on this device/i, /Nothing is sent anywhere/i, /No tracking in the browser version/i])
      assert.match(text, said);
    assert.ok(game.events.some((e) => e.ev === 'url' && e.url === 'privacy.html' && e.opened), 'traced as opened');
    // The worker of the first visit lists it: with no network it still opens.
    await waitFor('the offline copy', () => game.page.evaluate(async () => {
      const names = await caches.keys();
      for (const name of names) if (await (await caches.open(name)).match('privacy.html')) return true;
      return false;
    }));
    await ctx.setOffline(true);
    const again = await ctx.newPage();
    await again.goto(env.origin + 'privacy.html');
    assert.match(await again.textContent('h1'), /Privacy in Pimbrella/);
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});

test('a thumbnail tapped while its column glides in stops the column and chooses nothing; the next tap chooses it', async () => {
  const ctx = await tabletContext();
  try {
    const game = await openGameIn(env, TABLET, '?trace', ctx);
    let d = await enterActivity(game, 'GIRL-DRESSUP.png', 8);
    for (const seconds of [0.8, 1.7]) {
      await tap(game, centre(findNode(d, (n) => n.image === 'hire_btn.png', 'hair button')));
      d = await waitGameTime(game, seconds);
      const list = findNode(d, (n) => n.kind === 'list', 'column');
      const thumb = findNode(d, (n) => /^hire_thumb_\d+\.png$/.test(n.image) &&
        Math.abs(centre(n).y - (list.box[1] + list.box[3] / 2)) < list.box[3] / 2 - 40, 'a thumbnail in the column');
      const stores = game.events.filter((e) => e.ev === 'store').length;
      await tap(game, centre(thumb));
      d = await waitGameTime(game, 0.6);
      assert.equal(game.events.filter((e) => e.ev === 'store').length, stores, `${seconds} s: nothing chosen`);
      const still = d.nodes.find((n) => n.image === thumb.image);
      d = await waitGameTime(game, 0.5);
      assert.deepEqual(d.nodes.find((n) => n.image === thumb.image).box, still.box, `${seconds} s: the column stands`);
      await tap(game, centre(still));
      const number = thumb.image.match(/\d+/)[0];
      await waitFor(`hair ${number} chosen`, () => game.events.some((e) => e.ev === 'store' && e.key === 'hire' && e.value === number));
      d = await waitGameTime(game, 0.5);
    }
    assert.deepEqual(game.errors, []);
  } finally {
    await ctx.close();
  }
});
