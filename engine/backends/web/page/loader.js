// Starts the game on this page: checks what the browser offers, lists the content, mounts the
// saved progress, then runs the program, one frame per animation frame.
//
// Content (manifest.json, written by scripts/web-build): the scenes, catalogue and the Latin
// and Thai fonts are fetched before the program starts; every picture, sound and CJK font gets
// a stand-in of its name (a picture's stand-in carries its size) and is fetched the first time
// the game asks for it (Module.vestoraContent.ready, asked by engine/backends/web/WebContent).
//
// A test's scripted run is handed over by the test harness as window.vestoraTest, set through
// the DevTools protocol before this page's scripts run. Nothing from the page's address is ever
// run: a link could otherwise rewrite a player's progress.
(function () {
  "use strict";
  var DATA = "/data";            // the saved progress, kept in IndexedDB
  var CONTENT = "/share/vestora";  // the game's content, as the desktop program has it
  var test = window.vestoraTest || null;
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");

  // What the page itself says, in the player's language (the game speaks for itself once it runs).
  var TEXTS = {
    en: {wasm: ["This browser cannot run Vestora", "It does not run WebAssembly. Open the game in a current browser (Chrome, Firefox, Safari, Edge)."],
         storage: ["Progress cannot be kept", "This browser refuses the game its storage (a private window does that). Open the game in a normal window to keep your progress."],
         failed: ["Vestora could not start", "A part of the game could not be loaded. Check the connection and try again."],
         closed: ["Vestora is closed", "See you soon!"], again: "Play again", retry: "Try again", loading: "Loading…"},
    ko: {wasm: ["이 브라우저에서는 Vestora를 실행할 수 없습니다", "WebAssembly를 지원하지 않습니다. 최신 브라우저(Chrome, Firefox, Safari, Edge)에서 열어 주세요."],
         storage: ["진행 상황을 저장할 수 없습니다", "이 브라우저가 게임의 저장 공간을 허용하지 않습니다(시크릿 창). 진행 상황을 저장하려면 일반 창에서 열어 주세요."],
         failed: ["Vestora를 시작할 수 없습니다", "게임의 일부를 불러오지 못했습니다. 연결을 확인하고 다시 시도해 주세요."],
         closed: ["Vestora가 종료되었습니다", "곧 다시 만나요!"], again: "다시 하기", retry: "다시 시도", loading: "불러오는 중…"},
    ja: {wasm: ["このブラウザではVestoraを実行できません", "WebAssemblyに対応していません。最新のブラウザ(Chrome、Firefox、Safari、Edge)で開いてください。"],
         storage: ["進行状況を保存できません", "このブラウザはゲームの保存領域を許可していません(プライベートウィンドウ)。進行状況を保存するには通常のウィンドウで開いてください。"],
         failed: ["Vestoraを開始できませんでした", "ゲームの一部を読み込めませんでした。接続を確認して、もう一度お試しください。"],
         closed: ["Vestoraを終了しました", "またね!"], again: "もう一度遊ぶ", retry: "再試行", loading: "読み込み中…"},
    zh: {wasm: ["此浏览器无法运行 Vestora", "它不支持 WebAssembly。请在最新的浏览器(Chrome、Firefox、Safari、Edge)中打开游戏。"],
         storage: ["无法保存进度", "此浏览器拒绝为游戏提供存储空间(无痕窗口会这样)。请在普通窗口中打开游戏以保存进度。"],
         failed: ["Vestora 无法启动", "游戏的一部分未能加载。请检查网络连接后重试。"],
         closed: ["Vestora 已关闭", "下次见!"], again: "再玩一次", retry: "重试", loading: "加载中…"},
    "zh-TW": {wasm: ["此瀏覽器無法執行 Vestora", "它不支援 WebAssembly。請在最新的瀏覽器(Chrome、Firefox、Safari、Edge)中開啟遊戲。"],
         storage: ["無法儲存進度", "此瀏覽器拒絕提供遊戲儲存空間(無痕視窗會這樣)。請在一般視窗中開啟遊戲以儲存進度。"],
         failed: ["Vestora 無法啟動", "遊戲的一部分無法載入。請檢查網路連線後再試一次。"],
         closed: ["Vestora 已關閉", "下次見!"], again: "再玩一次", retry: "重試", loading: "載入中…"},
    de: {wasm: ["Dieser Browser kann Vestora nicht ausführen", "Er unterstützt kein WebAssembly. Öffne das Spiel in einem aktuellen Browser (Chrome, Firefox, Safari, Edge)."],
         storage: ["Der Spielstand kann nicht gespeichert werden", "Dieser Browser verweigert dem Spiel seinen Speicher (so macht es ein privates Fenster). Öffne das Spiel in einem normalen Fenster, um deinen Fortschritt zu behalten."],
         failed: ["Vestora konnte nicht starten", "Ein Teil des Spiels konnte nicht geladen werden. Prüfe die Verbindung und versuche es noch einmal."],
         closed: ["Vestora ist beendet", "Bis bald!"], again: "Nochmal spielen", retry: "Erneut versuchen", loading: "Wird geladen …"},
    fr: {wasm: ["Ce navigateur ne peut pas lancer Vestora", "Il ne prend pas en charge WebAssembly. Ouvre le jeu dans un navigateur récent (Chrome, Firefox, Safari, Edge)."],
         storage: ["La progression ne peut pas être enregistrée", "Ce navigateur refuse au jeu son espace de stockage (c'est le cas d'une fenêtre privée). Ouvre le jeu dans une fenêtre normale pour garder ta progression."],
         failed: ["Vestora n'a pas pu démarrer", "Une partie du jeu n'a pas pu être chargée. Vérifie la connexion et réessaie."],
         closed: ["Vestora est fermé", "À bientôt !"], again: "Rejouer", retry: "Réessayer", loading: "Chargement…"},
    es: {wasm: ["Este navegador no puede ejecutar Vestora", "No admite WebAssembly. Abre el juego en un navegador actual (Chrome, Firefox, Safari, Edge)."],
         storage: ["No se puede guardar el progreso", "Este navegador le niega al juego su almacenamiento (una ventana privada lo hace). Abre el juego en una ventana normal para conservar tu progreso."],
         failed: ["Vestora no pudo iniciarse", "No se pudo cargar una parte del juego. Comprueba la conexión y vuelve a intentarlo."],
         closed: ["Vestora se ha cerrado", "¡Hasta pronto!"], again: "Jugar otra vez", retry: "Reintentar", loading: "Cargando…"},
    it: {wasm: ["Questo browser non può avviare Vestora", "Non supporta WebAssembly. Apri il gioco in un browser aggiornato (Chrome, Firefox, Safari, Edge)."],
         storage: ["Impossibile salvare i progressi", "Questo browser nega al gioco il suo spazio di archiviazione (succede in una finestra privata). Apri il gioco in una finestra normale per conservare i progressi."],
         failed: ["Impossibile avviare Vestora", "Non è stato possibile caricare una parte del gioco. Controlla la connessione e riprova."],
         closed: ["Vestora è chiuso", "A presto!"], again: "Gioca ancora", retry: "Riprova", loading: "Caricamento…"},
    ru: {wasm: ["Этот браузер не может запустить Vestora", "Он не поддерживает WebAssembly. Откройте игру в современном браузере (Chrome, Firefox, Safari, Edge)."],
         storage: ["Прогресс не удастся сохранить", "Этот браузер не даёт игре хранилище (так делает приватное окно). Откройте игру в обычном окне, чтобы сохранить прогресс."],
         failed: ["Не удалось запустить Vestora", "Не удалось загрузить часть игры. Проверьте подключение и попробуйте ещё раз."],
         closed: ["Vestora закрыта", "До встречи!"], again: "Играть снова", retry: "Повторить", loading: "Загрузка…"},
    vi: {wasm: ["Trình duyệt này không chạy được Vestora", "Trình duyệt không hỗ trợ WebAssembly. Hãy mở trò chơi bằng trình duyệt mới (Chrome, Firefox, Safari, Edge)."],
         storage: ["Không thể lưu tiến trình", "Trình duyệt này không cho trò chơi dùng bộ nhớ (cửa sổ ẩn danh làm vậy). Hãy mở trò chơi trong cửa sổ thường để giữ tiến trình."],
         failed: ["Không thể khởi động Vestora", "Không tải được một phần của trò chơi. Hãy kiểm tra kết nối rồi thử lại."],
         closed: ["Vestora đã đóng", "Hẹn gặp lại!"], again: "Chơi lại", retry: "Thử lại", loading: "Đang tải…"},
    th: {wasm: ["เบราว์เซอร์นี้เปิด Vestora ไม่ได้", "เบราว์เซอร์ไม่รองรับ WebAssembly โปรดเปิดเกมในเบราว์เซอร์รุ่นใหม่ (Chrome, Firefox, Safari, Edge)"],
         storage: ["ไม่สามารถบันทึกความคืบหน้าได้", "เบราว์เซอร์นี้ไม่ให้พื้นที่จัดเก็บแก่เกม (หน้าต่างส่วนตัวเป็นแบบนั้น) โปรดเปิดเกมในหน้าต่างปกติเพื่อเก็บความคืบหน้า"],
         failed: ["เริ่ม Vestora ไม่ได้", "โหลดบางส่วนของเกมไม่ได้ โปรดตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง"],
         closed: ["ปิด Vestora แล้ว", "แล้วพบกันใหม่!"], again: "เล่นอีกครั้ง", retry: "ลองอีกครั้ง", loading: "กำลังโหลด…"}
  };
  function texts() {
    var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
    for (var i = 0; i < langs.length; i++) {
      var l = String(langs[i]);
      if (/^zh-(tw|hk|mo|hant)/i.test(l)) return TEXTS["zh-TW"];
      var base = l.split("-")[0].toLowerCase();
      if (TEXTS[base]) return TEXTS[base];
    }
    return TEXTS.en;
  }
  var T = texts();
  loading.textContent = T.loading;

  function notice(kind, button, onButton) {
    var n = document.getElementById("notice");
    document.getElementById("notice-title").textContent = T[kind][0];
    document.getElementById("notice-text").textContent = T[kind][1];
    var b = document.getElementById("notice-button");
    b.hidden = !button;
    if (button) {
      b.textContent = button;
      b.onclick = onButton;
    }
    n.className = "shown";
    loading.style.opacity = 0;
    window.vestoraNotice = kind;  // for the tests
  }
  function reload() { location.reload(); }

  // The program throws C++ exceptions as WebAssembly's own: a browser from before them (Safari
  // before 15.2, Chrome before 95) cannot compile it. The smallest module with a `try` tells.
  function wasmWithExceptions() {
    try {
      return WebAssembly.validate(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                                  0x0a, 7, 1, 5, 0, 6, 0x40, 0x0b, 0x0b]));
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function" || !wasmWithExceptions()) {
    notice("wasm");
    return;
  }

  // IndexedDB that opens, and local storage that takes a write: a private window may refuse either.
  function storageWorks() {
    return new Promise(function (resolve) {
      try {
        localStorage.setItem("vestora-probe", "1");
        localStorage.removeItem("vestora-probe");
      } catch (e) {
        resolve(false);
        return;
      }
      var req;
      try {
        req = indexedDB.open("vestora-probe");
      } catch (e) {
        resolve(false);
        return;
      }
      req.onsuccess = function () { req.result.close(); resolve(true); };
      req.onerror = function () { resolve(false); };
      req.onblocked = function () { resolve(true); };
    });
  }

  // Fetches with a few retries; at most `limit` at a time, in the order they were asked for.
  function Fetcher(limit) {
    var queue = [], active = 0;
    function pump() {
      while (active < limit && queue.length) {
        var job = queue.shift();
        active++;
        (function (job) {
          var tries = 0;
          (function attempt() {
            fetch(job.url).then(function (r) {
              if (!r.ok) throw new Error("HTTP " + r.status);
              return r.arrayBuffer();
            }).then(function (buf) {
              active--;
              job.resolve(new Uint8Array(buf));
              pump();
            }, function (err) {
              if (++tries < 4) { setTimeout(attempt, 250 * tries * tries); return; }
              active--;
              job.reject(err);
              pump();
            });
          })();
        })(job);
      }
    }
    // Asked for inside a game frame: the fetches start in a task of their own right after it
    // (starting one costs a millisecond or more on a slow phone, and a screen asks for dozens).
    var scheduled = false;
    this.get = function (url) {
      return new Promise(function (resolve, reject) {
        queue.push({url: url, resolve: resolve, reject: reject});
        if (scheduled) return;
        scheduled = true;
        setTimeout(function () { scheduled = false; pump(); }, 0);
      });
    };
  }

  function pngStandIn(w, h) {
    var b = new Uint8Array(24);
    b.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
    new DataView(b.buffer).setUint32(16, w);
    new DataView(b.buffer).setUint32(20, h);
    return b;
  }

  function dirOf(p) { return p.substring(0, p.lastIndexOf("/")) || "/"; }

  Promise.all([
    fetch("manifest.json", {cache: "no-cache"}).then(function (r) {
      if (!r.ok) throw new Error("manifest: HTTP " + r.status);
      return r.json();
    }),
    storageWorks()
  ]).then(function (got) {
    if (!got[1]) {
      notice("storage");
      return;
    }
    start(got[0]);
  }, function (err) {
    console.error("vestora: " + err);
    notice("failed", T.retry, reload);
  });

  function start(manifest) {
    var fetcher = new Fetcher(8);
    var everything = !!test && !test.lazy;  // a scripted run has every file before it starts, as headless
    var eager = [], lazy = {};
    manifest.files.forEach(function (f) {
      // [path, bytes, "e" (before the start) or "l" (when asked for), width, height]
      var entry = {path: "/" + f[0], url: "files/" + f[0], bytes: f[1], w: f[3] || 0, h: f[4] || 0, state: 0};
      if (f[2] === "e" || everything) eager.push(entry);
      else lazy[entry.path] = entry;
    });
    // The big ones first (the fonts, the Thai dictionary): they take the longest to arrive, and
    // the small files fit in beside them.
    eager.sort(function (a, b) { return b.bytes - a.bytes; });
    var eagerBytes = eager.reduce(function (n, e) { return n + e.bytes; }, 0), gotBytes = 0;
    var eagerFiles = Promise.all(eager.map(function (e) {
      return fetcher.get(e.url).then(function (bytes) {
        gotBytes += e.bytes;
        loading.textContent = T.loading + " " + Math.floor(100 * gotBytes / Math.max(1, eagerBytes)) + "%";
        e.data = bytes;
        return e;
      });
    }));

    var content = {
      arrivals: 0,
      ready: function (path) {
        var f = lazy[path];
        if (!f || f.state >= 2) return 1;
        if (f.state === 0) {
          f.state = 1;
          fetcher.get(f.url).then(function (bytes) {
            (Module.FS || window.FS).writeFile(f.path, bytes);
            // A picture's bytes are kept for the decoders, which are asked for it next (only
            // where there are decoders: else they would stay for nothing).
            if (/\.(png|jpe?g)$/.test(f.path) && pictures.usable()) f.fresh = bytes;
            f.state = 2;
            content.arrivals++;
          }, function (err) {
            console.warn("vestora: " + f.url + " could not be fetched: " + err);
            f.state = 3;  // read as it is: the game reports the picture it cannot show
            content.arrivals++;
          });
        }
        return 0;
      }
    };

    // Pictures the game hands over to be decoded by the browser on two workers (decoder.js)
    // while its frames go on. A ticket is 0 when they cannot take one (no workers or no
    // OffscreenCanvas here, a file not in the page's files): the game decodes it itself, as it
    // does a picture the workers failed on (its own decoder then says what is wrong).
    var pictures = {
      next: 1, jobs: {}, workers: null, broken: !!(test && test.noWorkers), decoded: 0,
      usable: function () {
        return !this.broken && typeof Worker === "function" && typeof OffscreenCanvas === "function" &&
               typeof createImageBitmap === "function";
      },
      start: function (path) {
        if (!this.usable()) return 0;
        var bytes, f = lazy[path];
        if (f && f.fresh) {
          bytes = f.fresh;  // as fetched: no second read
          f.fresh = null;
        } else {
          try { bytes = (Module.FS || window.FS).readFile(path); } catch (e) { return 0; }
        }
        if (!this.workers) {
          var self = this;
          this.workers = [0, 1].map(function () {
            var w = new Worker("decoder.js");
            w.busy = 0;
            w.onmessage = function (e) {
              w.busy--;
              var job = self.jobs[e.data.id];
              if (!job) return;  // no longer wanted
              job.busy = false;
              job.error = e.data.error;
              if (!job.error && e.data.pixels.byteLength !== e.data.w * e.data.h * 4) job.error = "short picture";
              if (job.error) console.warn("vestora: the browser could not decode " + job.path + ": " + job.error);
              else { job.w = e.data.w; job.h = e.data.h; job.opaque = e.data.opaque; job.pixels = e.data.pixels; self.decoded++; }
            };
            // A worker that cannot start (no file, no module support): every picture it had
            // fails over to the game's own decoder, and none is handed over again.
            w.onerror = function (e) {
              e.preventDefault();
              self.broken = true;
              Object.keys(self.jobs).forEach(function (id) {
                var job = self.jobs[id];
                if (job.busy && job.worker === w) { job.busy = false; job.error = "no worker"; }
              });
            };
            return w;
          });
        }
        var worker = this.workers[0].busy <= this.workers[1].busy ? this.workers[0] : this.workers[1];
        var id = this.next++;
        this.jobs[id] = {busy: true, path: path, worker: worker};
        worker.busy++;
        worker.postMessage({id: id, bytes: bytes.buffer}, [bytes.buffer]);
        return id;
      },
      state: function (id) { return this.jobs[id] || null; },
      end: function (id) { delete this.jobs[id]; }
    };

    // A photo, the doll's picture or a backup for the player: a phone's share sheet (it can put a
    // picture in the gallery) where there is one, else, or when it fails, a download.
    function deliver(blob, name) {
      var download = function () {
        var url = URL.createObjectURL(blob);
        var a = document.createElement("a");
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      };
      var file = /^image\//.test(blob.type) && typeof File === "function" ? new File([blob], name, {type: blob.type}) : null;
      var touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
      if (file && touch && navigator.canShare && navigator.canShare({files: [file]})) {
        navigator.share({files: [file]}).catch(function (e) { if (!e || e.name !== "AbortError") download(); });
        return;
      }
      download();
    }

    var args = ["--content-dir", CONTENT, "--data-dir", DATA];
    if (test) args = args.concat(test.args || []);

    var Module = window.Module = {
      canvas: canvas,
      arguments: args,
      vestoraContent: content,
      vestoraPictures: pictures,
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); },
      locateFile: function (p) { return p; },
      preRun: [function () {
        var FS = Module.FS || window.FS;
        FS.mkdir(DATA);
        FS.mount(window.IDBFS, {}, DATA);
        Module.addRunDependency("vestora-store");
        FS.syncfs(true, function (err) {
          if (err) console.warn("vestora: the saved progress could not be read: " + err);
          Module.removeRunDependency("vestora-store");
        });
        // Thousands of stand-ins: each folder is made and looked up once, and each file is made
        // in its folder's node (the file system's path walk for every one took half a second on
        // a slow phone).
        var folders = {};
        function folder(dir) {
          if (!folders[dir]) {
            FS.mkdirTree(dir);
            folders[dir] = FS.lookupPath(dir).node;
          }
          return folders[dir];
        }
        Object.keys(lazy).forEach(function (p) {
          var f = lazy[p], dir = dirOf(p), bytes = /\.png$/.test(p) && f.w ? pngStandIn(f.w, f.h) : new Uint8Array(0);
          var parent = folder(dir), node = null;
          try {
            node = parent.node_ops.mknod(parent, p.substring(p.lastIndexOf("/") + 1), 0x81a4 /* a file, rw-r--r-- */, 0);
          } catch (e) {}
          if (node && "usedBytes" in node) {
            node.contents = bytes;
            node.usedBytes = bytes.length;
          } else {
            FS.writeFile(p, bytes);
          }
        });
        Module.addRunDependency("vestora-content");
        eagerFiles.then(function (files) {
          files.forEach(function (e) {
            FS.mkdirTree(dirOf(e.path));
            FS.writeFile(e.path, e.data);
            e.data = null;
          });
          if (test && test.script != null) {
            FS.mkdirTree("/test/shots");
            FS.writeFile("/test/run.script", test.script);
          }
          Module.removeRunDependency("vestora-content");
        }, function (err) {
          console.error("vestora: " + err);
          notice("failed", T.retry, reload);
        });
      }],
      // A test's stand-ins for what the player does outside the game: downloads are kept for
      // the test to read, the file picker answers with the test's file, a restart is counted.
      vestoraDeliver: test ? function (blob, name) {
        blob.text().then(function (text) { (window.vestoraDelivered = window.vestoraDelivered || []).push({name: name, text: text}); });
      } : deliver,
      vestoraPick: test && "pick" in test ? function (answer) { answer(test.pick); } : undefined,
      vestoraRestart: test ? function () { window.vestoraRestarts = (window.vestoraRestarts || 0) + 1; } : undefined,
      vestoraFirstFrame: function () {
        window.vestoraFirstFrameAt = performance.now();
        loading.style.opacity = 0;
        setTimeout(function () { loading.remove(); }, 400);
        sendInsets();
      },
      vestoraGameOver: function (status) {
        window.vestoraExit = status;
        if (test) return;
        // The exit popup's confirm: leave to the page before the game, or say it is closed.
        if (history.length > 2 && document.referrer) history.go(-2);
        else notice("closed", T.again, reload);
      }
    };

    // The browser's back button or gesture is the phone's back key: an entry of our own in the
    // history takes it, put back at the player's next touch (browsers skip entries a page adds
    // without one).
    var guarded = false;
    function guard() {
      if (guarded || test) return;
      history.pushState({vestora: 1}, "");
      guarded = true;
    }
    window.addEventListener("pointerdown", guard, true);
    window.addEventListener("keydown", guard, true);
    window.addEventListener("popstate", function () {
      guarded = false;
      if (Module._vestora_back) Module._vestora_back();
    });

    // A hidden page is an app in the background: the game is told, and its sound stops.
    function visibility() {
      var hidden = document.visibilityState === "hidden";
      if (Module._vestora_visible) Module._vestora_visible(hidden ? 0 : 1);
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx) (hidden ? ctx.suspend() : ctx.resume()).catch(function () {});
    }
    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("pagehide", function () { if (Module._vestora_visible) Module._vestora_visible(0); });

    // The notch and the gesture bar, as the page's safe-area insets, in the canvas' pixels.
    function sendInsets() {
      if (!Module._vestora_insets) return;
      var r = document.getElementById("safe").getBoundingClientRect(), k = window.devicePixelRatio || 1;
      Module._vestora_insets(Math.round(r.top * k), Math.round((innerWidth - r.right) * k),
                             Math.round((innerHeight - r.bottom) * k), Math.round(r.left * k));
    }
    window.addEventListener("resize", sendInsets);

    var script = document.createElement("script");
    script.src = "vestora.js";
    script.onerror = function () { notice("failed", T.retry, reload); };
    document.body.appendChild(script);
  }
})();
