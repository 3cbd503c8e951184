// The browser build played as a player would: headless Chromium opens the page, and injected
// touches and keys go from the first-run menu into house 1, on a desktop-sized tab (name typed
// and the burglar walked on the keyboard, the buttons by finger) and on a phone-shaped one
// (touch only, as a guest, walking on the joystick). In the house the view must hold while
// nothing is pressed and move with each walk.
// Exit status: 0 good, 1 a check failed, 77 skipped (no Chromium, no web build or a Node
// without WebSocket), for ctest's SKIP_RETURN_CODE.
//
//   node --experimental-websocket play_house1.mjs --web BUILD_DIR --shots DIR [--chromium PATH]
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, serve, sleep } from './browser.mjs';
import { decodePng } from './png.mjs';

const kSkipped = 77;
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) =>
  (word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const web = resolve(args.web || 'build/web');
const shots = resolve(args.shots || 'build/web-shots');
const chromium = (args.chromium ? [args.chromium] : ['/usr/bin/chromium', '/usr/bin/chromium-browser']).find(existsSync);

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(kSkipped);
}
if (!chromium) skip('Chromium is not installed (apt-get install chromium)');
if (!existsSync(join(web, 'housebreak.html'))) skip(`no web build in ${web} (bash scripts/web.sh --build-only)`);
if (typeof WebSocket !== 'function') skip('this Node has no WebSocket (Node 20 needs --experimental-websocket)');

// Screen places as fractions of the viewport, read off the game's own layout at each size
// (PLAY on the card, which stands clear of the menu's advert banner).
const kDesk = {
  width: 1280, height: 720, name: [0.5, 0.356], face: [0.627, 0.546], go: [0.666, 0.758],
  newGame: [0.1875, 0.472], play: [0.5, 0.789], objectivePlay: [0.645, 0.74],
  joystick: [0.125, 0.76],
};
const kPhone = {
  width: 844, height: 390, guest: [0.363, 0.759], newGame: [0.154, 0.472], play: [0.499, 0.79],
  objectivePlay: [0.618, 0.741], joystick: [0.102, 0.759],
};

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
}

const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

// The splash, then the create-profile screen: its panel's dark blue fills the middle.
async function reach_profile(browser, size) {
  await browser.until("typeof Module === 'object' && (Module.hbFrames || 0) > 0", 60, 'the first frame of the menu');
  const startup = await browser.value('Module.hbFirstFrame');
  console.log(`start-up to the menu's first frame: ${Math.round(startup)} ms at ${size.width}x${size.height}`);
  await sleep(4500);  // the splash stays 3.5 s of play
}

// A full-screen advert (the simulated network's interstitial) has its red close button in the
// top right corner; any tap closes it, as a player would.
function advert_shown(image) {
  for (let y = 0; y < image.height * 0.15; y += 2) {
    for (let x = Math.round(image.width * 0.9); x < image.width; x += 2) {
      const [r, g, b] = image.pixel(x, y);
      if (r > 170 && g < 90 && b < 90) return true;
    }
  }
  return false;
}

// Waits until a green button (the game's PLAY buttons) shows at a place, closing adverts on
// the way: the browser's software renderer plays slower than the desktop, so screens come
// when they come.
async function until_green(browser, size, where, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const image = decodePng(await browser.screenshot());
    if (advert_shown(image)) {
      console.log(`closing an advert while waiting for ${what}`);
      await tap(browser, size, [0.5, 0.5]);
      continue;
    }
    const [r, g, b] = image.pixel(Math.round(where[0] * image.width), Math.round(where[1] * image.height));
    if (g > r + 50 && g > b + 30) return;
    await sleep(250);
  }
  throw new Error(`waited ${seconds} s for ${what}`);
}

async function tap(browser, size, where) {
  await browser.tap(where[0] * size.width, where[1] * size.height);
  await sleep(400);
}

// The house and not the menu: house 1's rooms are warm walls, floors and furniture, while
// every menu screen is dark blue panels (the share of warm pixels is about 0.2 against
// under 0.1 on the game's own screenshots).
function warm_share(image) {
  let warm = 0, total = 0;
  for (let y = 0; y < image.height; y += 8) {
    for (let x = 0; x < image.width; x += 8) {
      const [r, , b] = image.pixel(x, y);
      total++;
      if (r > b + 15 && r > 60) warm++;
    }
  }
  return warm / total;
}

// How much of the picture an action changes: the share of sampled pixels that differ.
const kWalkMs = 2000;
const kStillShare = 0.02;
const kWalkShare = 0.05;
async function view_change(browser, action) {
  const before = decodePng(await browser.screenshot());
  await action();
  await sleep(300);
  const png = await browser.screenshot();
  const after = decodePng(png);
  let changed = 0, total = 0;
  for (let y = 0; y < after.height; y += 8) {
    for (let x = 0; x < after.width; x += 8, total++) if (!near(after.pixel(x, y), before.pixel(x, y), 24)) changed++;
  }
  return { share: changed / total, png };
}

async function play(browser, url, size, steps, label) {
  await browser.goto(url);
  await reach_profile(browser, size);
  const profile = decodePng(await browser.screenshot());
  writeFileSync(join(shots, `${label}_profile.png`), Buffer.from(await browser.screenshot()));
  await steps.profile();
  await sleep(800);
  await tap(browser, size, size.newGame);
  await until_green(browser, size, size.play, 60, "house 1's card and its PLAY button");
  await sleep(500);  // the cards end their slide
  await tap(browser, size, size.play);
  // The energy gate, the loading screen, then the house's objective panel.
  await until_green(browser, size, size.objectivePlay, 90, "house 1's objective panel and its PLAY button");
  await sleep(500);
  await tap(browser, size, size.objectivePlay);
  await sleep(1000);
  const arrived = await browser.screenshot();
  writeFileSync(join(shots, `${label}_house01_start.png`), arrived);
  const start = decodePng(arrived);
  check(warm_share(profile) < 0.1, `${label}: the first-run screen is the menu (${warm_share(profile).toFixed(3)} warm)`);
  // Where the burglar starts (the garage's warm walls); after walking the view may face anything.
  check(warm_share(start) > 0.15, `${label}: after Play the screen is the house (${warm_share(start).toFixed(3)} warm)`);
  // Standing still first: the view holds (no key or finger left held from the menu), so a
  // change after a walk below is the walk's.
  const still = await view_change(browser, () => sleep(kWalkMs));
  check(still.share < kStillShare, `${label}: standing still the view holds (${still.share.toFixed(3)} of the picture changed)`);
  for (const [what, walk] of steps.walks) {
    const moved = await view_change(browser, walk);
    writeFileSync(join(shots, `${label}_house01.png`), moved.png);
    check(moved.share > kWalkShare, `${label}: ${what} moves the view (${moved.share.toFixed(3)} of the picture changed)`);
  }
  const errors = browser.console.filter((line) => /exception|Aborted|housebreak: /.test(line));
  check(errors.length === 0, `${label}: the page reported no errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
}

// Each run in a browser of its own: a fresh profile, so each starts as a first run.
async function run(label, body) {
  const browser = await launch(chromium);
  try {
    await body(browser);
  } catch (e) {
    check(false, `${label}: the run went through: ${e.message}`);
    try { writeFileSync(join(shots, `${label}_failed.png`), await browser.screenshot()); } catch { /* the page is gone */ }
  } finally {
    await browser.close();
  }
}

mkdirSync(shots, { recursive: true });
const server = await serve(web);
const url = `http://127.0.0.1:${server.address().port}/housebreak.html`;
await run('desktop', async (browser) => {
  // A desktop tab: the name and the walking on the keyboard, fingers for the buttons.
  await browser.open(kDesk.width, kDesk.height);
  await play(browser, url, kDesk, {
    profile: async () => {
      await tap(browser, kDesk, kDesk.name);
      await browser.typeText('Robin');
      await browser.key('rawKeyDown', 'Enter');
      await browser.key('keyUp', 'Enter');
      await tap(browser, kDesk, kDesk.face);
      await tap(browser, kDesk, kDesk.go);
    },
    // Held keys walk, as on a desktop: forward with W, back with S, forward with the arrow.
    walks: [['W', 'w'], ['S', 's'], ['the up arrow', 'ArrowUp']].map(([name, key]) =>
      [`holding ${name}`, () => browser.hold(key, kWalkMs)]),
  }, 'desktop');
  const saved = await browser.value(
    'FS.readdir("/persist/housebreak").filter((n) => n.startsWith("prefs")).join(",")');
  check(saved.includes('prefs.sqlite3'), `desktop: the save is in the browser's storage (/persist/housebreak: ${saved})`);
  const copies = await browser.value('(Module.hbStorage && Module.hbStorage.copies) || 0');
  check(copies > 0, `desktop: the store was copied to IndexedDB after its commits (${copies} copies)`);

  // A reload is a new run of the game on what the browser kept: the profile made above is
  // there, so after the splash the main screen's NEW GAME leads straight to the cards.
  // The last copy to IndexedDB must end before the page goes: a slow machine takes longer.
  await sleep(500);
  await browser.until('Module.hbStorage && !Module.hbStorage.running && !Module.hbStorage.again', 30,
    'the last copy of the store to IndexedDB');
  await browser.goto(url);
  await reach_profile(browser, kDesk);
  await tap(browser, kDesk, kDesk.newGame);
  let kept = true;
  await until_green(browser, kDesk, kDesk.play, 60, 'the cards after a reload').catch(() => { kept = false; });
  check(kept, 'desktop: after a reload the saved profile opens the main screen, not the first run');
});

await run('phone', async (browser) => {
  // A phone held sideways: touch only, as a guest; the left thumb walks on the joystick.
  await browser.open(kPhone.width, kPhone.height, { touch: true });
  await play(browser, url, kPhone, {
    profile: async () => { await tap(browser, kPhone, kPhone.guest); },
    walks: [['the left thumb on the joystick', async () => {
      const [x, y] = [kPhone.joystick[0] * kPhone.width, kPhone.joystick[1] * kPhone.height];
      const release = await browser.drag([x, y], [x, y - 50], 300);
      await sleep(kWalkMs);
      await release();
    }]],
  }, 'phone');
});
server.close();
if (failures.length) {
  console.log(`${failures.length} check(s) failed; screenshots in ${shots}`);
  process.exit(1);
}
console.log(`all checks passed; screenshots in ${shots}`);
