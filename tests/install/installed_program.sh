#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed program headless from
# another working folder, then again after the prefix has moved: the program finds its content
# beside itself, never where it was built.
#   installed_program.sh BUILD_DIR SOURCE_DIR SCRIPT
set -euo pipefail
build=$1 source=$2 script=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

p=$tmp/prefix
cmake --install "$build" --prefix "$p" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
[ -x "$p/bin/vestora" ] || fail "no bin/vestora"
for f in share/vestora/scenes/Splash.json share/vestora/prefabs/AdOverlay.json share/vestora/catalogue/hair.json \
         share/vestora/config/services.json share/vestora/anims/Eye.json share/vestora/sounds/clickAC.wav \
         share/vestora/sounds/MainBGM_0.ogg share/icons/hicolor/256x256/apps/vestora.png \
         share/icons/hicolor/48x48/apps/vestora.png share/icons/hicolor/scalable/apps/vestora.svg \
         share/applications/vestora.desktop; do
  [ -s "$p/$f" ] || fail "missing $f"
done
[ -d "$p/share/vestora/sprites/character" ] || fail "no pictures in share/vestora/sprites"
# Build-time sources and stamps stay behind.
for f in share/vestora/art share/vestora/ui share/vestora/desktop share/vestora/sprites/.artgen.stamp; do
  [ ! -e "$p/$f" ] || fail "$f should not be installed"
done
entry=$p/share/applications/vestora.desktop
grep -qx 'Categories=Game;' "$entry" || fail "the desktop entry is not in the Game category"
grep -qx "Exec=$p/bin/vestora" "$entry" || fail "the desktop entry does not start the installed program: $(grep Exec "$entry")"
grep -qx 'Icon=vestora' "$entry" || fail "the desktop entry names no icon"
if grep -qF "$source/content" "$p/bin/vestora"; then fail "the program has the checkout's content folder compiled in"; fi

# Played from elsewhere, with the player's folders in the temporary home.
mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/home" "$@"; }
run "$p/bin/vestora" --headless --script "$script" --shots shots > "$tmp/play.log" 2>&1 ||
  { cat "$tmp/play.log"; fail "the installed program did not play the script"; }
[ -s shots/home.png ] || fail "no shot of the home screen"
[ -s "$tmp/home/.local/share/vestora/prefs.sqlite" ] || fail "the progress is not in ~/.local/share/vestora"

# The prefix moves; the program still finds everything.
mv "$p" "$tmp/moved"
run "$tmp/moved/bin/vestora" --headless --scene Home --data-dir data --shots moved > "$tmp/moved.log" 2>&1 ||
  { cat "$tmp/moved.log"; fail "the moved program did not start"; }
[ -s moved/final.png ] || fail "no shot from the moved program"
run "$tmp/moved/bin/vestora" prefs get Language --data-dir data > /dev/null || fail "prefs does not read the moved program's data"
echo "install test: installed, played from $(pwd), moved and played again"
