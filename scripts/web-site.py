#!/usr/bin/env python3
"""Puts the browser page together: the page, the program, and the content as plain files.

usage: web-site.py PROGRAM_DIR CONTENT_DIR PAGE_DIR SITE_DIR

PROGRAM_DIR holds vestora.js and vestora.wasm (the web build), CONTENT_DIR the desktop build's
share/vestora (scenes, catalogue, generated pictures and sounds), PAGE_DIR the page's own files.
The fonts and the Thai dictionary are the same Debian files the desktop program reads. Files
are linked, not copied, where the file system allows it; manifest.json lists every file with
its size, whether the page fetches it before the game starts ("e") or when the game first asks
for it ("l"), and a picture's width and height (the game lays sprites out before their pixels
arrive).
"""
import hashlib
import json
import os
import shutil
import struct
import sys

FONTS = [
    # (file, fetched before the start)
    ("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", True),
    ("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", True),
    ("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", True),
    ("/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", True),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", False),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", False),
]
THAI_DICTIONARY = "/usr/share/libthai/thbrk.tri"
# Pictures and sounds the page fetches as they are asked for; the rest (scenes, the catalogue,
# the pictures' size and atlas files) is small text read at the start.
LAZY_FOLDERS = ("sprites/", "sounds/")
LAZY_TYPES = (".png", ".ogg", ".wav")
# Only what the game reads at run time goes on the page.
SKIP_FOLDERS = ("icons/",)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) == 24 and head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
        return struct.unpack(">II", head[16:24])
    return None


def place(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.exists(dst):
        st_src, st_dst = os.stat(src), os.stat(dst)
        if st_src.st_ino == st_dst.st_ino or (st_src.st_size == st_dst.st_size and st_src.st_mtime <= st_dst.st_mtime):
            return
        os.remove(dst)
    try:
        os.link(src, dst)
    except OSError:
        shutil.copy2(src, dst)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[2])
    program, content, page, site = (os.path.abspath(a) for a in sys.argv[1:])
    files = []  # (site path under files/, source, eager)
    for root, dirs, names in os.walk(content, followlinks=True):
        dirs.sort()
        for name in sorted(names):
            src = os.path.join(root, name)
            rel = os.path.relpath(src, content).replace(os.sep, "/")
            if rel.startswith(SKIP_FOLDERS):
                continue
            lazy = rel.startswith(LAZY_FOLDERS) and rel.endswith(LAZY_TYPES)
            files.append(("share/vestora/" + rel, src, not lazy))
    for font, eager in FONTS:
        if not os.path.isfile(font):
            sys.exit("web-site: %s is missing: run scripts/install-deps" % font)
        files.append((font.lstrip("/"), font, eager))
    if not os.path.isfile(THAI_DICTIONARY):
        sys.exit("web-site: %s is missing: run scripts/install-deps" % THAI_DICTIONARY)
    files.append((THAI_DICTIONARY.lstrip("/"), THAI_DICTIONARY, True))

    wanted = set()
    listed = []
    version = hashlib.sha256()
    for rel, src, eager in files:
        dst = os.path.join(site, "files", rel)
        place(src, dst)
        wanted.add(os.path.normpath(dst))
        size = os.path.getsize(src)
        entry = [rel, size, "e" if eager else "l"]
        if rel.endswith(".png"):
            wh = png_size(src)
            if wh:
                entry += list(wh)
        listed.append(entry)
        version.update(("%s %d %d\n" % (rel, size, int(os.path.getmtime(src)))).encode())
    # Files of an earlier build that the content no longer has.
    for root, _, names in os.walk(os.path.join(site, "files")):
        for name in names:
            p = os.path.normpath(os.path.join(root, name))
            if p not in wanted:
                os.remove(p)

    for name in ("vestora.js", "vestora.wasm"):
        src = os.path.join(program, name)
        if not os.path.isfile(src):
            sys.exit("web-site: %s is missing: build the web preset first" % src)
        place(src, os.path.join(site, name))
        version.update(open(src, "rb").read())
    for name in sorted(os.listdir(page)):
        place(os.path.join(page, name), os.path.join(site, name))
    # The icons: the tab's, and the home screen's (a phone may cut the maskable one to its shape).
    icons = {"icon.png": "256", "icon-192.png": "192", "icon-512.png": "512", "icon-maskable.png": "maskable"}
    for name, folder in icons.items():
        icon = os.path.join(content, "icons", folder, "vestora.png")
        if not os.path.isfile(icon):
            sys.exit("web-site: %s is missing: build the desktop program's content first" % icon)
        place(icon, os.path.join(site, name))
    # What a phone's browser reads to offer the page as an app: its name, a start in full screen
    # and upright, the skin's colours, and the icons.
    app = {
        "name": "Vestora",
        "short_name": "Vestora",
        "description": "A dress-up game: dress the doll, keep your looks, play the mini-games.",
        "start_url": ".",
        "scope": ".",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": "#F9C4D2",
        "background_color": "#FFF8EF",
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }
    with open(os.path.join(site, "app.webmanifest.tmp"), "w") as f:
        json.dump(app, f, indent=1)
    os.replace(os.path.join(site, "app.webmanifest.tmp"), os.path.join(site, "app.webmanifest"))

    manifest = {"version": version.hexdigest()[:16], "files": listed}
    tmp = os.path.join(site, "manifest.json.tmp")
    with open(tmp, "w") as f:
        json.dump(manifest, f, separators=(",", ":"))
    os.replace(tmp, os.path.join(site, "manifest.json"))
    eager = sum(e[1] for e in listed if e[2] == "e")
    total = sum(e[1] for e in listed)
    print("web-site: %s: %d files, %.1f MB before the start, %.1f MB in all" %
          (site, len(listed), eager / 1e6, total / 1e6))


if __name__ == "__main__":
    main()
