// End-to-end tests of the browser build: the site of build/web/site served on 127.0.0.1 and
// played in headless Chromium (the system's, through puppeteer-core), at 1024 x 768 and at
// 1024 x 768 with device scale factor 2 (200 %). Colours are checked in screenshots at the
// places the page's layout() names, against the same core's own rendering: the simulator of
// the web build (build/web/pomuran_sim) draws the same screen size and DPI, and the well's
// place follows from the screen's geometry. The music is heard through the synthesizer's
// analyser (window.pomuran.music.level()), with small MIDI files the test writes itself.
// Screenshots stay in build/e2e/web/.
//
//   node tests/web/e2e.mjs        (after `cmake --preset web && cmake --build --preset web`
//                                  and `npm ci --prefix tests/web`)
//
// POMU_WEB_SITE and POMU_WEB_SIM name another site folder and simulator; POMU_WEB_E2E_ONLY
// (e.g. "music") runs only the sections whose name holds it.
//
// Prints one "ok - ..." / "not ok - ..." / "skip - ..." line per check and a summary; the exit
// code is non-zero when a check failed.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import zlib from 'node:zlib';
import { ROOT, SITE, launchBrowser, freshPage, pageReady, firstFrame, fileExists } from './browser.mjs';
import { startServer } from './serve.mjs';
import { Report } from './report.mjs';
import { decodePng, decodeBmp, encodePng, regionStats, colourShare, changedBox } from './images.mjs';

const OUT = path.join(ROOT, 'build/e2e/web');
// The simulator's launcher (POMU_WEB_SIM may name another build of it, e.g. the native one).
const SIMULATOR = path.resolve(process.env.POMU_WEB_SIM || path.join(ROOT, 'build/web/pomuran_sim'));
const IDIOM_FIXTURE = path.join(ROOT, 'tests/web/fixtures/added_idioms_cp932.txt');
const PHONE_PHOTO_FIXTURE = path.join(ROOT, 'tests/web/fixtures/phone_photo_exif6.jpg');
// The fixture's one entry, as code page 932 reads it: circled digits exist only in that code
// page, and its 0x8160 is the full-width tilde (U+FF5E), not the wave dash of JIS (U+301C).
const ADDED_IDIOM = '①②③④';
const ADDED_MEANING = '丸で囲んだ数字\uFF5E四つ';
const WIDTH = 1024;
const HEIGHT = 768;

const report = new Report('web-e2e');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
const rgb = (c) => `rgb(${c.map((v) => Math.round(v)).join(',')})`;
const shortError = (e) => (e && e.stack ? e.stack.split('\n').slice(0, 3).join('\n') : String(e));
const rect = (r) => `${r.width}x${r.height}+${r.left}+${r.top}`;

// ------------------------------------------------------------------------------ geometry

// The screen's layout of a W x H screen at a DPI, as the native screen lays it out (the same
// rules as tests/e2e/lib.sh's e2e_geometry): every design length scaled by DPI / 96, rounded.
function expectedGeometry(w, h, dpi) {
  const s = (n) => Math.floor((n * dpi + 48) / 96);
  const cell = s(50), side = s(15), gap = s(10);
  const barWidth = Math.floor((w - s(250)) / 3);
  const wellLeft = s(20) + barWidth + gap;
  const rows = Math.floor((h - s(100)) / cell);
  const wellTop = h - rows * cell - gap;
  const row0Top = wellTop + (rows - 1) * cell;
  return {
    cell,
    side,
    wellInside: { left: wellLeft, top: wellTop, width: 4 * cell, height: rows * cell },
    wellFrame: { left: wellLeft - side, top: wellTop, width: 4 * cell + 2 * side, height: rows * cell + gap },
    // Row 0's bars: its reading left of the well, its meaning right of it, twice as wide.
    readingBar: { left: s(20), top: row0Top, width: barWidth, height: cell },
    meaningBar: { left: wellLeft + 4 * cell + side, top: row0Top, width: 2 * barWidth, height: cell },
  };
}

function sameRect(a, b) {
  return a && b && ['left', 'top', 'width', 'height'].every((k) => Math.round(a[k]) === b[k]);
}

// The well frame's two walls below its top cell (the entry row's ball never passes there).
function wallRects(layout) {
  const f = layout.wellFrame, w = layout.wellInside;
  const side = w.left - f.left;
  const cell = w.width / 4;
  const top = f.top + cell, height = w.height - cell;
  return [
    { left: f.left, top, width: side, height },
    { left: w.left + w.width, top, width: f.left + f.width - (w.left + w.width), height },
  ];
}

// ------------------------------------------------------------------------------ reference

// The same screen drawn by the simulator of the web build (the core, without the page):
// BallSpeed 1 and meanings shown, a seed whose first row completes without clearing, and the
// frame taken when the fall resumes after it, so the reading and the meaning bar of row 0 show.
function referenceFrame(width, height, dpi, name) {
  const userData = path.join(OUT, `reference-${name}`);
  fs.mkdirSync(userData, { recursive: true });
  fs.writeFileSync(path.join(userData, 'Settei.ini'), '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n');
  const run = (seed, ticks, frame) => {
    const args = ['--size', `${width}x${height}`, '--dpi', String(dpi), '--seed', String(seed),
      '--ticks', String(ticks), '--user-data', userData, '--exe-dir', path.join(ROOT, 'tests/golden/exe')];
    if (frame) args.push('--frame', frame);
    return execFileSync(SIMULATOR, args, { encoding: 'utf8', maxBuffer: 64 << 20 })
      .split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  };
  for (let seed = 1; seed <= 20; seed++) {
    const events = run(seed, 400);
    const done = events.find((e) => e.event === 'complete' && e.row === 0);
    if (!done || done.clears) continue;
    const resumed = events.find((e) => e.event === 'drop' && e.tick > done.tick);
    if (!resumed) continue;
    const bmp = path.join(OUT, `reference-${name}.bmp`);
    run(seed, resumed.tick, bmp);
    return decodeBmp(fs.readFileSync(bmp));
  }
  throw new Error('no seed of 1 to 20 completes row 0 without clearing it in 400 ticks');
}

// ------------------------------------------------------------------------------ page helpers

let site;
const pageUrl = (file = 'index.html', query = '') => `${site.url}${file}${query}`;

async function shot(page, name, clip) {
  const buf = await page.screenshot({ type: 'png', clip, optimizeForSpeed: true });
  if (name) fs.writeFileSync(path.join(OUT, name), buf);
  return decodePng(buf);
}

async function layoutOf(page) {
  return page.evaluate(() => window.pomuran.layout());
}

async function openPlay(page, query) {
  await page.goto(pageUrl('index.html', query), { waitUntil: 'load' });
  await pageReady(page);
  await firstFrame(page);
  return layoutOf(page);
}

async function openSettings(page, siteUrl = site.url) {
  await page.goto(`${siteUrl}settings.html`, { waitUntil: 'load' });
  // The fields are enabled once the page has read the stored settings into them.
  await page.waitForFunction(() => {
    const field = document.getElementById('NoShow');
    return Boolean(field && field.matches(':enabled'));
  }, { timeout: 20000 });
}

// The page's message line, where it says why it refused a value ('' when it shows none),
// once the pictures picked so far are checked (the picture decoder fetched for them first)
// and the changes asked for so far are stored.
async function settingsMessage(page) {
  return page.evaluate(async () => {
    if (window.pomuranSettings) await window.pomuranSettings.picturesAdded();
    await window.pomuranStorage.idle();
    const box = document.getElementById('message');
    return box && !box.hidden ? box.textContent.trim() : '';
  });
}

// Sets a settings field the way a user does: a check box clicked to the wanted state, other
// inputs given the value with input and change events.
async function setSetting(page, id, value) {
  await page.$eval(`#${id}`, (el, v) => {
    if (el.type === 'checkbox') {
      if (el.checked !== Boolean(v)) el.click();
      return;
    }
    el.value = String(v);
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
  const problem = await settingsMessage(page);
  if (problem) throw new Error(`the settings page refused ${id} = ${value}: ${problem}`);
}

async function settingValue(page, id) {
  return page.$eval(`#${id}`, (el) => (el.type === 'checkbox' ? el.checked : el.value));
}

// Files given to a file input, all at once when it takes several, else one after another.
async function upload(page, id, files) {
  const input = await page.$(`#${id}`);
  if (await input.evaluate((el) => el.multiple)) {
    await input.uploadFile(...files);
  } else {
    for (const f of files) await input.uploadFile(f);
  }
  // The page reads the files asynchronously.
  await sleep(1000);
  const problem = await settingsMessage(page);
  if (problem) throw new Error(`the settings page refused ${files.map((f) => path.basename(f)).join(', ')}: ${problem}`);
}

// The page stores every change at once, into IndexedDB in the background: a moment is left
// for that before the page is left (the reloads that follow show whether it was kept).
async function saveSettings() {
  await sleep(700);
}

// ------------------------------------------------------------------------------ play checks

// Geometry, well frame, falling balls and bars of one configuration.
async function checkPlay(browser, dsf) {
  const tag = `dsf ${dsf}`;
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, dsf);
  try {
    // The fastest fall and meanings from the start; without them the bars' checks cannot run.
    const configured = await report.check(`${tag}: the settings page takes BallSpeed 1 and ImiHyoji`, async () => {
      await openSettings(page);
      await setSetting(page, 'BallSpeed', 1);
      await setSetting(page, 'ImiHyoji', true);
      await saveSettings();
      return true;
    });
    const layout = await openPlay(page, '?autostart&stay');
    const dpi = layout.dpi;
    await report.check(`${tag}: the play runs and lays the screen out in device pixels (${layout.width}x${layout.height} at ${dpi} DPI)`,
      async () => ({
        ok: (await page.evaluate(() => window.pomuran.playing())) && layout.width === WIDTH * dsf &&
          layout.height === HEIGHT * dsf && dpi === 96 * dsf,
        detail: JSON.stringify(layout),
      }));
    const geometry = expectedGeometry(layout.width, layout.height, dpi);
    await report.check(`${tag}: the well lies where the screen's geometry puts it (inside ${rect(geometry.wellInside)}, frame ${rect(geometry.wellFrame)})`,
      () => ({ ok: sameRect(layout.wellInside, geometry.wellInside) && sameRect(layout.wellFrame, geometry.wellFrame),
        detail: `layout: inside ${rect(layout.wellInside)}, frame ${rect(layout.wellFrame)}` }));

    const reference = referenceFrame(layout.width, layout.height, dpi, `dsf${dsf}`);
    const first = await shot(page, `play-dsf${dsf}-first.png`);
    await report.check(`${tag}: the screenshot has the layout's size`,
      () => ({ ok: first.width === layout.width && first.height === layout.height, detail: `${first.width}x${first.height}` }));

    await report.check(`${tag}: the well frame's stone walls look as the core draws them`, () => {
      const lines = [];
      let ok = true;
      for (const wall of wallRects(layout)) {
        const got = regionStats(first, wall), want = regionStats(reference, wall);
        // Stone: a textured grey, never one flat colour, with the core's mean and spread.
        const wallOk = near(got.mean, want.mean, 6) && Math.abs(got.spread - want.spread) <= 6 && want.spread > 4;
        ok &&= wallOk;
        lines.push(`${rect(wall)}: mean ${rgb(got.mean)} spread ${got.spread.toFixed(1)}; core ${rgb(want.mean)} spread ${want.spread.toFixed(1)}`);
      }
      return { ok, detail: lines.join('\n') };
    });

    await report.check(`${tag}: a ball falls down a column of the well, cell by cell`, async () => {
      const w = layout.wellInside, cell = w.width / 4;
      // The well's columns and the entry row above it, in CSS pixels for the clip.
      const area = { left: w.left, top: w.top - cell, width: w.width, height: w.height + cell };
      const clip = { x: area.left / dsf, y: area.top / dsf, width: area.width / dsf, height: area.height / dsf };
      const tolerance = 3 * dsf;
      const aligned = (v) => { const m = ((v % cell) + cell) % cell; return m <= tolerance || m >= cell - tolerance; };
      // Between two shots a falling ball changes its old and its new cell of one column: a
      // box one cell wide on the layout's cells, whose top moves down by whole cells (more
      // than one when a shot took longer than a step). Watched for up to 12 s.
      let previous = await shot(page, null, clip), run = 0, best = 0, lastTop = -1;
      const boxes = [];
      const until = Date.now() + 12000;
      while (best < 2 && Date.now() < until) {
        const now = await shot(page, null, clip);
        const box = changedBox(previous, now, { left: 0, top: 0, width: now.width, height: now.height });
        previous = now;
        if (!box) continue;
        boxes.push(rect(box));
        const oneColumn = box.width <= cell + 1 && aligned(box.left) && aligned(box.top) && aligned(box.height);
        const steps = Math.round((box.top - lastTop) / cell);
        if (oneColumn && lastTop >= 0 && steps >= 1 && steps <= 3 && aligned(box.top - lastTop)) run++;
        else run = 0;
        lastTop = oneColumn ? box.top : -1;
        best = Math.max(best, run);
      }
      return { ok: best >= 2, detail: `changes (relative to ${rect(area)}): ${boxes.slice(-12).join(' ')}; longest fall ${best} moves` };
    });

    await report.check(`${tag}: balls land in the bottom row's cells`, async () => {
      const w = layout.wellInside, cell = w.width / 4;
      for (let attempt = 0; attempt < 20; attempt++) {
        const now = await shot(page, `play-dsf${dsf}-landed.png`);
        for (let c = 0; c < 4; c++) {
          const cellRect = { left: w.left + c * cell, top: w.top + w.height - cell, width: cell, height: cell };
          const box = changedBox(first, now, cellRect);
          // A ball fills its cell: the change spans nearly the cell's width and height.
          if (box && box.width >= cell * 0.8 && box.height >= cell * 0.8) {
            return { ok: true, detail: `column ${c}: change ${rect(box)} in cell ${rect(cellRect)}` };
          }
        }
        await sleep(1000);
      }
      return { ok: false, detail: 'no cell of the bottom row changed like a ball in 20 s' };
    });

    if (!configured) {
      report.fail(`${tag}: the bars beside row 0`, 'not checked: they need BallSpeed 1 and ImiHyoji from the settings page');
      return { backgroundSpread: regionStats(first, backgroundBand(layout)).spread };
    }
    // layout() gives the bars' left, width and height (a template for every row: its top
    // means nothing); row 0's bars lie beside the well's bottom cell row.
    const row0 = (bar) => ({ left: bar.left, top: layout.wellInside.top + layout.wellInside.height - bar.height,
      width: bar.width, height: bar.height });
    const meaningRect = row0(layout.meaningBar), readingRect = row0(layout.readingBar);
    await report.check(`${tag}: the bars' columns are where the screen's geometry puts them (reading ${rect(geometry.readingBar)}, meaning ${rect(geometry.meaningBar)})`,
      () => ({ ok: sameRect(readingRect, geometry.readingBar) && sameRect(meaningRect, geometry.meaningBar),
        detail: `layout: reading ${rect(layout.readingBar)}, meaning ${rect(layout.meaningBar)}` }));
    const meaning = regionStats(reference, meaningRect).mode;
    const reading = regionStats(reference, readingRect).mode;
    await report.check(`${tag}: row 0's meaning bar shows from the start at ${rect(meaningRect)} in the core's colour ${rgb(meaning)}`, () => {
      const share = colourShare(first, meaningRect, meaning, 6);
      return { ok: share >= 0.4, detail: `${Math.round(share * 100)}% of it` };
    });
    await report.check(`${tag}: no reading bar before row 0 is complete`, () => {
      const share = colourShare(first, readingRect, reading, 6);
      return { ok: share <= 0.05, detail: `${Math.round(share * 100)}% of ${rect(readingRect)} in ${rgb(reading)}` };
    });
    await report.check(`${tag}: row 0's reading bar shows at ${rect(readingRect)} in the core's colour ${rgb(reading)} once the row is complete`, async () => {
      let share = 0;
      for (let attempt = 0; attempt < 45; attempt++) {
        const now = await shot(page, `play-dsf${dsf}-reading.png`);
        share = colourShare(now, readingRect, reading, 6);
        if (share >= 0.4) return { ok: true, detail: `${Math.round(share * 100)}% of it after ${attempt} s` };
        await sleep(1000);
      }
      return { ok: false, detail: `only ${Math.round(share * 100)}% of ${rect(readingRect)} after 45 s` };
    });

    const background = regionStats(first, backgroundBand(layout));
    return { backgroundSpread: background.spread };
  } finally {
    await context.close();
  }
}

// Left of the well frame, above its middle: at the start of a play only the background is
// drawn there (reading bars show beside completed rows, from the bottom up).
function backgroundBand(layout) {
  const f = layout.wellFrame;
  return { left: 0, top: 0, width: f.left, height: Math.round(f.top + f.height / 2) };
}

async function startVisible(page) {
  return page.$eval('#start', (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
  }).catch(() => false);
}

// A key ends the play and brings the first page back; with "stay" input is ignored.
async function checkKeys(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openPlay(page, '?autostart&stay');
    await page.keyboard.press('KeyA');
    await page.mouse.move(100, 100);
    await page.mouse.move(300, 200);
    await sleep(1000);
    await report.check('with ?autostart&stay a key and the mouse do not end the play',
      () => page.evaluate(() => window.pomuran.playing()));

    await openPlay(page, '?autostart');
    await report.check('with ?autostart the play starts at once', () => page.evaluate(() => window.pomuran.playing()));
    await page.keyboard.press('KeyA');
    await report.check('a key ends the play and the first page with its start button is back', async () => {
      await page.waitForFunction(() => !window.pomuran.playing(), { timeout: 5000 }).catch(() => {});
      const playing = await page.evaluate(() => window.pomuran.playing());
      const visible = await startVisible(page);
      await shot(page, 'after-key.png');
      return { ok: !playing && visible, detail: `playing() ${playing}, start button visible ${visible}` };
    });
  } finally {
    await context.close();
  }
}

// The page's own handlers of clicks and mouse buttons, counted from its first script on: a
// click or touch that ends the play must reach none of them (nor the first page's start
// button, which the page shows again under the pointer).
function countPageClicks() {
  window.__pageClicks = 0;
  for (const type of ['click', 'mousedown', 'mouseup', 'contextmenu']) {
    document.addEventListener(type, () => { window.__pageClicks++; });
  }
}

const middleOf = (r, dsf) => [(r.left + r.width / 2) / dsf, (r.top + r.height / 2) / dsf];

// Over the well the play ends as anywhere else: a mouse movement, a click, and on a phone a
// tap; no part of the click or the tap reaches the page.
async function checkWellInput(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await page.evaluateOnNewDocument(countPageClicks);
    let layout = await openPlay(page, '?autostart');
    let [x, y] = middleOf(layout.wellInside, 1);
    // The pointer arrives (no movement yet, so no report), then moves: the first report.
    await page.mouse.move(x, y);
    await page.mouse.move(x + 3, y);
    await sleep(300);
    await report.check('desktop: the first mouse report over the well does not end the play',
      () => page.evaluate(() => window.pomuran.playing()));
    await page.mouse.move(x + 6, y);
    await report.check('desktop: a mouse movement over the well ends the play', async () => {
      await page.waitForFunction(() => !window.pomuran.playing(), { timeout: 5000 }).catch(() => {});
      return !(await page.evaluate(() => window.pomuran.playing()));
    });

    layout = await openPlay(page, '?autostart');
    [x, y] = middleOf(layout.wellInside, 1);
    await page.evaluate(() => { window.__pageClicks = 0; });
    await page.mouse.click(x, y);
    await report.check('desktop: a click on the well ends the play, and no part of the click reaches the page', async () => {
      await page.waitForFunction(() => !window.pomuran.playing(), { timeout: 5000 }).catch(() => {});
      await sleep(300);
      const state = await page.evaluate(() => ({ playing: window.pomuran.playing(), clicks: window.__pageClicks }));
      return { ok: !state.playing && state.clicks === 0, detail: `playing() ${state.playing}, page saw ${state.clicks} events` };
    });
    await sleep(1000);
    await page.click('#start');
    await report.check('desktop: a second later the first page takes clicks again (its start button starts the play)', async () => {
      await page.waitForFunction(() => window.pomuran.playing(), { timeout: 5000 }).catch(() => {});
      return page.evaluate(() => window.pomuran.playing());
    });
  } finally {
    await context.close();
  }
}

// A phone held upright (390 x 844 at 300 %): the first page says a tap ends the play; the
// bars are stacked above the well, every one shown holds its whole text and none overlaps
// another; a tap on the well ends the play and its click reaches nothing.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
async function checkPhone(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(countPageClicks);
    await openSettings(page);
    await setSetting(page, 'ImiHyoji', true);
    await setSetting(page, 'BallSpeed', 1);
    await saveSettings();
    await page.goto(pageUrl('index.html'), { waitUntil: 'load' });
    await pageReady(page);
    await report.check('phone: the first page says that a tap ends the play', async () => {
      const text = await page.$eval('#home', (el) => el.textContent);
      await shot(page, 'phone-first-page.png');
      return { ok: text.includes('タップ') && !text.includes('マウスを動かすと'), detail: JSON.stringify(text.slice(0, 80)) };
    });

    const layout = await openPlay(page, '?autostart');
    await report.check('phone: the bars are stacked in a panel above the well', () => ({
      ok: layout.stackedBars && layout.barPanel.top + layout.barPanel.height <= layout.wellInside.top,
      detail: `panel ${rect(layout.barPanel)}, well ${rect(layout.wellInside)}` }));
    // With meanings shown from the start and the fastest fall, several rows' bars are up
    // within seconds; each sample is checked, and one with the most bars is kept as a shot.
    let most = { bars: [], img: null };
    const faults = [];
    for (let sample = 0; sample < 12; sample++) {
      await sleep(1500);
      const bars = await page.evaluate(() => window.pomuran.shownBars());
      const img = await shot(page, null);
      // A sample that the play changed while it was taken (a row completed, the well
      // cleared and a new picture was decoded) says nothing of the layout: it is skipped.
      if (JSON.stringify(await page.evaluate(() => window.pomuran.shownBars())) !== JSON.stringify(bars)) continue;
      for (const [i, a] of bars.entries()) {
        if (a.textHeight > a.height) faults.push(`a ${a.kind} bar ${rect(a)} cuts its text (needs ${a.textHeight})`);
        // Nothing of the text is cut at the bar's foot: its last rows are the bar's own colour.
        const colour = a.kind === 'meaning' ? [128, 0, 128] : [0, 128, 0];
        const foot = { left: a.left, top: a.top + a.height - 2, width: a.width, height: 2 };
        if (colourShare(img, foot, colour, 24) < 0.98) faults.push(`ink at the foot of the ${a.kind} bar ${rect(a)}`);
        for (const b of bars.slice(i + 1)) {
          const apart = a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
            b.top + b.height <= a.top;
          if (!apart) faults.push(`the bars ${rect(a)} and ${rect(b)} overlap`);
        }
      }
      if (bars.length > most.bars.length) most = { bars, img };
    }
    if (most.img) {
      const { width, height, rgba } = most.img;
      const at = (x, y) => { const i = (y * width + x) * 4; return [rgba[i], rgba[i + 1], rgba[i + 2]]; };
      fs.writeFileSync(path.join(OUT, 'phone-bars.png'), encodePng(width, height, at));
    }
    const meanings = most.bars.filter((b) => b.kind === 'meaning').length;
    await report.check(`phone: every shown meaning is drawn whole and no bar overlaps another (up to ${most.bars.length} bars, ${meanings} meanings)`,
      () => ({ ok: faults.length === 0 && meanings >= 2, detail: faults.slice(0, 4).join('; ') || 'phone-bars.png' }));

    const [x, y] = middleOf(layout.wellInside, PHONE.deviceScaleFactor);
    await page.evaluate(() => { window.__pageClicks = 0; });
    await page.touchscreen.tap(x, y);
    await report.check('phone: a tap on the well ends the play, and its click reaches nothing', async () => {
      await page.waitForFunction(() => !window.pomuran.playing(), { timeout: 5000 }).catch(() => {});
      await sleep(800);
      const state = await page.evaluate(() => ({ playing: window.pomuran.playing(), clicks: window.__pageClicks }));
      await shot(page, 'phone-after-tap.png');
      return { ok: !state.playing && state.clicks === 0, detail: `playing() ${state.playing}, page saw ${state.clicks} events` };
    });
  } finally {
    await context.close();
  }
}

// Runs `visit` with the page offline. The page's offline mode does not reach its service
// worker's own fetches, so the server is stopped as well: nothing of the site can come from
// the network. It starts again on the same port (the same origin, with its storage) for the
// checks that follow.
async function offline(page, visit) {
  const port = site.port;
  await site.close();
  await page.setOfflineMode(true);
  try {
    return await visit();
  } finally {
    await page.setOfflineMode(false);
    site = await startServer(SITE, port);
  }
}

// The start button begins the play (a user's gesture, so audio may start); an effect is
// started through WebAudio. Every AudioBufferSourceNode.start is counted by the test itself.
async function checkSoundAndOffline(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await page.evaluateOnNewDocument(() => {
      window.__sourceStarts = 0;
      window.__runningStarts = 0;
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        window.__sourceStarts++;
        if (this.context.state === 'running') window.__runningStarts++;
        return start.apply(this, args);
      };
    });
    // The fastest fall brings the first landing, and its effect, in about 2 s; by default it
    // takes about 10 s (a settings page that cannot be used is reported by the play's checks).
    try {
      await openSettings(page);
      await setSetting(page, 'BallSpeed', 1);
      await setSetting(page, 'Sound', true);
      await saveSettings();
    } catch (e) {
      report.note(`the sound check runs with the default settings: ${e.message}`);
    }
    await page.goto(pageUrl('index.html'), { waitUntil: 'load' });
    await pageReady(page);
    await report.check('the first page shows its start button and does not play yet',
      async () => (await startVisible(page)) && !(await page.evaluate(() => window.pomuran.playing())));
    await page.click('#start');
    await firstFrame(page);
    await report.check('the start button starts the play', () => page.evaluate(() => window.pomuran.playing()));
    await report.check('an effect sound is started through WebAudio on a running audio context', async () => {
      await page.waitForFunction(() => window.__runningStarts > 0 && window.pomuran.effectsStarted > 0, { timeout: 25000 })
        .catch(() => {});
      const c = await page.evaluate(() => ({ starts: window.__sourceStarts, running: window.__runningStarts,
        effects: window.pomuran.effectsStarted }));
      return { ok: c.running > 0 && c.effects > 0,
        detail: `AudioBufferSourceNode.start: ${c.starts} (${c.running} running), pomuran.effectsStarted ${c.effects}` };
    });

    // Offline after the first visit: the service worker must hold the whole site.
    await report.check('the page loads and plays offline after the first visit', async () => {
      const worker = await page.evaluate(() => Promise.race([
        navigator.serviceWorker ? navigator.serviceWorker.ready.then((r) => Boolean(r.active)) : false,
        new Promise((done) => setTimeout(() => done(false), 15000)),
      ]));
      if (!worker) return { ok: false, detail: 'no service worker became active within 15 s of the first visit' };
      return offline(page, async () => {
        await page.goto(pageUrl('index.html', '?autostart&stay'), { waitUntil: 'load', timeout: 20000 });
        await pageReady(page);
        await firstFrame(page);
        const playing = await page.evaluate(() => window.pomuran.playing());
        await shot(page, 'offline.png');
        return { ok: playing, detail: `with the server stopped and the page offline: playing() ${playing}` };
      });
    });
  } finally {
    await context.close();
  }
}

// NoShow set on the settings page holds after a reload and leaves the background one dark colour.
async function checkNoShow(browser, pictureSpread) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openSettings(page);
    await setSetting(page, 'NoShow', true);
    await saveSettings();
    await openSettings(page);
    await report.check('NoShow set on the settings page is still set after a reload', () => settingValue(page, 'NoShow'));
    const layout = await openPlay(page, '?autostart&stay');
    const img = await shot(page, 'noshow.png');
    const band = backgroundBand(layout);
    const stats = regionStats(img, band);
    // Dark on every channel; never the screen form's colour key, blue (#0000FF), which the
    // Windows screen makes see-through and which must not show as a colour of its own.
    const dark = Math.max(...stats.mode) <= 80;
    await report.check('NoShow: the background is one plain dark colour, not the key colour blue (with a picture it is not plain)', () => ({
      ok: stats.modeShare >= 0.99 && dark && pictureSpread > 8,
      detail: `${rect(band)}: ${rgb(stats.mode)} on ${(stats.modeShare * 100).toFixed(1)}%, spread ${stats.spread.toFixed(1)}; ` +
        `with the default settings the spread was ${pictureSpread.toFixed(1)}`,
    }));
  } finally {
    await context.close();
  }
}

// An added-idiom file in Shift-JIS (code page 932) given on the settings page is decoded as
// such and, with "Yusen" (added idioms first), is the first idiom the play draws: its
// characters and its meaning (shown at once with ImiHyoji) reach the canvas's text drawing,
// which the test records from the page's first script on.
function recordCanvasText() {
  window.__drawnText = [];
  for (const name of ['CanvasRenderingContext2D', 'OffscreenCanvasRenderingContext2D']) {
    const proto = window[name] && window[name].prototype;
    if (!proto) continue;
    const fillText = proto.fillText;
    proto.fillText = function (text, ...rest) {
      window.__drawnText.push(String(text));
      return fillText.call(this, text, ...rest);
    };
  }
}

async function checkAddedIdioms(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await page.evaluateOnNewDocument(recordCanvasText);
    await openSettings(page);
    await upload(page, 'idiomFile', [IDIOM_FIXTURE]);
    await setSetting(page, 'Yusen', true);
    await setSetting(page, 'ImiHyoji', true);
    await setSetting(page, 'BallSpeed', 1);
    await saveSettings();
    await openSettings(page);
    await report.check('an added-idiom file in Shift-JIS reads as code page 932 and is kept after a reload', async () => {
      const text = await settingValue(page, 'idioms');
      return { ok: text.includes(ADDED_IDIOM) && text.includes(ADDED_MEANING) && !text.includes('\uFFFD'),
        detail: `the idioms field holds ${JSON.stringify(text.slice(-60))}` };
    });
    await openPlay(page, '?autostart&stay');
    await report.check(`with added idioms first, the play draws the added idiom ${ADDED_IDIOM} and its meaning`, async () => {
      const wanted = [...ADDED_IDIOM, ADDED_MEANING.slice(0, 3), '\uFF5E'];
      const drawn = async () => (await page.evaluate(() => window.__drawnText)).join('\n');
      // A ball's character is drawn when the ball drops: four drops take about 8 s, but the
      // idiom's characters fall mixed with the next idioms' in the order the game draws, so
      // its last one may come many drops later.
      await page.waitForFunction((w) => w.every((t) => window.__drawnText.join('\n').includes(t)), { timeout: 60000 }, wanted)
        .catch(() => {});
      const text = await drawn();
      await shot(page, 'added-idiom.png');
      const missing = wanted.filter((t) => !text.includes(t));
      return { ok: missing.length === 0,
        detail: `${missing.length ? `not drawn: ${missing.join(' ')}; ` : ''}text drawn: ${JSON.stringify(text.slice(0, 160))}` };
    });
  } finally {
    await context.close();
  }
}

// Waits until the picture worker has answered every picture asked of it (the play shows a
// HEIC, WebP or AVIF once it is decoded there), and for the play to take and paint it.
async function picturesSettled(page) {
  await page.waitForFunction(() => window.pomuran.picturesPending === 0, { timeout: 30000 });
  await page.evaluate(() => new Promise((resolve) => setTimeout(() =>
    requestAnimationFrame(() => requestAnimationFrame(resolve)), 50)));
}

// Opens the play and answers the shares of the two halves' colours in the screen's top
// corners, left and right, once its picture is shown (a screenshot of it is kept as `name`).
async function playedPictureShares(page, name, left, right) {
  await openPlay(page, '?autostart&stay');
  await picturesSettled(page);
  const img = await shot(page, name);
  return [colourShare(img, { left: 0, top: 0, width: 200, height: 80 }, left, 6),
    colourShare(img, { left: WIDTH - 200, top: 0, width: 200, height: 80 }, right, 6)];
}

// Opens the play up to five times (the background is drawn at random among the built-in
// pictures and the user's) until both top corners show the halves' colours, each over at
// least `share` of its corner; answers a check's result. Screenshots are `${name}-N.png`.
async function halvesShown(page, name, left, right, share) {
  let detail = '';
  for (let attempt = 1; attempt <= 5; attempt++) {
    const [l, r] = await playedPictureShares(page, `${name}-${attempt}.png`, left, right);
    detail += `attempt ${attempt}: left half ${Math.round(l * 100)}% ${rgb(left)}, right half ${Math.round(r * 100)}% ${rgb(right)}\n`;
    if (l >= share && r >= share) return { ok: true, detail: detail.trim() };
  }
  return { ok: false, detail: detail.trim() };
}

// Gives `files` as the user's pictures on the settings page, with 別の背景画を追加する on.
async function addUserPictures(page, files) {
  await upload(page, 'pictures', files);
  await setSetting(page, 'Add', true);
  await saveSettings();
}

// A user's PNG given on the settings page shows as the background: a picture of two halves,
// its left half in one colour and its right half in another, stretched to the screen. The
// picture is drawn at random among the built-in two and the user's, so several copies are
// given and the play is opened a few times.
async function checkUserPicture(browser) {
  const left = [30, 200, 110], right = [220, 60, 170];
  const png = encodePng(320, 240, (x) => (x < 160 ? left : right));
  const files = [];
  for (let i = 0; i < 6; i++) {
    const f = path.join(OUT, `input-picture-${i}.png`);
    fs.writeFileSync(f, png);
    files.push(f);
  }
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openSettings(page);
    await addUserPictures(page, files);
    await report.check("a user's PNG shows as the background, stretched to the screen",
      () => halvesShown(page, 'user-picture-shown', left, right, 0.95));
    await checkPictureRemoval(page, files.length, left, right);
  } finally {
    await context.close();
  }
}

// A HEIC file whose primary picture is turned by an irot box (as a phone stores a photo taken
// upright: landscape pixels and a quarter turn), made from heif-enc's file, which has none:
// the box is added to the item properties and tied to the primary item, and the offsets of
// the file's data after the grown meta box move with it. `turns` are quarter turns
// anticlockwise.
function withIrot(heic, turns) {
  const u32 = (at) => heic.readUInt32BE(at);
  // The child boxes of the box whose contents span [from, to): {type, at, size}.
  const children = (from, to) => {
    const found = [];
    for (let at = from; at + 8 <= to; at += u32(at)) found.push({ type: heic.toString('latin1', at + 4, at + 8), at, size: u32(at) });
    return found;
  };
  const child = (boxes, type) => {
    const box = boxes.find((b) => b.type === type);
    if (!box) throw new Error(`heif-enc's file has no ${type} box`);
    return box;
  };
  const meta = child(children(0, heic.length), 'meta');
  const inMeta = children(meta.at + 12, meta.at + meta.size);
  const primary = heic.readUInt16BE(child(inMeta, 'pitm').at + 12);
  const iprp = child(inMeta, 'iprp');
  const inIprp = children(iprp.at + 8, iprp.at + iprp.size);
  const ipco = child(inIprp, 'ipco'), ipma = child(inIprp, 'ipma');
  const index = children(ipco.at + 8, ipco.at + ipco.size).length + 1;
  // ipma (version 0): entries of a 16-bit item and its 1-byte (or 2-byte, flag 1) associations.
  const wide = (heic.readUInt32BE(ipma.at + 8) & 1) === 1;
  if (heic[ipma.at + 8] !== 0) throw new Error('ipma version 1 is not handled');
  let at = ipma.at + 16, countAt = -1;
  for (let n = 0, entries = u32(ipma.at + 12); n < entries; n++) {
    if (heic.readUInt16BE(at) === primary) countAt = at + 2;
    at += 3 + heic[at + 2] * (wide ? 2 : 1);
  }
  if (countAt < 0) throw new Error('the primary item has no properties');
  const association = wide ? Buffer.from([0x80 | (index >> 8), index & 0xFF]) : Buffer.from([0x80 | index]);
  const irot = Buffer.from([0, 0, 0, 9, ...Buffer.from('irot'), turns & 3]);
  const grown = irot.length + association.length;
  const out = Buffer.from(heic);
  // The data after the meta box moves by `grown`: the item locations (iloc, versions 0 to 2,
  // offsets in the file) follow.
  const iloc = child(inMeta, 'iloc'), version = out[iloc.at + 8];
  const sizes = out[iloc.at + 12], offsetSize = sizes >> 4, lengthSize = sizes & 15;
  const baseSize = out[iloc.at + 13] >> 4, indexSize = version > 0 ? out[iloc.at + 13] & 15 : 0;
  const read = (p, n) => (n === 0 ? 0 : n === 4 ? out.readUInt32BE(p) : n === 8 ? Number(out.readBigUInt64BE(p)) : NaN);
  const write = (p, n, v) => { if (n === 4) out.writeUInt32BE(v, p); else if (n === 8) out.writeBigUInt64BE(BigInt(v), p); };
  let p = iloc.at + 14;
  const items = version < 2 ? out.readUInt16BE(p) : out.readUInt32BE(p);
  p += version < 2 ? 2 : 4;
  for (let i = 0; i < items; i++) {
    p += version < 2 ? 2 : 4;
    const method = version > 0 ? out.readUInt16BE(p) & 15 : 0;
    p += (version > 0 ? 2 : 0) + 2;  // construction method, data reference index
    const base = read(p, baseSize);
    if (method === 0 && baseSize > 0 && base >= meta.at + meta.size) write(p, baseSize, base + grown);
    p += baseSize;
    const extents = out.readUInt16BE(p);
    p += 2;
    for (let e = 0; e < extents; e++) {
      p += indexSize;
      const offset = read(p, offsetSize);
      if (method === 0 && baseSize === 0 && offset >= meta.at + meta.size) write(p, offsetSize, offset + grown);
      p += offsetSize + lengthSize;
    }
  }
  for (const box of [meta, iprp]) out.writeUInt32BE(box.size + grown, box.at);
  out.writeUInt32BE(ipco.size + irot.length, ipco.at);
  out.writeUInt32BE(ipma.size + association.length, ipma.at);
  out[countAt] += 1;
  const ipcoEnd = ipco.at + ipco.size, associationsEnd = countAt + 1 + (out[countAt] - 1) * (wide ? 2 : 1);
  return Buffer.concat([out.subarray(0, ipcoEnd), irot, out.subarray(ipcoEnd, associationsEnd), association,
    out.subarray(associationsEnd)]);
}

// The picture decoder (HEIC, WebP, AVIF and colour conversion) is fetched only when a picture
// needs it: a phone's HEIC (its pixels stored on their side and turned upright by its irot
// box), a web site's WebP and AVIF, and a PNG tagged Display P3, each picked on the settings
// page in a fresh profile, show in the play: upright, and the P3 picture with its colours
// converted to sRGB. Each file is made by its format's own encoder from a two-halves picture.
// Offline before the decoder was ever fetched, a picked HEIC is refused with a message; once
// picked online, offline it still shows: the service worker kept the decoder.
async function checkUserPhotoFormats(browser) {
  const halves = (left, right) => (x) => (x < 160 ? left : right);
  const p3 = fs.readFileSync(path.join(ROOT, 'tests/unit/pictures/display_p3.icc'));
  const formats = [
    // Stored a quarter turn clockwise (the left half on top), turned back by irot.
    { ext: 'heic', left: [200, 40, 40], right: [40, 40, 200], stored: (left, right) => encodePng(240, 320, (x, y) => (y < 160 ? left : right)),
      encode: (png, out) => {
        execFileSync('heif-enc', ['-q', '90', png, '-o', out], { stdio: 'ignore' });
        fs.writeFileSync(out, withIrot(fs.readFileSync(out), 1));
      } },
    { ext: 'webp', left: [40, 200, 40], right: [230, 230, 230],
      encode: (png, out) => execFileSync('cwebp', ['-quiet', '-q', '90', png, '-o', out]) },
    { ext: 'avif', left: [230, 200, 40], right: [40, 120, 200],
      encode: (png, out) => execFileSync('avifenc', ['-j', '2', png, out], { stdio: 'ignore' }) },
    // P3's dark red and green, as Little CMS converts them to sRGB (unconverted they would
    // be 18 and 40 levels off).
    { ext: 'png', name: 'P3-tagged PNG', left: [200, 40, 40], right: [40, 200, 40], shown: [[218, 0, 26], [0, 204, 0]],
      stored: (left, right) => encodePng(320, 240, halves(left, right), [['iCCP', Buffer.concat([Buffer.from('Display P3\0\0', 'latin1'), zlib.deflateSync(p3)])]]) },
  ];
  for (const { ext, name, left, right, stored, encode, shown } of formats) {
    const what = name || ext.toUpperCase();
    const source = path.join(OUT, `input-${ext}-source.png`);
    fs.writeFileSync(source, stored ? stored(left, right) : encodePng(320, 240, halves(left, right)));
    const encoded = path.join(OUT, `input-photo.${ext}`);
    if (encode) encode(source, encoded); else fs.copyFileSync(source, encoded);
    // Twelve copies beside the two built-in pictures: the play picks one at random, seeded
    // by the clock, and five openings in a row must not all miss it.
    const files = [];
    for (let i = 0; i < 12; i++) {
      const f = path.join(OUT, `input-picture-${i}.${ext}`);
      fs.copyFileSync(encoded, f);
      files.push(f);
    }
    const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
    try {
      await openSettings(page);
      if (ext === 'heic') {
        await report.check('offline before the picture decoder was ever fetched, a picked HEIC is refused with a message ' +
          'saying so in Japanese, and nothing is stored', () => offline(page, async () => {
          const message = await pick(page, 'pictures', [files[0]]);
          const listed = await page.$$eval('#pictureList li', (items) => items.length);
          return { ok: message.includes(path.basename(files[0])) && message.includes('部品を読み込めませんでした') && listed === 0,
            detail: `message: ${message}; listed: ${listed}` };
        }));
      }
      const before = await page.evaluate(() => window.pomuranSettings.pictureDecoderLoaded);
      const input = await page.$('#pictures');
      const pickedAt = Date.now();
      await input.uploadFile(files[0]);
      await page.evaluate(() => window.pomuranSettings.picturesAdded());
      const took = Date.now() - pickedAt;
      const problem = await settingsMessage(page);
      if (problem) throw new Error(`the settings page refused ${path.basename(files[0])}: ${problem}`);
      const after = await page.evaluate(() => window.pomuranSettings.pictureDecoderLoaded);
      report.note(`the first ${what} picked: the picture decoder fetched and the picture checked and stored in ${took} ms`);
      await report.check(`the settings page loads the picture decoder for a ${what} only once one is picked`,
        () => ({ ok: before === false && after === true, detail: `loaded before the pick: ${before}, after: ${after}` }));
      await addUserPictures(page, files.slice(1));
      const [l, r] = shown || [left, right];
      await report.check(`a user's ${what} shows as the background${ext === 'heic' ? ' upright (irot)' : ''}` +
        `${shown ? ' with its colours converted to sRGB' : ''}, stretched to the screen`,
        () => halvesShown(page, `user-${ext}-shown`, l, r, 0.9));
      if (ext === 'heic') {
        await report.check('offline, the HEIC picked before still shows, decoded in the picture worker (the service worker ' +
          'kept the picture decoder and its worker)', () => offline(page, async () => {
          const shown = await halvesShown(page, 'user-heic-offline', l, r, 0.9);
          const inWorker = await page.evaluate(() => window.pomuran.pictureWorkerMs != null);
          return { ok: shown.ok && inWorker, detail: `${shown.detail}\ndecoded in the picture worker: ${inWorker}` };
        }));
        // The picture worker's script not served: the page decodes the picture itself.
        await report.check('where the picture worker cannot be had, the HEIC is decoded on the page and still shows',
          async () => {
            await page.setBypassServiceWorker(true);
            await page.setRequestInterception(true);
            const blockWorker = (request) => {
              if (/\/picture_worker\.js(\?|$)/.test(request.url())) request.abort(); else request.continue();
            };
            page.on('request', blockWorker);
            try {
              const shown = await halvesShown(page, 'user-heic-no-worker', l, r, 0.9);
              const inWorker = await page.evaluate(() => window.pomuran.pictureWorkerMs != null);
              return { ok: shown.ok && !inWorker, detail: `${shown.detail}\ndecoded in the picture worker: ${inWorker}` };
            } finally {
              page.off('request', blockWorker);
              await page.setRequestInterception(false);
              await page.setBypassServiceWorker(false);
            }
          });
      }
    } finally {
      await context.close();
    }
  }
}

// A phone's 12-megapixel HEIC as the only readable background picture (the built-in ones are
// not served): its decoding, which takes far longer than a frame, runs in the picture
// decoder's Web Worker, so the play starts at once over black and its thread is never held
// for long (every task on the page's thread from the play's start to the picture shown is
// timed by a 'longtask' observer); then the picture shows upright (irot). The file is
// made by heif-enc from a picture of two halves stored on its side, with a little noise, so
// that it takes the work of a photo to decode.
async function checkPictureOffPlayThread(browser) {
  const left = [200, 60, 50], right = [50, 70, 200];
  const [width, height] = [3024, 4032];  // stored portrait: the left half on top
  let seed = 7;
  const noise = () => { seed = (seed * 1103515245 + 12345) >>> 0; return ((seed >>> 24) % 25) - 12; };
  const source = path.join(OUT, 'input-12mp-source.png'), heic = path.join(OUT, 'input-12mp-phone.heic');
  fs.writeFileSync(source, encodePng(width, height, (x, y) => (y < height / 2 ? left : right).map((v) => v + noise())));
  execFileSync('heif-enc', ['-q', '50', '-p', 'preset=ultrafast', source, '-o', heic], { stdio: 'ignore' });
  fs.writeFileSync(heic, withIrot(fs.readFileSync(heic), 1));
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openSettings(page);
    await addUserPictures(page, [heic]);
    await page.setBypassServiceWorker(true);
    // The shipped pictures are blocked by the browser's own URL filter, not by request
    // interception: interception also pauses the requests of the page's Web Workers, and now
    // and then leaves the picture worker's fetch of its decoder waiting for good.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setBlockedURLs', {
      urls: ['png', 'PNG', 'jpg', 'JPG', 'jpeg', 'bmp', 'BMP'].map((ext) => `*/PomuranScrData/*.${ext}*`),
    });
    // Long tasks (50 ms or more) as the browser times them, and the longest gap between two
    // animation frames, which any task holding the thread stretches.
    await page.evaluateOnNewDocument(() => {
      window.pomuranLongTasks = [];
      const keep = (entries) => {
        for (const e of entries) window.pomuranLongTasks.push({ start: e.startTime, duration: e.duration });
      };
      window.pomuranLongTaskObserver = new PerformanceObserver((list) => keep(list.getEntries()));
      window.pomuranLongTaskObserver.observe({ type: 'longtask', buffered: true });
      // The entries not yet given to the observer's callback, which comes later.
      window.pomuranTakeLongTasks = () => keep(window.pomuranLongTaskObserver.takeRecords());
      window.pomuranFrameGap = 0;
      let last = null;
      const frame = (now) => {
        const since = window.pomuran && window.pomuran.startedAt;
        if (since && last !== null && last >= since) window.pomuranFrameGap = Math.max(window.pomuranFrameGap, now - last);
        last = now;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await page.goto(pageUrl('index.html', '?autostart&stay'), { waitUntil: 'load' });
    await pageReady(page);
    await firstFrame(page);
    // Each corner's mean colour, until both are the halves' (the picture is shown).
    const corners = async (name) => {
      const img = await shot(page, name);
      return [regionStats(img, { left: 0, top: 0, width: 200, height: 80 }).mean,
        regionStats(img, { left: WIDTH - 200, top: 0, width: 200, height: 80 }).mean];
    };
    let shown = null;
    for (const until = Date.now() + 20000; Date.now() < until && !shown;) {
      const [l, r] = await corners();
      if (near(l, left, 24) && near(r, right, 24)) shown = [l, r];
      else await sleep(100);
    }
    const [l, r] = shown || await corners('picture-off-play-thread.png');
    const figures = await page.evaluate(() => {
      window.pomuranTakeLongTasks();
      const since = window.pomuran.startedAt;
      const tasks = window.pomuranLongTasks.filter((t) => t.start + t.duration > since);
      return { longest: Math.max(0, ...tasks.map((t) => t.duration)), tasks: tasks.length, gap: window.pomuranFrameGap,
        decodeMs: window.pomuran.pictureWorkerMs };
    });
    const ms = (v) => (v == null ? 'none' : `${Math.round(v)} ms`);
    report.note(`a 12 MP HEIC at the play's start: the longest task on the page's thread ${ms(figures.longest)} ` +
      `(${figures.tasks} of 50 ms or more), the longest gap between frames ${ms(figures.gap)}; ` +
      `its decoding in the picture worker ${ms(figures.decodeMs)}`);
    await report.check("a 12 MP HEIC is decoded off the play's thread: no task on it at the start takes 200 ms, " +
      'while the decoding takes longer than that, and the picture then shows upright', () => ({
      ok: Boolean(shown) && figures.longest < 200 && figures.gap < 200 && figures.decodeMs > 200,
      detail: `longest task ${ms(figures.longest)}, frame gap ${ms(figures.gap)}, decoding ${ms(figures.decodeMs)}; ` +
        `top corners ${rgb(l)} and ${rgb(r)} (want ${rgb(left)} and ${rgb(right)})`,
    }));
  } finally {
    await context.close();
  }
}

// A phone's photo taken upright is stored on its side with EXIF orientation 6: the fixture
// holds a picture of two halves (left and right colours as in checkUserPicture) turned a
// quarter left, 240 x 320, tagged 6 (made with PIL: Image.transpose(ROTATE_90), saved with
// exif[0x0112] = 6). Picked on the settings page it shows upright in the play: left half on
// the left. Shown as stored, both top corners would hold the right half's colour.
async function checkUprightPhoto(browser) {
  const left = [30, 200, 110], right = [220, 60, 170];
  const files = [];
  for (let i = 0; i < 6; i++) {
    const f = path.join(OUT, `input-phone-photo-${i}.jpg`);
    fs.copyFileSync(PHONE_PHOTO_FIXTURE, f);
    files.push(f);
  }
  const damaged = path.join(OUT, 'input-damaged.jpg'), text = path.join(OUT, 'input-notes.png');
  fs.writeFileSync(damaged, fs.readFileSync(PHONE_PHOTO_FIXTURE).subarray(0, 300));
  fs.writeFileSync(text, 'not a picture');
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openSettings(page);
    await report.check('a picture that cannot be shown is refused with its reason in Japanese', async () => {
      const cut = await pick(page, 'pictures', [damaged]), kind = await pick(page, 'pictures', [text]);
      return { ok: cut.includes('input-damaged.jpg') && cut.includes('壊れて') && kind.includes('形式'),
        detail: `damaged: ${cut}\nnot a picture: ${kind}` };
    });
    await addUserPictures(page, files);
    await report.check('a phone photo stored on its side with EXIF orientation 6 shows upright in the play',
      () => halvesShown(page, 'phone-photo-shown', left, right, 0.9));
  } finally {
    await context.close();
  }
}

// The pictures taken out of the list one by one with their delete buttons: after a reload
// the list is empty, "Add" is off, the copies are gone from the user's folder, and the play
// shows only the built-in pictures.
async function checkPictureRemoval(page, count, left, right) {
  await openSettings(page);
  const listed = () => page.$$eval('#pictureList li', (items) => items.length);
  // The copies in the user's folder; null when the folder cannot be read.
  const copies = () => page.evaluate(() => {
    const folder = FS.readdir('/documents').find((name) => name !== '.' && name !== '..');
    try {
      return FS.readdir(`/documents/${folder}/PomuRanScrData/背景画`).filter((n) => n !== '.' && n !== '..').length;
    } catch (e) {
      return null;
    }
  });
  const before = await listed(), copiesBefore = await copies();
  for (let i = 0; i < count; i++) {
    await page.click('#pictureList li button');
    const problem = await settingsMessage(page);
    if (problem) throw new Error(`the settings page refused to delete a picture: ${problem}`);
  }
  await saveSettings();
  await openSettings(page);
  const after = await listed();
  const add = await settingValue(page, 'Add');
  const copiesAfter = await copies();
  await report.check('the delete buttons empty the picture list, turn "Add" off and remove the copies, after a reload', () => ({
    ok: before === count && after === 0 && add === false && copiesBefore === count && copiesAfter === 0,
    detail: `listed ${before} before, ${after} after; Add ${add}; copies in the user's folder ${copiesBefore} before, ${copiesAfter} after`,
  }));
  await report.check("with the list emptied the play shows only the built-in pictures", async () => {
    let detail = '';
    for (let attempt = 1; attempt <= 3; attempt++) {
      const [l, r] = await playedPictureShares(page, `user-picture-removed-${attempt}.png`, left, right);
      detail += `attempt ${attempt}: left ${Math.round(l * 100)}%, right ${Math.round(r * 100)}% of the user's colours\n`;
      if (l >= 0.5 && r >= 0.5) return { ok: false, detail: detail.trim() };
    }
    return { ok: true, detail: detail.trim() };
  });
}

// ------------------------------------------------------------------------------ music

// A Standard MIDI File of one track: a piano (program 0) playing `notes` (MIDI numbers), each
// `beats` quarter notes long at 120 beats a minute (so 0.5 s a beat), then the track's end.
function midiFile(notes, beats = 1) {
  const division = 96;
  const delta = (n) => (n < 0x80 ? [n] : [0x80 | (n >> 7), n & 0x7F]);
  const events = [0, 0xC0, 0];
  for (const note of notes) events.push(0, 0x90, note, 100, ...delta(beats * division), 0x80, note, 0);
  events.push(0, 0xFF, 0x2F, 0);
  const be = (n, bytes) => Array.from({ length: bytes }, (_, i) => (n >> (8 * (bytes - 1 - i))) & 0xFF);
  return Buffer.from([...Buffer.from('MThd'), ...be(6, 4), 0, 0, 0, 1, ...be(division, 2),
    ...Buffer.from('MTrk'), ...be(events.length, 4), ...events]);
}

async function musicChoice(page) {
  return page.evaluate(async () => (await window.pomuranStorage.idle(), {
    stored: window.pomuranSettings.music(),
    selected: Number((document.querySelector('input[name="BGM"]:checked') || { value: -1 }).value),
  }));
}

// Picks files on a file input of the settings page; answers the page's message ('' if none).
async function pick(page, id, files) {
  const input = await page.$(`#${id}`);
  await input.uploadFile(...files);
  await sleep(1000);
  return settingsMessage(page);
}

// Opens the first page with `query`, starts the play with its button (a user's gesture, as
// audio needs) and waits until a song plays (at most 20 s; a check then says what it heard).
async function startWithMusic(page, query, timeout) {
  await page.goto(pageUrl('index.html', query), timeout ? { waitUntil: 'load', timeout } : { waitUntil: 'load' });
  await pageReady(page);
  await page.click('#start');
  await firstFrame(page);
  await page.waitForFunction(() => window.pomuran.music && window.pomuran.music.state() === 1, { timeout: 20000 })
    .catch(() => {});
}

// The loudest sample the music's analyser saw over `ms`, sampled every 50 ms.
async function musicPeak(page, ms) {
  return page.evaluate(async (ms) => {
    const music = window.pomuran.music;
    let peak = 0;
    for (const end = performance.now() + ms; performance.now() < end;) {
      peak = Math.max(peak, music ? music.level() : 0);
      await new Promise((r) => setTimeout(r, 50));
    }
    return peak;
  }, ms);
}

// A MIDI file picked on the settings page holds after a reload and sounds in the play, is
// started again when it ends; a file that is not MIDI is refused and changes nothing; two
// random songs take turns.
async function checkMusic(browser) {
  const song = path.join(OUT, 'input-tune.mid');
  fs.writeFileSync(song, midiFile([60, 64, 67]));  // 1.5 s
  const other = path.join(OUT, 'input-other.mid');
  fs.writeFileSync(other, midiFile([72, 71]));
  const fake = path.join(OUT, 'input-not-midi.mid');
  fs.writeFileSync(fake, 'RIFF\0\0\0\0WAVE, not a song');
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT, 1);
  try {
    await openSettings(page);
    await report.check('the settings page offers no music by default, with both file choosers off', async () => {
      const c = await musicChoice(page);
      const off = await page.evaluate(() => ['singleSong', 'randomSongs'].map((id) => document.getElementById(id).disabled));
      return { ok: c.selected === 2 && c.stored.mode === 2 && off.every(Boolean),
        detail: `selected ${c.selected}, stored ${c.stored.mode}, choosers disabled ${off}` };
    });
    await report.check('the settings page links the licences of the SoundFont and the synthesizer, and each is served', async () => {
      const links = await page.$$eval('.licenses a', (as) => as.map((a) => a.href));
      const answers = await Promise.all(links.map(async (href) => {
        const r = await fetch(href);
        return `${href.split('/').pop()} ${r.status} ${(await r.text()).length} B`;
      }));
      const served = answers.filter((a) => / 200 [1-9]/.test(a));
      const gpl = links.some((l) => l.endsWith('GPL-2.txt'));
      return { ok: links.length >= 6 && served.length === links.length && gpl, detail: answers.join(', ') };
    });
    await page.click('input[name="BGM"][value="0"]');
    const problem = await pick(page, 'singleSong', [song]);
    await saveSettings();
    await page.reload({ waitUntil: 'load' });
    await openSettings(page);
    await report.check('a MIDI file picked as the one song holds after a reload', async () => {
      const c = await musicChoice(page);
      return { ok: !problem && c.selected === 0 && c.stored.mode === 0 && c.stored.singleSet === 1 &&
        c.stored.single === '指定曲: input-tune.mid',
        detail: `message "${problem}", selected ${c.selected}, stored ${JSON.stringify(c.stored)}` };
    });
    await shot(page, 'settings-music.png');
    await report.check('a file that is not MIDI is refused with a Japanese message and changes nothing', async () => {
      const before = await musicChoice(page);
      const message = await pick(page, 'singleSong', [fake]);
      const after = await musicChoice(page);
      await page.reload({ waitUntil: 'load' });
      await openSettings(page);
      const reloaded = await musicChoice(page);
      const same = JSON.stringify(before.stored) === JSON.stringify(after.stored) &&
        JSON.stringify(before.stored) === JSON.stringify(reloaded.stored);
      return { ok: /MIDIファイルではありません/.test(message) && same,
        detail: `message "${message}"; stored before ${JSON.stringify(before.stored)}, after ${JSON.stringify(reloaded.stored)}` };
    });

    await page.goto(pageUrl('index.html', '?stay'), { waitUntil: 'load' });
    await pageReady(page);
    await page.click('#start');
    await firstFrame(page);
    await report.check('the one song is played when the play starts: the synthesizer is not silent', async () => {
      await page.waitForFunction(() => window.pomuran.music && window.pomuran.music.started > 0, { timeout: 20000 })
        .catch(() => {});
      const peak = await musicPeak(page, 1000);
      const name = await page.evaluate(() => window.pomuran.music && window.pomuran.music.songName);
      return { ok: name === 'input-tune.mid' && peak > 0.01, detail: `song "${name}", output peak ${peak.toFixed(4)}` };
    });
    await report.check('the one song starts again after it ends', async () => {
      const first = await page.evaluate(() => window.pomuran.music.started);
      // It lasts 1.5 s and the player looks once a second.
      await page.waitForFunction((n) => window.pomuran.music.started > n, { timeout: 8000 }, first).catch(() => {});
      const again = await page.evaluate(() => window.pomuran.music.started);
      const peak = await musicPeak(page, 800);
      const name = await page.evaluate(() => window.pomuran.music.songName);
      return { ok: again > first && name === 'input-tune.mid' && peak > 0.01,
        detail: `songs started ${first} then ${again}, song "${name}", output peak ${peak.toFixed(4)}` };
    });

    await report.check('the one song plays offline after a visit that played it', async () => {
      return offline(page, async () => {
        await startWithMusic(page, '?stay', 20000);
        const peak = await musicPeak(page, 1000);
        const name = await page.evaluate(() => window.pomuran.music && window.pomuran.music.songName);
        return { ok: name === 'input-tune.mid' && peak > 0.01,
          detail: `with the server stopped and the page offline: song "${name}", output peak ${peak.toFixed(4)}` };
      });
    });

    await openSettings(page);
    await report.check('random songs: both picked files are kept and the choice becomes random', async () => {
      const message = await pick(page, 'randomSongs', [song, other]);
      const c = await musicChoice(page);
      return { ok: !message && c.selected === 1 && c.stored.mode === 1 && c.stored.songs.length === 2,
        detail: `message "${message}", ${JSON.stringify(c)}` };
    });
    await shot(page, 'settings-music-random.png');
    await report.check('random songs: a pick with a file that is not MIDI keeps none of its files', async () => {
      const extra = path.join(OUT, 'input-third.mid');
      fs.writeFileSync(extra, midiFile([48]));
      const message = await pick(page, 'randomSongs', [extra, fake]);
      const c = await musicChoice(page);
      return { ok: /MIDIファイルではありません/.test(message) && c.stored.songs.length === 2 &&
        !c.stored.songs.includes('input-third.mid'), detail: `message "${message}", songs ${c.stored.songs.join(', ')}` };
    });
    await saveSettings();
    await page.goto(pageUrl('index.html', '?stay'), { waitUntil: 'load' });
    await pageReady(page);
    await page.click('#start');
    await firstFrame(page);
    await report.check('random songs: a song ends and the other one follows, never the same twice in a row', async () => {
      const names = [];
      for (const end = Date.now() + 9000; Date.now() < end && names.length < 4;) {
        const name = await page.evaluate(() => window.pomuran.music && window.pomuran.music.songName);
        if (name && name !== names[names.length - 1]) names.push(name);
        await sleep(100);
      }
      const alternate = names.length >= 3 && names.every((n, i) => i === 0 || n !== names[i - 1]);
      return { ok: alternate, detail: `songs in turn: ${names.join(', ')}` };
    });
    await report.check('while the page is hidden the music pauses, and goes on when it is shown', async () => {
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await sleep(300);
      const hidden = await page.evaluate(() => ({ state: window.pomuran.music.state(),
        paused: window.pomuran.music.paused }));
      await setHidden(false);
      await sleep(300);
      const shown = await page.evaluate(() => window.pomuran.music.state());
      return { ok: hidden.paused && shown === 1, detail: `hidden: ${JSON.stringify(hidden)}, shown again: state ${shown}` };
    });
    await report.check('the music stops when a key ends the play', async () => {
      await startWithMusic(page, '');
      const before = await musicPeak(page, 500);
      await page.keyboard.press('KeyA');
      await sleep(300);
      const after = await page.evaluate(() => ({ playing: window.pomuran.playing(), state: window.pomuran.music.state() }));
      const peak = await musicPeak(page, 500);
      return { ok: before > 0.01 && !after.playing && after.state === -1 && peak < before / 10,
        detail: `peak ${before.toFixed(4)} while playing; after the key playing() ${after.playing}, ` +
          `state ${after.state}, peak ${peak.toFixed(4)}` };
    });
    await openSettings(page);
    await report.check('random songs: deleting the set\'s last song turns the music off, and that holds', async () => {
      const removeFirst = () => page.$eval('#randomList button', (b) => b.click());
      await removeFirst();
      const one = (await musicChoice(page)).stored;
      await removeFirst();
      const message = await settingsMessage(page);
      await saveSettings();
      await page.reload({ waitUntil: 'load' });
      await openSettings(page);
      const c = await musicChoice(page);
      return { ok: one.mode === 1 && one.songs.length === 1 && /ＢＧＭを流さない/.test(message) &&
        c.stored.mode === 2 && c.selected === 2 && c.stored.songs.length === 0,
        detail: `after one: ${JSON.stringify(one)}; message "${message}"; after a reload ${JSON.stringify(c)}` };
    });
  } finally {
    await context.close();
  }
}

// ------------------------------------------------------------------------------ tabs

// The stored "Settei.ini" as IndexedDB holds it (what every tab reads), as key -> value.
async function storedSettings(page) {
  const text = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/documents');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
        .get('/documents/ルルカ工房/PomuRanScrData/Settei.ini');
      get.onsuccess = () => resolve(get.result ? new TextDecoder('shift_jis').decode(get.result.contents) : '');
      get.onerror = () => reject(get.error);
    };
  }));
  return Object.fromEntries([...text.matchAll(/^([^=\r\n[]+)=(.*?)\r?$/gm)].map((m) => [m[1], m[2]]));
}

function holds(stored, wanted) {
  return Object.entries(wanted).every(([key, value]) => stored[key] === value);
}

// A playing tab beside a settings tab, then two settings tabs, in one browser profile: no
// tab's change undoes another's, an open settings page shows what another tab stored, and
// a play reads the settings at its start.
async function checkTwoTabs(browser) {
  const context = await browser.createBrowserContext();
  try {
    const settings = await context.newPage();
    await openSettings(settings);
    const play = await context.newPage();
    await play.setViewport({ width: WIDTH, height: HEIGHT });
    await openPlay(play, '?autostart');
    await setSetting(settings, 'BallSpeed', 3);
    await setSetting(settings, 'NoShow', true);
    await report.check('a playing tab and a settings tab: the play\'s end keeps the settings tab\'s changes, and the next play reads them', async () => {
      await play.keyboard.press('KeyA');
      await play.waitForFunction(() => !window.pomuran.playing(), { timeout: 5000 });
      await play.evaluate(() => window.pomuranStorage.idle());
      const stored = await storedSettings(play);
      await play.click('#start');
      await play.waitForFunction(() => window.pomuran.playing(), { timeout: 10000 });
      await firstFrame(play);
      const seen = await play.evaluate(() => new TextDecoder('shift_jis')
        .decode(FS.readFile('/documents/ルルカ工房/PomuRanScrData/Settei.ini')));
      const focusBack = await play.evaluate(async () => {
        document.dispatchEvent(new KeyboardEvent('keydown', { keyCode: 65 }));
        await new Promise((r) => setTimeout(r, 100));
        return document.activeElement && document.activeElement.id;
      });
      return { ok: holds(stored, { BallSpeed: '3', NoShow: '1' }) && /BallSpeed=3/.test(seen) && /NoShow=1/.test(seen) &&
        focusBack === 'start',
        detail: `stored ${JSON.stringify(stored)}; the second play read ${JSON.stringify(seen)}; focus after the play on #${focusBack}` };
    });
    await play.close();

    const second = await context.newPage();
    await openSettings(second);
    await setSetting(settings, 'ImiHyoji', true);
    await setSetting(second, 'BallSpeed', 7);   // its copy was loaded before ImiHyoji changed
    await setSetting(settings, 'Sound', false);
    await report.check('two settings tabs: each change is kept, and each page shows the other\'s', async () => {
      const stored = await storedSettings(settings);
      const shown = await second.waitForFunction(() => document.getElementById('ImiHyoji').checked &&
        !document.getElementById('Sound').checked, { timeout: 5000 }).then(() => true, () => false);
      const firstShows = await settings.waitForFunction(() => document.getElementById('BallSpeed').value === '7',
        { timeout: 5000 }).then(() => true, () => false);
      return { ok: holds(stored, { BallSpeed: '7', NoShow: '1', ImiHyoji: '1', Sound: '0' }) && shown && firstShows,
        detail: `stored ${JSON.stringify(stored)}; the second page shows the first's changes: ${shown}; the first shows the second's: ${firstShows}` };
    });
  } finally {
    await context.close();
  }
}

// ------------------------------------------------------------------------------ releases

// A release of the built site in `dir`: the pages' sources copied over the build's stamped
// copies, a mark in the first page and in its script, then named and stamped as the build
// does (web/stamp_release.mjs). Answers the release's name.
function makeRelease(dir, mark) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(SITE, dir, { recursive: true });
  fs.cpSync(path.join(ROOT, 'web/site'), dir, { recursive: true });
  const edit = (name, change) => fs.writeFileSync(path.join(dir, name), change(fs.readFileSync(path.join(dir, name), 'utf8')));
  edit('index.html', (t) => t.replace('<head>', `<head>\n<meta name="release-mark" content="${mark}">`));
  edit('pomuran_page.js', (t) => `${t}\nwindow.releaseMark = '${mark}';\n`);
  execFileSync(process.execPath, [path.join(ROOT, 'web/stamp_release.mjs'), dir]);
  return /version = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'site.js'), 'utf8'))[1];
}

// The files of `from` that differ are written into `to` (new times); the others keep theirs.
function changeOnDisk(from, to) {
  for (const entry of fs.readdirSync(from, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const source = path.join(entry.parentPath ?? entry.path, entry.name);
    const target = path.join(to, path.relative(from, source));
    if (!fs.existsSync(target) || !fs.readFileSync(target).equals(fs.readFileSync(source))) fs.copyFileSync(source, target);
  }
}

function ageFiles(dir, days) {
  const then = new Date(Date.now() - days * 86400e3);
  for (const entry of fs.readdirSync(dir, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) fs.utimesSync(path.join(entry.parentPath ?? entry.path, entry.name), then, then);
  }
}

// The release marks of the page a tab shows: its HTML's and its script's.
const marks = (page) => page.evaluate(() => ({
  html: (document.querySelector('meta[name="release-mark"]') || {}).content, script: window.releaseMark }));

async function releaseActive(page, release, timeoutMs = 30000) {
  return page.waitForFunction(async (release) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active && !registration.installing && !registration.waiting &&
      (await caches.keys()).includes('pomuran-' + release));
  }, { timeout: timeoutMs, polling: 200 }, release).then(() => true, () => false);
}

// A host that sends no cache headers, files a week old, a new release written over them: a
// returning user has the new page and scripts together by the second start, never mixed, and
// a tab that plays the old release goes on undisturbed, with the old release's files.
async function checkRelease(browser) {
  const folder = path.join(OUT, 'release-site');
  const releaseA = makeRelease(folder, 'A');
  ageFiles(folder, 7);
  const releaseB = makeRelease(path.join(OUT, 'release-b'), 'B');
  const host = await startServer(folder, 0, { plain: true });
  const context = await browser.createBrowserContext();
  try {
    const first = await context.newPage();
    await first.goto(`${host.url}index.html`, { waitUntil: 'load' });
    await pageReady(first);
    if (!(await releaseActive(first, releaseA))) throw new Error(`release ${releaseA} was not kept at the first visit`);
    await first.reload({ waitUntil: 'load' });  // a returning user: the pages come from the worker
    await pageReady(first);
    const player = await context.newPage();
    await player.goto(`${host.url}index.html?autostart&stay`, { waitUntil: 'load' });
    await pageReady(player);
    await firstFrame(player);
    await player.evaluate(() => { window.sameDocument = true; });

    changeOnDisk(path.join(OUT, 'release-b'), folder);
    const tab = await context.newPage();
    await tab.goto(`${host.url}index.html`, { waitUntil: 'load' });
    await pageReady(tab);
    const start1 = await marks(tab);
    const active = await releaseActive(tab, releaseB);
    await tab.reload({ waitUntil: 'load' });
    await pageReady(tab);
    const start2 = await marks(tab);
    await report.check('a new release on a host without cache headers: whole at every start, and the new one by the second', () => ({
      ok: start1.html === start1.script && active && start2.html === 'B' && start2.script === 'B',
      detail: `releases ${releaseA} (A) and ${releaseB} (B); first start ${JSON.stringify(start1)}, B taken over: ${active}, ` +
        `second start ${JSON.stringify(start2)}`,
    }));
    await report.check('a tab that plays the old release is not reloaded and still gets the old release\'s files', async () => {
      const state = await player.evaluate(async () => ({
        same: window.sameDocument === true, playing: window.pomuran.playing(), mark: window.releaseMark,
        later: /releaseMark = '(\w)'/.exec(await (await fetch(pomuranRelease.url('pomuran_page.js'))).text())?.[1],
      }));
      return { ok: state.same && state.playing && state.mark === 'A' && state.later === 'A', detail: JSON.stringify(state) };
    });
  } finally {
    await context.close();
    await host.close();
  }
}

// ------------------------------------------------------------------------------ installed and offline

// Chromium's installability check, offline use with the server stopped (the worker, not a
// page's offline emulation, must answer): every licence page, and music chosen offline.
async function checkInstallAndOffline() {
  // Installability needs a profile of its own, not a browser context.
  const browser = await launchBrowser();
  const host = await startServer(SITE);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: WIDTH, height: HEIGHT });
    await page.goto(`${host.url}index.html?autostart&stay`, { waitUntil: 'load' });
    await pageReady(page);
    await firstFrame(page);
    const client = await page.createCDPSession();
    await report.check('Chromium reports no installability error', async () => {
      let errors = null;
      for (let attempt = 0; attempt < 20 && (!errors || errors.length); attempt++) {
        if (attempt) await sleep(500);
        ({ installabilityErrors: errors } = await client.send('Page.getInstallabilityErrors'));
      }
      return { ok: errors.length === 0, detail: JSON.stringify(errors) };
    });
    const licences = await page.goto(`${host.url}settings.html`, { waitUntil: 'load' })
      .then(() => page.$$eval('.licenses a', (links) => links.map((a) => a.href)));
    await page.waitForFunction(async (n) => {
      const cache = await caches.open((await caches.keys()).find((k) => k.startsWith('pomuran-')));
      return (await cache.keys()).filter((r) => r.url.includes('/licenses/')).length >= n &&
        Boolean(await cache.match(new URL('pomuran.wasm', location.href).href));
    }, { timeout: 20000, polling: 200 }, licences.length);
    await host.close();
    await report.check('offline after one visit: the settings page and every licence page load with the server stopped', async () => {
      const loaded = [];
      for (const url of licences) {
        const response = await page.goto(url, { waitUntil: 'load' }).catch(() => null);
        const text = response ? await page.evaluate(() => document.body.innerText) : '';
        loaded.push({ file: path.basename(url), status: response && response.status(), chars: text.length });
      }
      await openSettings(page, host.url);
      return { ok: licences.length >= 6 && loaded.every((l) => l.status === 200 && l.chars > 500),
        detail: JSON.stringify(loaded) };
    });
    await report.check('music chosen offline without the SoundFont: the page says so in Japanese and keeps the choice', async () => {
      const song = path.join(OUT, 'offline-tune.mid');
      fs.writeFileSync(song, midiFile([60, 64, 67]));
      await (await page.$('#singleSong')).uploadFile(song);
      await page.waitForFunction(() => /オフライン/.test(document.getElementById('message').textContent), { timeout: 10000 })
        .catch(() => {});
      const message = await page.$eval('#message', (m) => m.textContent);
      const choice = await musicChoice(page);
      return { ok: /オフライン/.test(message) && choice.stored.mode === 0 && choice.selected === 0,
        detail: `message "${message}"; ${JSON.stringify(choice)}` };
    });
  } finally {
    await browser.close();
    await host.close().catch(() => {});
  }
}

// ------------------------------------------------------------------------------ a first visit

// The bytes a first visit moves, counted at a server of its own (the service worker's
// fetches included): before the play's first frame, and before the settings page is ready.
// Neither visit fetches the picture decoder (no picture needs it), not even for the service
// worker's keeping after the page is ready.
async function checkFirstVisit(browser) {
  const MB = 1e6;
  const measure = async (file, until) => {
    const host = await startServer(SITE);
    const { context, page } = await freshPage(browser, WIDTH, HEIGHT);
    try {
      await page.goto(`${host.url}${file}`, { waitUntil: 'domcontentloaded' });
      const at = await until(page);
      const served = host.served.filter((s) => s.at <= at);
      const bytes = served.reduce((n, s) => n + s.bytes, 0);
      const big = served.filter((s) => s.bytes > 50e3).map((s) => `${decodeURIComponent(s.path.split('?')[0])} ${(s.bytes / MB).toFixed(2)}`);
      // What the service worker keeps once the page is ready comes in the seconds after.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(2000);
      const decoder = host.served.filter((s) => s.path.includes('pomuran_pictures')).map((s) => s.path);
      report.check(`a first visit of ${file} does not fetch the picture decoder`,
        () => ({ ok: decoder.length === 0, detail: decoder.length ? `fetched: ${decoder.join(', ')}` : `${host.served.length} requests, none of it` }));
      return { bytes, detail: `${(bytes / MB).toFixed(2)} MB in ${served.length} requests (${big.join(', ')})` };
    } finally {
      await context.close();
      await host.close();
    }
  };
  const play = await measure('index.html', async (page) => {
    await pageReady(page);
    await page.click('#start');
    await page.waitForFunction(() => window.pomuran.firstFrameAt != null, { timeout: 30000 });
    return page.evaluate(() => window.pomuran.firstFrameAt);
  });
  report.check('a first visit moves at most 2.5 MB before the play\'s first frame', () => ({ ok: play.bytes <= 2.5 * MB, detail: play.detail }));
  const settings = await measure('settings.html', async (page) => {
    await page.waitForFunction(() => window.pomuranSettings, { timeout: 30000 });
    return page.evaluate(async () => (await window.pomuranSettings.ready, Date.now()));
  });
  report.check('a first visit moves at most 1.5 MB before the settings page is ready', () => ({ ok: settings.bytes <= 1.5 * MB, detail: settings.detail }));
}

// ------------------------------------------------------------------------------ readable pages

// Every text of both pages against its background, in the light and the dark scheme: a
// contrast of at least 4.5:1 (WCAG's), and the settings page's background down to its foot.
async function checkReadable(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT);
  try {
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      for (const file of ['index.html', 'settings.html']) {
        if (file === 'settings.html') await openSettings(page);
        else await page.goto(pageUrl(file), { waitUntil: 'load' });
        await report.check(`${file}, ${scheme} scheme: every text has a contrast of at least 4.5:1`, async () => {
          const low = await page.evaluate(() => {
            const parse = (c) => (c.match(/[\d.]+/g) || []).map(Number);
            const luminance = ([r, g, b]) => [r, g, b].map((v) => {
              const s = v / 255;
              return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
            }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
            const background = (el) => {
              for (let e = el; e; e = e.parentElement) {
                const c = parse(getComputedStyle(e).backgroundColor);
                if (c.length === 3 || (c.length === 4 && c[3] > 0)) return c.slice(0, 3);
              }
              return [255, 255, 255];
            };
            const out = [];
            for (const el of document.querySelectorAll('body *')) {
              if (el.closest('[hidden]') || el.matches(':disabled') || el.closest('fieldset:disabled')) continue;
              if (![...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
              const a = luminance(parse(getComputedStyle(el).color)), b = luminance(background(el));
              const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
              if (ratio < 4.5) out.push(`${el.tagName.toLowerCase()} "${el.textContent.trim().slice(0, 20)}" ${ratio.toFixed(2)}`);
            }
            return out;
          });
          return { ok: low.length === 0, detail: low.join('\n') };
        });
      }
      await report.check(`settings.html, ${scheme} scheme: the page's foot has the page's background`, async () => {
        const height = await page.evaluate(() => document.documentElement.scrollHeight);
        const top = await shot(page, null, { x: 0, y: 0, width: 20, height: 20 });
        const foot = await shot(page, `settings-foot-${scheme}.png`, { x: 0, y: height - 20, width: 20, height: 20 });
        const a = regionStats(top, { left: 0, top: 0, width: 20, height: 20 }).mean;
        const b = regionStats(foot, { left: 0, top: 0, width: 20, height: 20 }).mean;
        return { ok: height > HEIGHT && near(a, b, 2), detail: `page ${height} px tall; top ${rgb(a)}, foot ${rgb(b)}` };
      });
    }
  } finally {
    await context.close();
  }
}

// ------------------------------------------------------------------------------ Lighthouse

// Lighthouse once per page and preset in one Chromium: desktop for accessibility, best
// practices and SEO (at least 95, 95 and 90), mobile for performance (at least 90).
async function checkLighthouse() {
  const { startLighthouse } = await import('./lighthouse.mjs');
  const lh = await startLighthouse();
  try {
    for (const file of ['index.html', 'settings.html']) {
      const desktop = await lh.scores(pageUrl(file), 'desktop', ['accessibility', 'best-practices', 'seo']);
      report.check(`Lighthouse, desktop, ${file}: accessibility and best practices at least 95, SEO at least 90`, () => ({
        ok: desktop.scores.accessibility >= 95 && desktop.scores['best-practices'] >= 95 && desktop.scores.seo >= 90,
        detail: `${JSON.stringify(desktop.scores)}${desktop.failing.length ? '; ' + desktop.failing.join(', ') : ''}` }));
      // The performance score comes from a timed trace, which another busy process on the
      // machine can spoil: up to three runs, the first that reaches the target counts, and
      // every score is printed.
      const runs = [];
      for (let run = 0; run < 3; run++) {
        runs.push(await lh.scores(pageUrl(file), 'mobile', ['performance']));
        if (runs[run].scores.performance >= 90) break;
      }
      const mobile = runs[runs.length - 1];
      report.check(`Lighthouse, mobile, ${file}: performance at least 90`, () => ({
        ok: mobile.scores.performance >= 90,
        detail: `runs ${runs.map((r) => r.scores.performance).join(', ')}; ${JSON.stringify(mobile.scores)}` +
          `${mobile.failing.length ? '; ' + mobile.failing.join(', ') : ''}` }));
    }
  } finally {
    await lh.close();
  }
}

// ------------------------------------------------------------------------------ small things

// An added-idiom file of 15 header lines and the groups given, in UTF-8 lines joined by CRLF.
function idiomFileText(groups) {
  const header = Array.from({ length: 15 }, (_, i) => `説明の行 ${i + 1}`);
  return [...header, ...groups.flat()].join('\r\n') + '\r\n';
}

// The settings page's small things a user meets: skipped groups counted, UTF-16 without its
// mark taken, undecodable bytes never saved, the music choice as stored after a cancelled
// file chooser.
async function checkSmallThings(browser) {
  const { context, page } = await freshPage(browser, WIDTH, HEIGHT);
  try {
    await openSettings(page);
    const valid = [['一期一会', '一生に一度の出会い', 'いちごいちえ'], ['十人十色', '人それぞれ', 'じゅうにんといろ'],
      ['温故知新', '古きを訪ねて新しきを知る', 'おんこちしん']];
    const bad = [['一石二', 'a', 'b'], ['四字熟語', '', 'よじじゅくご'], ['起承転結', '　', 'きしょうてんけつ'],
      ['五里霧中', '迷う', ''], ['七転八起', ' ', 'ななころびやおき']];
    const cases = [
      { file: 'skipped.txt', bytes: Buffer.from(idiomFileText([...valid, ...bad])), count: /有効な言葉: 3 個（読み飛ばした組: 5 個）/ },
      { file: 'utf16-no-mark.txt', bytes: Buffer.from(idiomFileText([valid[1]]), 'utf16le'), count: /有効な言葉: 1 個$/, shows: '十人十色' },
    ];
    for (const c of cases) {
      await report.check(`idiom file ${c.file}: taken, and counted as the page says`, async () => {
        const file = path.join(OUT, c.file);
        fs.writeFileSync(file, c.bytes);
        await upload(page, 'idiomFile', [file]);
        const count = await page.$eval('#idiomCount', (e) => e.textContent);
        const text = await settingValue(page, 'idioms');
        return { ok: c.count.test(count) && (!c.shows || text.includes(c.shows)), detail: `count "${count}"` };
      });
    }
    await report.check('a file with bytes that do not decode is refused, and typed text holding U+FFFD is not saved', async () => {
      const before = await settingValue(page, 'idioms');
      const file = path.join(OUT, 'undecodable.txt');
      // Shift-JIS, but a lead byte 0x81 followed by a space decodes to nothing.
      fs.writeFileSync(file, Buffer.concat([Buffer.from(idiomFileText([valid[0]])), Buffer.from([0x81, 0x20, 0x0D, 0x0A])]));
      const input = await page.$('#idiomFile');
      await input.uploadFile(file);
      await sleep(500);
      const refused = await settingsMessage(page);
      await page.$eval('#idioms', (e, text) => { e.value = text; e.dispatchEvent(new Event('input')); }, `${before}\uFFFD`);
      await page.click('#saveIdioms');
      const notSaved = await settingsMessage(page);
      const stored = await page.evaluate(() => window.pomuranIdiomText.decode(
        FS.readFile('/documents/ルルカ工房/PomuRanScrData/追加問題.txt')).text);
      return { ok: /読めない/.test(refused) && /保存しませんでした/.test(notSaved) && !stored.includes('\uFFFD') && stored.includes('十人十色'),
        detail: `file: "${refused}"; typed: "${notSaved}"` };
    });
    await report.check('a cancelled song chooser leaves the music choice as stored', async () => {
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }),
        page.$eval('input[name="BGM"][value="0"]', (radio) => radio.click())]);
      await chooser.cancel();
      await sleep(300);
      const choice = await musicChoice(page);
      return { ok: choice.stored.mode === 2 && choice.selected === 2, detail: JSON.stringify(choice) };
    });
    await report.check('a slow SoundFont download shows its progress on the first page, and the play starts once it arrived', async () => {
      // The song is stored without fetching the SoundFont, and the service worker is left
      // out (its fetches are not throttled): the first page downloads it at 2 MB/s.
      await page.evaluate(async (bytes) => {
        const data = new Uint8Array(bytes);
        await window.pomuranStorage.change(() => {
          const at = Module._malloc(data.length);
          Module.HEAPU8.set(data, at);
          const problem = Module.ccall('pomuran_music_single', 'string', ['string', 'number', 'number'], ['slow.mid', at, data.length]);
          Module._free(at);
          return problem;
        });
      }, [...midiFile([60, 62, 64, 65], 2)]);
      await page.setBypassServiceWorker(true);
      await page.emulateNetworkConditions({ download: 2e6, upload: 2e6, latency: 5 });
      await page.goto(pageUrl('index.html'), { waitUntil: 'load' });
      await pageReady(page);
      await page.waitForFunction(() => /\d+ %/.test(document.getElementById('status').textContent), { timeout: 10000 });
      const shown = await page.$eval('#status', (e) => e.textContent);
      await page.click('#start');
      await sleep(300);
      const waiting = await page.evaluate(() => !window.pomuran.playing() && !document.getElementById('status').hidden);
      await page.waitForFunction(() => window.pomuran.music && window.pomuran.music.state() === 1, { timeout: 30000 });
      await page.emulateNetworkConditions(null);
      await page.setBypassServiceWorker(false);
      return { ok: waiting && /音色/.test(shown), detail: `status "${shown}"; the play waited for it: ${waiting}` };
    });
  } finally {
    await context.close();
  }
}

// ------------------------------------------------------------------------------ main

async function main() {
  fs.rmSync(OUT, { recursive: true, force: true });
  fs.mkdirSync(OUT, { recursive: true });
  const started = Date.now();
  if (!fileExists(path.join(SITE, 'index.html')) || !fileExists(SIMULATOR)) {
    report.fail('the site and the simulator are built', `missing ${SITE}/index.html or ${SIMULATOR}: ` +
      'run cmake --preset web && cmake --build --preset web');
    return report.end();
  }
  site = await startServer(SITE);
  report.note(`serving ${SITE} at ${site.url}`);
  const browser = await launchBrowser();
  try {
    const sections = [
      ['play at 1024 x 768', async () => (await checkPlay(browser, 1)).backgroundSpread],
      ['play at 200 %', () => checkPlay(browser, 2)],
      ['keys', () => checkKeys(browser)],
      ['well input', () => checkWellInput(browser)],
      ['phone', () => checkPhone(browser)],
      ['sound and offline', () => checkSoundAndOffline(browser)],
      ['added idioms', () => checkAddedIdioms(browser)],
      ['user picture', () => checkUserPicture(browser)],
      ['user HEIC, WebP, AVIF and P3', () => checkUserPhotoFormats(browser)],
      ['upright photo', () => checkUprightPhoto(browser)],
      ['picture off the play thread', () => checkPictureOffPlayThread(browser)],
      ['music', () => checkMusic(browser)],
      ['two tabs', () => checkTwoTabs(browser)],
      ['small things', () => checkSmallThings(browser)],
      ['release', () => checkRelease(browser)],
      ['installed and offline', () => checkInstallAndOffline()],
      ['first visit', () => checkFirstVisit(browser)],
      ['readable pages', () => checkReadable(browser)],
      ['Lighthouse', () => checkLighthouse()],
    ];
    let pictureSpread = null;
    // POMU_WEB_E2E_ONLY (a part of a section's name) runs only the matching sections.
    const only = process.env.POMU_WEB_E2E_ONLY;
    for (const [name, run] of sections.filter(([name]) => !only || name.includes(only))) {
      try {
        const result = await run();
        if (name === 'play at 1024 x 768') pictureSpread = result;
      } catch (e) {
        report.fail(`${name}: the section ran to its end`, shortError(e));
      }
    }
    if (!only || 'NoShow'.includes(only)) try {
      await checkNoShow(browser, pictureSpread ?? 0);
    } catch (e) {
      report.fail('NoShow: the section ran to its end', shortError(e));
    }
  } finally {
    await browser.close();
    await site.close();
  }
  report.note(`screenshots in ${OUT}; ${Math.round((Date.now() - started) / 1000)} s`);
  return report.end();
}

main().then((ok) => process.exit(ok ? 0 : 1), (e) => {
  console.error(e);
  process.exit(1);
});
