// The browser page in Debian's chromium: scripted runs draw what the desktop program draws,
// saved progress survives reloads and killed tabs, a phone gets a crisp full-screen game with
// touch and the back key, and a browser that cannot run or keep the game says so.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, describe, test} from "node:test";

import {PNG} from "pngjs";

import {PHONE, comparePng, desktopRun, finishScript, launch, openPage, repo, sceneShown, serve, site, storedText} from "./harness.mjs";

if (!fs.existsSync(path.join(site, "manifest.json"))) throw new Error(`no page in ${site}: run scripts/web-build first`);

let server, chrome;
before(async () => {
  server = await serve();
  chrome = await launch();
});
after(async () => {
  await chrome?.browser.close();
  await server?.close();
  fs.rmSync(chrome.profile, {recursive: true, force: true});
});

function scripted(scriptFile, args = []) {
  return {args: ["--headless", "--script", "/test/run.script", "--shots", "/test/shots", ...args],
          script: fs.readFileSync(scriptFile, "utf8")};
}

describe("a scripted run draws what the desktop program draws", () => {
  // The same script, flags and clock: the same software renderer, fonts, shaping and decoders.
  // SDL's blending rounds a little differently without the desktop's vector instructions: a
  // few levels on a semi-transparent pixel, never a shape.
  for (const name of ["flow_start", "coordi_wear", "hub_start"]) {
    test(name, async () => {
      const file = path.join(repo, "tests/scenarios", name + ".script");
      // The script's own flags on both sides (its clock, if it names one; the headless seed).
      const args = [];
      const desktop = await desktopRun(file, args);
      assert.equal(desktop.status, 0, desktop.stderr);
      const {page, log} = await openPage(chrome.browser, server.url, {test: scripted(file, ["--fresh", ...args])});
      const web = await finishScript(page);
      await page.close();
      assert.equal(web.status, 0, log.join("\n"));
      const names = Object.keys(desktop.shots).sort();
      assert.ok(names.length > 0);
      assert.deepEqual(Object.keys(web.shots).sort(), names);
      for (const shot of names) {
        const d = comparePng(desktop.shots[shot], web.shots[shot], 6);
        if (d.differing > d.pixels * 0.001) {  // both kept, to be looked at
          const dir = path.join(repo, "build/web/shots", name);
          fs.mkdirSync(dir, {recursive: true});
          fs.writeFileSync(path.join(dir, "desktop-" + shot), desktop.shots[shot]);
          fs.writeFileSync(path.join(dir, "page-" + shot), web.shots[shot]);
        }
        assert.ok(d.differing <= d.pixels * 0.001, `${name}/${shot}: ${d.sizes || d.differing + " pixels differ by more than 6/255 (worst " + d.worst + ")"}`);
      }
    });
  }
});

describe("saved progress", () => {
  // A scripted run saves a counter again and again; the tab is reloaded or killed at a moment
  // of its own; the next start finds at least the last value a save returned.
  function savingScript(n) {
    let s = "";
    for (let i = 1; i <= n; i++) s += `set WebCounter int ${i}\nframes 1\n`;
    return s;
  }
  for (const how of ["reload", "kill"]) {
    test(`every returned save is there after a ${how}`, async () => {
      const {page, log} = await openPage(chrome.browser, server.url,
                                         {test: {args: ["--headless", "--script", "/test/run.script", "--verbose"], script: savingScript(4000)}});
      await page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 60000});
      await new Promise((r) => setTimeout(r, 700 + Math.random() * 800));
      const saved = () => Math.max(0, ...log.map((l) => /script: saved WebCounter=(\d+)/.exec(l)).filter(Boolean).map((m) => +m[1]));
      let last;
      if (how === "reload") {
        last = saved();
        await page.evaluate(() => location.reload());
      } else {
        const cdp = await page.createCDPSession();
        last = saved();
        await cdp.send("Page.crash").catch(() => {});
      }
      assert.ok(last > 0, "the script saved nothing before the " + how + ":\n" + log.slice(-20).join("\n"));
      await page.close().catch(() => {});
      const again = await openPage(chrome.browser, server.url);
      await again.page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 60000});
      const value = Number(await storedText(again.page, "WebCounter"));
      await again.page.close();
      assert.ok(value >= last, `${how}: the page had saved ${last}, the next start found ${value}`);
    });
  }
});

describe("backups from the title's settings", () => {
  test("a download is the export file; a restore is saved and starts the game again", async () => {
    const backup = {format: "vestora-prefs", version: 1, keys: {CoinAmount: {int: 77}, Language: {text: "de"}}};
    const script = [
      "#! --scene Intro", "frames 3", "set CoinAmount int 4321",
      "tap Canvas/SafeArea/SettingsButton", "expect active Canvas/PopupPermission1/Panel/Backup/Row",
      "tap Canvas/PopupPermission1/Panel/Backup/Row/Download",
      "tap Canvas/PopupPermission1/Panel/Backup/Row/Restore", "wait 1",
      "expect key CoinAmount 77", "expect key Language de", ""].join("\n");
    const {page, log} = await openPage(chrome.browser, server.url, {
      test: {args: ["--headless", "--script", "/test/run.script", "--fresh"], script, pick: JSON.stringify(backup)}});
    const run = await finishScript(page);
    assert.equal(run.status, 0, log.join("\n"));
    const delivered = await page.evaluate(() => window.vestoraDelivered || []);
    assert.equal(delivered.length, 1);
    assert.match(delivered[0].name, /^vestora-backup-\d{8}\.json$/);
    const doc = JSON.parse(delivered[0].text);
    assert.equal(doc.format, "vestora-prefs");
    assert.deepEqual(doc.keys.CoinAmount, {int: 4321});
    // The restart follows the restore's save; on a busy machine it may come after the script.
    await page.waitForFunction(() => window.vestoraRestarts >= 1, {timeout: 15000}).catch(() => {});
    assert.equal(await page.evaluate(() => window.vestoraRestarts), 1);
    await page.close();
  });
});

describe("on a phone", () => {
  const scene = () => UTF8ToString(Module.ccall("vestora_scene", "number", [], []));
  const active = (path) => Module.ccall("vestora_active", "number", ["string"], [path]);
  test("the game fills a 3x screen and takes the back key and a touch", async () => {
    const {page, log} = await openPage(chrome.browser, server.url, {viewport: PHONE});
    await page.waitForFunction(() => window.vestoraFirstFrameAt, {timeout: 60000});
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [390 * 3, 844 * 3],
                     "the canvas is drawn at the device's pixels");
    await page.waitForFunction(`(${scene})() === "Intro"`, {timeout: 30000, polling: 200});
    await page.touchscreen.tap(20, 20);  // the player's first touch: it also arms the back key
    // The browser's back button is the phone's back key: the exit question, then closed again.
    for (const shown of [1, 0]) {
      await page.goBack({timeout: 2000}).catch(() => {});
      await page.waitForFunction(`(${active})("Canvas/PopupExit") === ${shown}`, {timeout: 5000, polling: 100});
      assert.equal(page.url(), server.url, "back left the game");
      if (shown) await page.touchscreen.tap(20, 20);
    }
    const shot = await page.screenshot();
    fs.mkdirSync(path.join(repo, "build/web/shots"), {recursive: true});
    fs.writeFileSync(path.join(repo, "build/web/shots/phone-intro.png"), shot);
    // The start button (its middle at 195, 728 of 390 x 844) leads to the home screen.
    await page.touchscreen.tap(195, 728);
    await page.waitForFunction(`(${scene})() === "Home"`, {timeout: 30000, polling: 200});
    assert.equal(await page.evaluate(() => window.vestoraExit), undefined, log.join("\n"));
    assert.ok(await page.evaluate(() => Module.vestoraPictures.decoded) > 10, "the pictures were decoded by the browser");
    await page.close();
  });

  // What a phone's browser needs to offer the page as an app: a manifest it reads without
  // errors, starting full screen and upright, with the home screen's icons served as pictures.
  test("the page offers itself as an app with its icons", async () => {
    const {page} = await openPage(chrome.browser, server.url, {viewport: PHONE});
    const cdp = await page.target().createCDPSession();
    const {url, errors, data} = await cdp.send("Page.getAppManifest");
    assert.ok(url.endsWith("/app.webmanifest"), url);
    assert.deepEqual(errors.filter((e) => e.critical), [], JSON.stringify(errors));
    const app = JSON.parse(data);
    assert.equal(app.name, "Vestora");
    assert.equal(app.display, "fullscreen");
    assert.equal(app.orientation, "portrait");
    const icons = Object.fromEntries(app.icons.map((i) => [`${i.sizes} ${i.purpose}`, i.src]));
    for (const wanted of ["192x192 any", "512x512 any", "512x512 maskable"]) {
      assert.ok(icons[wanted], `no ${wanted} icon`);
      const size = await page.evaluate(async (src) => {
        const picture = await createImageBitmap(await (await fetch(src)).blob());
        return [picture.width, picture.height];
      }, icons[wanted]);
      assert.deepEqual(size, wanted.split(" ")[0].split("x").map(Number), wanted);
    }
    await page.close();
  });

  // A phone without WebGL gets the game's own software renderer; the page then puts only what
  // each frame changed onto its canvas. What the player sees is what the desktop draws.
  test("without WebGL the page draws what the desktop program draws", async () => {
    const script = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "vestora-script-")), "still.script");
    // (the eyebrows' tab: its middle at 105, 772 of 540 x 960)
    fs.writeFileSync(script, "wait 2\ntap-at 210 1544\nwait 2.5\nshot final.png\n");
    const desktop = await desktopRun(script, ["--scene", "Coordi"]);
    assert.equal(desktop.status, 0, desktop.stderr);
    const {page, log} = await openPage(chrome.browser, server.url, {
      test: {args: ["--scene", "Coordi", "--verbose"], lazy: true},
      before: (p) => p.evaluateOnNewDocument(() => {
        const plain = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : plain.call(this, kind, ...rest);
        };
      }),
    });
    assert.ok(await sceneShown(page, "Coordi"), "the dressing room did not come\n" + log.join("\n"));
    // Another category: frames that repaint a part of the screen.
    await new Promise((r) => setTimeout(r, 1000));
    await page.touchscreen.tap(105, 772);
    await new Promise((r) => setTimeout(r, 2500));
    const screen = await page.screenshot();
    await page.close();
    assert.ok(log.some((l) => /with the software renderer/.test(l)), log.join("\n"));
    const d = comparePng(desktop.shots["final.png"], screen, 6);
    if (d.differing > d.pixels * 0.001) {
      fs.mkdirSync(path.join(repo, "build/web/shots"), {recursive: true});
      fs.writeFileSync(path.join(repo, "build/web/shots/no-webgl.png"), screen);
    }
    assert.ok(d.differing <= d.pixels * 0.001, d.sizes || `${d.differing} pixels differ by more than 6/255 (worst ${d.worst})`);
  });

  // A player's pictures are decoded by the browser on the page's workers: they must be the
  // pixels the game's own decoder gives (straight alpha; the browser keeps its pictures
  // premultiplied, so a colour under a nearly clear pixel may move, never what is drawn).
  test("the browser's decoders give the game's pixels", async () => {
    const files = ["share/vestora/sprites/character/body/BodyHead.png", "share/vestora/sprites/bg/Bg11.png",
                   "share/vestora/sprites/bg/image/Bg_Picture_117_1.png"];
    const {page} = await openPage(chrome.browser, server.url);
    for (const file of files) {
      const got = await page.evaluate((url) => fetch(url).then((r) => r.arrayBuffer()).then((bytes) => new Promise((resolve) => {
        const w = new Worker("decoder.js");
        w.onmessage = (e) => {
          w.terminate();
          const b = new Uint8Array(e.data.pixels || []);
          let text = "";
          for (let i = 0; i < b.length; i += 0x8000) text += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
          resolve({w: e.data.w, h: e.data.h, opaque: e.data.opaque, error: e.data.error, pixels: btoa(text)});
        };
        w.postMessage({id: 1, bytes}, [bytes]);
      })), "files/" + file);
      assert.equal(got.error, undefined, file);
      const want = PNG.sync.read(fs.readFileSync(path.join(site, "files", file)));
      assert.deepEqual([got.w, got.h], [want.width, want.height], file);
      const bgra = Buffer.from(got.pixels, "base64");
      let worst = 0, opaque = true;
      for (let i = 0; i < want.data.length; i += 4) {
        const a = want.data[i + 3];
        if (a !== 255) opaque = false;
        assert.equal(bgra[i + 3], a, `${file}: alpha of pixel ${i / 4}`);
        for (const [c, g] of [[0, 2], [1, 1], [2, 0]]) worst = Math.max(worst, Math.abs(want.data[i + c] - bgra[i + g]) * a / 255);
      }
      assert.ok(worst <= 1, `${file}: drawn colours differ by up to ${worst.toFixed(2)}`);
      assert.equal(got.opaque, opaque, file);
    }
    await page.close();
  });
});

describe("a browser that cannot run or keep the game", () => {
  const cases = [
    ["no WebAssembly", "wasm", (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; })],
    ["WebAssembly without its exceptions", "wasm", (page) => page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; })],
    ["storage refused", "storage", (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", {get() { throw new DOMException("refused", "SecurityError"); }});
    })],
  ];
  for (const [name, kind, setUp] of cases) {
    test(name, async () => {
      const {page} = await openPage(chrome.browser, server.url, {before: setUp});
      await page.waitForFunction(() => window.vestoraNotice, {timeout: 20000});
      assert.equal(await page.evaluate(() => window.vestoraNotice), kind);
      const text = await page.evaluate(() => document.getElementById("notice").innerText);
      assert.ok(text.length > 20, text);
      await page.close();
    });
  }
});
