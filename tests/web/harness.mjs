// What the browser tests share: the page served from build/web/site on 127.0.0.1, Debian's
// chromium started headless through puppeteer-core, a scripted run of the page (the script is
// handed over through the DevTools protocol, never by the page's address), and the desktop
// program's headless run of the same script for comparison.
import {execFile, execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";

import {PNG} from "pngjs";
import puppeteer from "puppeteer-core";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.VESTORA_WEB_SITE || path.join(repo, "build/web/site");
export const desktopProgram = process.env.VESTORA_PROGRAM || path.join(repo, "build/release/game/vestora");

const TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
               ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png", ".ogg": "audio/ogg", ".wav": "audio/wav"};
// What a static host compresses (pictures and sounds are compressed already).
const COMPRESSED = new Set([".html", ".js", ".wasm", ".json", ".ttf", ".ttc", ".tri"]);

// A static host for the site, counting what it sends (gzip where a host would use it).
export function serve(root = site) {
  const sent = {requests: 0, bytes: 0, files: []};
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const file = path.normalize(path.join(root, decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname)));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const ext = path.extname(file);
    let body = fs.readFileSync(file);
    const headers = {"Content-Type": TYPES[ext] || "application/octet-stream", "Cache-Control": "no-cache"};
    if (COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, {level: 6}));
      body = gzipped.get(file);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    sent.requests++;
    sent.bytes += body.length;
    sent.files.push([url.pathname, body.length, performance.now()]);
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({url, sent, close: () => new Promise((r) => server.close(r))});
    });
  });
}

export function chromiumPath() {
  if (process.env.VESTORA_CHROMIUM) return process.env.VESTORA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/install-deps installs Debian's); or set VESTORA_CHROMIUM");
}

// A fresh profile each time, so no test sees another's saved progress.
export async function launch(profile = fs.mkdtempSync(path.join(os.tmpdir(), "vestora-chromium-"))) {
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    // No background traffic: this machine has no network but the page's own.
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
           // Chromium's sandbox refuses to start as root (CI machines); players' browsers keep theirs.
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
  return {browser, profile};
}

export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const TEST_SIZE = {width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

// Opens the page; `test` ({args, script}) makes it a scripted run. The page's console is kept.
export async function openPage(browser, url, {test = null, viewport = TEST_SIZE, before = null} = {}) {
  const page = await browser.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message + "\n" + (e.stack || "")));
  await page.emulateTimezone("UTC");
  await page.setViewport(viewport);
  if (test) await page.evaluateOnNewDocument((t) => { window.vestoraTest = t; }, test);
  if (before) await before(page);
  await page.goto(url, {waitUntil: "load"});
  return {page, log};
}

// Waits until `scene` is on the screen with every picture in (no held frame), asking in a loop
// of its own: puppeteer's polling gives up on a page throttled 4x. False after timeoutMs.
export async function sceneShown(page, scene, timeoutMs = 60000) {
  for (const t0 = Date.now(); Date.now() - t0 < timeoutMs; await new Promise((r) => setTimeout(r, 100))) {
    const shown = await page.evaluate((name) => !!window.vestoraFirstFrameAt && !Module.ccall("vestora_holding", "number", [], []) &&
                                                UTF8ToString(Module.ccall("vestora_scene", "number", [], [])) === name, scene);
    if (shown) return true;
  }
  return false;
}

// Waits for the scripted run to end; its status and its shots (name -> PNG bytes).
export async function finishScript(page, timeoutMs = 120000) {
  await page.waitForFunction(() => window.vestoraExit !== undefined || window.vestoraNotice, {timeout: timeoutMs, polling: 100});
  return page.evaluate(() => {
    const shots = {};
    if (window.FS) {
      for (const name of FS.readdir("/test/shots")) {
        if (!name.endsWith(".png")) continue;
        const bytes = FS.readFile("/test/shots/" + name);
        let s = "";
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        shots[name] = btoa(s);
      }
    }
    return {status: window.vestoraExit, notice: window.vestoraNotice || null, shots};
  }).then((r) => ({...r, shots: Object.fromEntries(Object.entries(r.shots).map(([k, v]) => [k, Buffer.from(v, "base64")]))}));
}

// The desktop program's headless run of the same script: its status and shots.
export function desktopRun(script, extraArgs = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vestora-desktop-"));
  const shots = path.join(dir, "shots");
  return new Promise((resolve) => {
    execFile(desktopProgram, ["--headless", "--script", script, "--data-dir", path.join(dir, "data"), "--fresh",
                              "--shots", shots, ...extraArgs],
             {env: {...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", TZ: "UTC"}},
             (err, stdout, stderr) => {
               const out = {};
               if (fs.existsSync(shots)) for (const n of fs.readdirSync(shots)) out[n] = fs.readFileSync(path.join(shots, n));
               resolve({status: err ? err.code : 0, stderr, shots: out});
             });
  });
}

// Pixels further apart than `tolerance` (0-255, any channel), and the largest difference.
export function comparePng(a, b, tolerance) {
  const pa = PNG.sync.read(a), pb = PNG.sync.read(b);
  if (pa.width !== pb.width || pa.height !== pb.height) return {sizes: `${pa.width}x${pa.height} vs ${pb.width}x${pb.height}`, differing: Infinity};
  let differing = 0, worst = 0;
  for (let i = 0; i < pa.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 4; c++) d = Math.max(d, Math.abs(pa.data[i + c] - pb.data[i + c]));
    worst = Math.max(worst, d);
    if (d > tolerance) differing++;
  }
  return {differing, worst, pixels: pa.width * pa.height};
}

// A stored value as `prefs get` gives it, read from the running page.
export function storedText(page, key) {
  return page.evaluate((k) => {
    const p = Module.ccall("vestora_prefs_get", "number", ["string"], [k]);
    return p ? UTF8ToString(p) : null;
  }, key);
}

export function activeScene(page) {
  return page.evaluate(() => UTF8ToString(Module.ccall("vestora_scene", "number", [], [])));
}
