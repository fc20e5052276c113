// Benchmark of the browser build (prints figures; it is no pass/fail test): headless Chromium
// at 1920 x 1080 runs the page (?autostart&stay, BallSpeed 1 set on its settings page, the
// fastest fall) and the floor page tests/web/floor.html (a canvas repainting a 50 x 50 square
// every 150 ms) in alternating rounds, one page open at a time, and prints
//   - CPU: the renderer's main-thread task time (CDP Performance.getMetrics TaskDuration, of
//     which ScriptDuration), and the CPU time of all the browser's processes (CDP
//     SystemInfo.getProcessInfo), summed over the rounds;
//   - the first frame (pomuran.firstFrameMs) of every start;
//   - memory: JS heap in use plus WebAssembly memory, and the page's renderer's proportional
//     set size (/proc/PID/smaps_rollup);
//   - the site's size without pictures and SoundFont, each file gzip-compressed;
// with the targets beside them: CPU at most 1.3 times the floor's, first frame at most 0.5 s,
// memory at most 30 MB above the floor's, size at most 1.5 MB.
//
//   node tests/web/bench.mjs [--rounds N] [--seconds S] [--scale F]
// (default 4 rounds of 30 s at device scale factor 1; --scale 2 shows both pages on a
// 3840 x 2160 screen at 200 %, 1920 x 1080 CSS pixels)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { ROOT, SITE, launchBrowser, pageReady, firstFrame, fileExists } from './browser.mjs';
import { startServer } from './serve.mjs';

const WIDTH = 1920;
const HEIGHT = 1080;
const SETTLE_MS = 2000;
const MB = 1024 * 1024;
const CLOCK_TICKS = 100;  // /proc's unit of CPU time (USER_HZ)
const PICTURE_OR_SOUNDFONT = /\.(bmp|jpe?g|png|gif|webp|sf2|sf3)$/i;

function options() {
  const o = { rounds: 4, seconds: 30, scale: 1 };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const v = Number(args[i + 1]);
    if (!['--rounds', '--seconds', '--scale'].includes(args[i]) || !Number.isFinite(v) || v <= 0) {
      console.error('usage: node tests/web/bench.mjs [--rounds N] [--seconds S] [--scale F]');
      process.exit(2);
    }
    o[args[i].slice(2)] = v;
  }
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts the WebAssembly memories a page makes or gets from its module, so their size can be
// read: Emscripten either makes one with new WebAssembly.Memory or exports the module's own.
function trackWasmMemory() {
  window.__wasmMemories = [];
  const keep = (m) => { if (m && !window.__wasmMemories.includes(m)) window.__wasmMemories.push(m); };
  const OriginalMemory = WebAssembly.Memory;
  WebAssembly.Memory = function Memory(...args) {
    const m = new OriginalMemory(...args);
    keep(m);
    return m;
  };
  WebAssembly.Memory.prototype = OriginalMemory.prototype;
  const fromResult = (r) => {
    const instance = r instanceof WebAssembly.Instance ? r : r && r.instance;
    if (instance) for (const v of Object.values(instance.exports)) if (v instanceof OriginalMemory) keep(v);
    return r;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    if (original) WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(fromResult);
  }
  const OriginalInstance = WebAssembly.Instance;
  WebAssembly.Instance = function Instance(...args) {
    return fromResult(new OriginalInstance(...args));
  };
  WebAssembly.Instance.prototype = OriginalInstance.prototype;
}

async function processCpu(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo;
}

// Proportional set size of a process (its private pages and its share of shared ones), in MB.
function pssMb(pid) {
  try {
    const m = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return m ? Number(m[1]) / 1024 : null;
  } catch {
    return null;
  }
}

// CPU seconds of each thread of a process, by the thread's name (threads of one name
// summed), from /proc/PID/task/*/stat; {} when the process is gone.
function threadCpu(pid) {
  const byName = {};
  let tasks = [];
  try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { return byName; }
  for (const task of tasks) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+$/, '');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      byName[name] = (byName[name] || 0) + (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS;
    } catch { /* the thread ended */ }
  }
  return byName;
}

function metricsOf(list) {
  return Object.fromEntries(list.metrics.map((m) => [m.name, m.value]));
}

// One run of a page: opened alone, settled, then measured for the given seconds.
async function measure(browser, browserSession, url, seconds, scale, isPlay) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: scale });
  await page.evaluateOnNewDocument(trackWasmMemory);
  const session = await page.createCDPSession();
  await session.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.goto(url, { waitUntil: 'load' });
  let firstFrameMs = null;
  if (isPlay) {
    await pageReady(page);
    firstFrameMs = await firstFrame(page);
    if (!(await page.evaluate(() => window.pomuran.playing()))) throw new Error('the page does not play');
  }
  await sleep(SETTLE_MS);
  const before = metricsOf(await session.send('Performance.getMetrics'));
  const cpuBefore = await processCpu(browserSession);
  const threadsBefore = Object.fromEntries(cpuBefore.filter((p) => p.type === 'renderer').map((p) => [p.id, threadCpu(p.id)]));
  await sleep(seconds * 1000);
  const after = metricsOf(await session.send('Performance.getMetrics'));
  const cpuAfter = await processCpu(browserSession);
  const wasm = await page.evaluate(() => window.__wasmMemories.reduce((s, m) => s + m.buffer.byteLength, 0));
  // The page's renderer is the renderer process that worked most in the round.
  const cpuOf = (list, id) => (list.find((p) => p.id === id) || { cpuTime: 0 }).cpuTime;
  const renderers = cpuAfter.filter((p) => p.type === 'renderer')
    .map((p) => ({ id: p.id, cpu: p.cpuTime - cpuOf(cpuBefore, p.id) }))
    .sort((a, b) => b.cpu - a.cpu);
  const renderer = renderers[0] || { id: 0, cpu: 0 };
  // Each process's own growth: a process may start or end between the two lists.
  const allCpu = cpuAfter.reduce((sum, p) => sum + p.cpuTime - cpuOf(cpuBefore, p.id), 0);
  const resident = pssMb(renderer.id) ?? 0;
  const threads = {};
  for (const [name, cpu] of Object.entries(threadCpu(renderer.id)))
    threads[name] = cpu - ((threadsBefore[renderer.id] || {})[name] || 0);
  await page.close();
  return {
    task: after.TaskDuration - before.TaskDuration,
    script: after.ScriptDuration - before.ScriptDuration,
    allCpu,
    rendererCpu: renderer.cpu,
    heap: after.JSHeapUsedSize,
    wasm,
    resident,
    firstFrameMs,
    threads,
  };
}

// The files an Emscripten data package (NAME.data) holds, from the loader script's metadata:
// { package: { filename: [start, end] } }.
function packagedFiles() {
  const packages = {};
  for (const f of fs.readdirSync(SITE).filter((n) => n.endsWith('.js'))) {
    const text = fs.readFileSync(path.join(SITE, f), 'utf8');
    const entries = [...text.matchAll(/"filename":\s*"([^"]+)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)/g)];
    if (entries.length) {
      packages[f.replace(/\.js$/, '.data')] = entries.map((m) => ({ name: m[1], start: Number(m[2]), end: Number(m[3]) }));
    }
  }
  return packages;
}

// The site's bytes without pictures and SoundFont, raw and gzip-compressed file by file; in a
// data package only the parts that are not pictures count.
function siteSize() {
  let raw = 0, gzipped = 0;
  const left = [];
  const packages = packagedFiles();
  const count = (data) => {
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  };
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const f = path.join(dir, e.name);
      const rel = path.relative(SITE, f);
      if (e.isDirectory()) walk(f);
      else if (PICTURE_OR_SOUNDFONT.test(e.name)) left.push(rel);
      else if (packages[rel]) {
        const data = fs.readFileSync(f);
        for (const part of packages[rel]) {
          if (PICTURE_OR_SOUNDFONT.test(part.name)) left.push(`${rel}:${path.basename(part.name)}`);
          else count(data.subarray(part.start, part.end));
        }
      } else {
        count(fs.readFileSync(f));
      }
    }
  };
  walk(SITE);
  return { raw, gzipped, left };
}

const fmt = (v, d = 2) => v.toFixed(d);

async function main() {
  const o = options();
  if (!fileExists(path.join(SITE, 'index.html'))) {
    console.error(`bench.mjs: no ${SITE}/index.html: run cmake --preset web && cmake --build --preset web`);
    process.exit(1);
  }
  const site = await startServer(SITE);
  const floorServer = await startServer(path.join(ROOT, 'tests/web'));
  const browser = await launchBrowser([`--window-size=${WIDTH},${HEIGHT}`]);
  const browserSession = await browser.target().createCDPSession();
  console.log(`bench: page ${site.url}, floor ${floorServer.url}floor.html; ${o.rounds} rounds of ${o.seconds} s at ${WIDTH} x ${HEIGHT}` +
    (o.scale !== 1 ? ` CSS pixels, device scale factor ${o.scale} (${Math.round(WIDTH * o.scale)} x ${Math.round(HEIGHT * o.scale)} device pixels)` : ''));
  try {
    // BallSpeed 1 on the settings page; the page keeps its settings in the browser's storage,
    // which all the pages of this browser share.
    const settings = await browser.newPage();
    await settings.goto(`${site.url}settings.html`, { waitUntil: 'load' });
    const enabled = () => settings.waitForFunction(() => {
      const field = document.getElementById('BallSpeed');
      return Boolean(field && field.matches(':enabled'));
    }, { timeout: 30000 });
    await enabled();
    await settings.$eval('#BallSpeed', (el) => {
      el.value = '1';
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await sleep(700);   // the page stores the change into IndexedDB in the background
    await settings.reload({ waitUntil: 'load' });
    await enabled();
    const speed = await settings.$eval('#BallSpeed', (el) => el.value);
    if (speed !== '1') throw new Error(`BallSpeed did not hold on the settings page (it reads ${speed})`);
    await settings.close();
    const blank = (await browser.pages())[0];

    const sum = { page: [], floor: [] };
    for (let round = 1; round <= o.rounds; round++) {
      // Alternating which goes first spreads the machine's changing load over both.
      const order = round % 2 ? ['floor', 'page'] : ['page', 'floor'];
      for (const which of order) {
        const url = which === 'page' ? `${site.url}index.html?autostart&stay` : `${floorServer.url}floor.html`;
        const r = await measure(browser, browserSession, url, o.seconds, o.scale, which === 'page');
        sum[which].push(r);
        console.log(`round ${round} ${which.padEnd(5)}: main thread ${fmt(r.task)} s (script ${fmt(r.script)} s), ` +
          `renderer ${fmt(r.rendererCpu)} s, all processes ${fmt(r.allCpu)} s, ` +
          `JS heap ${fmt(r.heap / MB, 1)} MB + wasm ${fmt(r.wasm / MB, 1)} MB, renderer PSS ${fmt(r.resident, 1)} MB` +
          (r.firstFrameMs != null ? `, first frame ${Math.round(r.firstFrameMs)} ms` : ''));
      }
    }
    if (blank) await blank.close().catch(() => {});

    const total = (list, key) => list.reduce((s, r) => s + r[key], 0);
    const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
    const pageTask = total(sum.page, 'task'), floorTask = total(sum.floor, 'task');
    const pageAll = total(sum.page, 'allCpu'), floorAll = total(sum.floor, 'allCpu');
    const pageRenderer = total(sum.page, 'rendererCpu'), floorRenderer = total(sum.floor, 'rendererCpu');
    const memory = (r) => (r.heap + r.wasm) / MB;
    const pageMem = Math.max(...sum.page.map(memory)), floorMem = Math.max(...sum.floor.map(memory));
    const pageRes = Math.max(...sum.page.map((r) => r.resident)), floorRes = Math.max(...sum.floor.map((r) => r.resident));
    const firsts = sum.page.map((r) => r.firstFrameMs / 1000);
    const size = siteSize();
    const verdict = (ok) => (ok ? 'met' : 'MISSED');

    console.log('');
    console.log(`CPU, ${o.rounds} x ${o.seconds} s summed:`);
    // The target is judged on the renderer process: its main thread and the threads that
    // rasterise and composite the canvas.
    console.log(`  renderer process: page ${fmt(pageRenderer)} s, floor ${fmt(floorRenderer)} s, ratio ${fmt(pageRenderer / floorRenderer)} ` +
      `(target <= 1.3: ${verdict(pageRenderer <= 1.3 * floorRenderer)})`);
    console.log(`  renderer main thread: page ${fmt(pageTask)} s, floor ${fmt(floorTask)} s, ratio ${fmt(pageTask / floorTask)}; ` +
      `script page ${fmt(total(sum.page, 'script'))} s, floor ${fmt(total(sum.floor, 'script'))} s`);
    console.log(`  all browser processes: page ${fmt(pageAll)} s, floor ${fmt(floorAll)} s, ratio ${fmt(pageAll / floorAll)}`);
    // Where the renderer's time went, thread by thread (the main thread is named after the
    // browser), summed over the rounds, the largest first.
    const threadTotals = (list) => list.reduce((sum, r) => {
      for (const [name, cpu] of Object.entries(r.threads)) sum[name] = (sum[name] || 0) + cpu;
      return sum;
    }, {});
    const pageThreads = threadTotals(sum.page), floorThreads = threadTotals(sum.floor);
    const names = [...new Set([...Object.keys(pageThreads), ...Object.keys(floorThreads)])]
      .filter((n) => (pageThreads[n] || 0) + (floorThreads[n] || 0) >= 0.01)
      .sort((a, b) => (pageThreads[b] || 0) - (pageThreads[a] || 0));
    console.log(`  renderer threads (page / floor): ${names.map((n) => `${n} ${fmt(pageThreads[n] || 0)} / ${fmt(floorThreads[n] || 0)}`).join(', ')}`);
    console.log(`first frame: ${firsts.map((v) => fmt(v, 3)).join(', ')} s; median ${fmt(median(firsts), 3)} s, ` +
      `worst ${fmt(Math.max(...firsts), 3)} s (target <= 0.5 s: ${verdict(Math.max(...firsts) <= 0.5)})`);
    console.log(`memory (JS heap + WebAssembly, largest run): page ${fmt(pageMem, 1)} MB, floor ${fmt(floorMem, 1)} MB, ` +
      `above the floor ${fmt(pageMem - floorMem, 1)} MB (target <= 30 MB: ${verdict(pageMem - floorMem <= 30)}); ` +
      `renderer PSS: page ${fmt(pageRes, 1)} MB, floor ${fmt(floorRes, 1)} MB, above ${fmt(pageRes - floorRes, 1)} MB`);
    console.log(`site without pictures and SoundFont: ${fmt(size.raw / MB)} MB, gzip ${fmt(size.gzipped / MB)} MB ` +
      `(target <= 1.5 MB: ${verdict(size.gzipped <= 1.5 * MB)}); left out: ${size.left.join(', ') || 'nothing'}`);
  } finally {
    await browser.close();
    await site.close();
    await floorServer.close();
  }
}

main().catch((e) => {
  console.error(`bench.mjs: ${e.stack || e}`);
  process.exit(1);
});
