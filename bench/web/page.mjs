// The browser page measured in Debian's headless chromium (not a test: figures for the notes).
//
//   node bench/web/page.mjs [--reloads N] [--only K]   after scripts/web-build (scripts/web-test installs
//                                              the harness's npm packages)
//
// 1. Start-up on a throttled phone (4x CPU slowdown, 20 Mbit/s down, 40 ms latency): bytes the
//    page fetched (gzip, as a static host serves it) and the time until the first frame, until
//    the title screen takes taps, and the whole game's size.
// 2. Frame cost: the same scripts played by the desktop program headless and by the page (the
//    same software renderer, the same fixed steps), unthrottled and with the 4x CPU slowdown;
//    the ratio is page / desktop of the median frame.
// 3. The dressing room as a player plays it on the throttled phone (4x CPU slowdown): a window's
//    frames (not a script's), pictures fetched as they are asked for, every category and an
//    item of each tapped and its list dragged; the time of each animation frame the game runs
//    in, with the pictures decoded by the browser's workers and, beside it, by the game's own
//    decoder on the frame thread (the same taps, the same pictures).
// 4. Saves across reloads: a scripted run saves a counter, the page is reloaded at a random
//    moment, the next start must find the last value a save returned; N times.
import fs from "node:fs";
import path from "node:path";

import {PHONE, TEST_SIZE, desktopRun, launch, openPage, repo, sceneShown, serve, site, storedText} from "../../tests/web/harness.mjs";

const only = Number((process.argv.find((a, i) => process.argv[i - 1] === "--only")) || 0);
const part = (k) => !only || only === k;
const reloads = Number((process.argv.find((a, i) => process.argv[i - 1] === "--reloads")) || 50);
const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.json"), "utf8"));
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

const server = await serve();
const {browser, profile} = await launch();

async function throttle(page, {cpu = 4, network = true} = {}) {
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: cpu});
  if (network)
    await cdp.send("Network.emulateNetworkConditions",
                   {offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8});
  return cdp;
}

// --- 1. start-up
if (part(1)) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await throttle(page);
  const sentBefore = server.sent.bytes;
  const t0 = Date.now();
  await page.goto(server.url);
  await page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 120000, polling: 50});
  const firstFrame = Date.now() - t0;
  const atFirstFrame = server.sent.bytes - sentBefore;
  // The title takes taps once it is the scene on the screen and its pictures are in.
  await page.waitForFunction(() => window.Module && Module.ccall &&
                                 UTF8ToString(Module.ccall("vestora_scene", "number", [], [])) === "Intro" &&
                                 !Module.ccall("vestora_holding", "number", [], []),
                             {timeout: 120000, polling: 50});
  // Held frames begin a frame after the scene does: ready is not holding twice, 100 ms apart.
  while (await page.evaluate(() => new Promise((r) => setTimeout(() => r(Module.ccall("vestora_holding", "number", [], [])), 100))))
    await page.waitForFunction(() => !Module.ccall("vestora_holding", "number", [], []), {timeout: 120000, polling: 50});
  const titleReady = Date.now() - t0 - 100;
  const atTitle = server.sent.bytes - sentBefore;
  const whole = manifest.files.reduce((n, f) => n + f[1], 0);
  console.log(`start-up (390x844 at 3x, 4x CPU slowdown, 20 Mbit/s, 40 ms):`);
  console.log(`  first frame ${firstFrame} ms after the address, ${mb(atFirstFrame)} fetched`);
  console.log(`  title takes taps ${titleReady} ms after the address (the splash's own start-up checks included), ${mb(atTitle)} fetched`);
  console.log(`  the whole game: ${manifest.files.length} content files, ${mb(whole)} before compression`);
  await page.close();
}

// --- 2. frame cost
const scripts = ["coordi_wear", "extras_random", "stage_clear"];
const costLine = (log) => {
  const m = log.map((l) => /script frames (\d+): median ([\d.]+) ms, 95% ([\d.]+) ms, longest ([\d.]+) ms/.exec(l)).find(Boolean);
  return m ? {frames: +m[1], median: +m[2], p95: +m[3], longest: +m[4]} : null;
};
if (part(2)) console.log("frame cost, the same script (median / 95% / longest ms):");
for (const name of part(2) ? scripts : []) {
  const file = path.join(repo, "tests/scenarios", name + ".script");
  const desktop = await desktopRun(file, ["--verbose"]);
  const d = costLine(desktop.stderr.split("\n"));
  const row = [];
  for (const cpu of [1, 4]) {
    const {page, log} = await openPage(browser, server.url, {
      viewport: TEST_SIZE,
      test: {args: ["--headless", "--script", "/test/run.script", "--fresh", "--verbose"], script: fs.readFileSync(file, "utf8")},
      before: (p) => throttle(p, {cpu, network: false}),
    });
    await page.waitForFunction(() => window.vestoraExit !== undefined, {timeout: 600000, polling: 200});
    row.push([cpu, costLine(log)]);
    await page.close();
  }
  const fmt = (c) => (c ? `${c.median.toFixed(2)} / ${c.p95.toFixed(2)} / ${c.longest.toFixed(1)}` : "n/a");
  console.log(`  ${name}: desktop ${fmt(d)}` + row.map(([cpu, c]) =>
    `; page${cpu > 1 ? " " + cpu + "x slower CPU" : ""} ${fmt(c)}` + (c && d ? ` (${(c.median / d.median).toFixed(2)}x desktop)` : "")).join(""));
}

// --- 3. the dressing room as a player plays it
if (part(3)) {
  console.log("the dressing room played by touch, 390x844 at 3x, 4x CPU slowdown (ms per animation frame):");
  const categories = [28, 75, 122, 169, 216, 263, 310, 357].flatMap((x) => [[x, 707], [x, 755]]);
  for (const noWorkers of [false, true]) {
    const {page} = await openPage(browser, server.url, {
      viewport: PHONE,
      test: {args: ["--scene", "Coordi"], lazy: true, noWorkers},
      before: async (p) => {
        await throttle(p, {cpu: 4, network: false});
        await p.evaluateOnNewDocument(() => {
          const raf = window.requestAnimationFrame.bind(window);
          window.vestoraFrames = [];
          window.requestAnimationFrame = (cb) => raf((t) => {
            const began = performance.now();
            cb(t);
            if (window.vestoraMeasure) window.vestoraFrames.push(performance.now() - began);
          });
        });
      },
    });
    if (!(await sceneShown(page, "Coordi", 120000))) throw new Error("the dressing room did not come");
    await new Promise((r) => setTimeout(r, 2000));
    await page.evaluate(() => { window.vestoraMeasure = true; });
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    for (const [x, y] of categories) {
      await page.touchscreen.tap(x, y);
      await pause(700);
      await page.touchscreen.tap(345, 192);
      await pause(700);
      await page.touchscreen.touchStart(345, 520);
      for (let k = 1; k <= 10; k++) await page.touchscreen.touchMove(345, 520 - 30 * k);
      await page.touchscreen.touchEnd();
      await pause(500);
    }
    const frames = (await page.evaluate(() => window.vestoraFrames)).sort((a, b) => a - b);
    const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(2);
    const over = frames.filter((f) => f > 16.7).length;
    console.log(`  ${noWorkers ? "the game's decoder on the frame thread" : "the browser's workers"}: ${frames.length} frames, ` +
                `median ${at(0.5)} / 95% ${at(0.95)} / longest ${frames[frames.length - 1].toFixed(1)}, ${over} over 16.7 ms`);
    await page.close();
  }
}

// --- 4. saves across reloads
if (part(4)) {
  let lost = 0, checked = 0;
  const script = Array.from({length: 4000}, (_, i) => `set BenchCounter int ${i + 1}\nframes 1\n`).join("");
  for (let i = 0; i < reloads; i++) {
    const {page, log} = await openPage(browser, server.url,
                                       {test: {args: ["--headless", "--script", "/test/run.script", "--verbose"], script}});
    await page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 60000});
    await new Promise((r) => setTimeout(r, 200 + Math.random() * 1500));
    const last = Math.max(0, ...log.map((l) => /script: saved BenchCounter=(\d+)/.exec(l)).filter(Boolean).map((m) => +m[1]));
    await page.evaluate(() => location.reload());
    await page.close();
    const again = await openPage(browser, server.url);
    await again.page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 60000});
    const value = Number(await storedText(again.page, "BenchCounter"));
    await again.page.close();
    checked++;
    if (!(value >= last)) lost++;
  }
  console.log(`saves across reloads: ${checked} reloads during saves, ${lost} lost a save that had returned`);
}

await browser.close();
await server.close();
fs.rmSync(profile, {recursive: true, force: true});
