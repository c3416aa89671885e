// The grown-ups' gate opened and closed many times in one browser engine,
// counting the panels that stay on the screen after their close (a panel
// whose sequence never ran its last step stays at a fifth of its size):
//   PIMBRELLA_ENGINE=chromium|firefox|webkit node bench/gate_panels.js SITE [GATES]
'use strict';

const page = require('../tests/web/page');

const [site, gatesArg] = process.argv.slice(2);
const GATES = Number(gatesArg || 60);

async function main() {
  const env = await page.startBrowser(site);
  const game = await page.openGame(env, page.PHONE, '?trace');
  let left = 0, shown = 0;
  try {
    await page.waitForScene(game, 1);
    await page.waitGameTime(game, 1);
    const item = (d, tag) => page.findNode(d, (n) => n.kind === 'item' && n.tag === tag, `item ${tag}`);
    await page.tap(game, page.centre(item(await page.dump(game), 0)));  // the settings panel
    await page.waitGameTime(game, 1.7);
    for (let i = 0; i < GATES; i++) {
      await page.tap(game, page.centre(item(await page.dump(game), 3)));  // a way out the gate guards
      await page.waitFor('the gate', async () => (await page.dump(game)).state.gate);
      shown++;
      let d = await page.waitGameTime(game, 0.5);
      await page.tap(game, page.centre(page.findNode(d, (n) => n.image === 'gate_close_btn.png', 'close button')));
      d = await page.waitGameTime(game, 0.8);
      if (d.state.gate || d.nodes.some((n) => n.image === 'gate_panel.png')) left++;
    }
  } finally {
    await game.ctx.close();
    await env.close();
  }
  console.log(`${env.engine.name}: ${left} of ${shown} gates left a panel on the screen after their close`);
}

main().catch((e) => { console.error(e); process.exit(1); });
