#!/usr/bin/env bash
# The real program's figures, as a player's machine shows them (not counters inside a benchmark):
#   start-up   the first frame's time after start, headless and (with a display) in a window
#   memory     the process's peak resident size (VmHWM) entering the dressing room with every
#              item and colour owned, headless and in a window
# Usage: bench/real/program.sh [BUILD_DIR]   (default build/release; a window needs DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
game="$build/game/vestora"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every item and colour of the catalogue owned: a backup to import.
python3 - "$work/owned.json" <<'PY'
import json, glob, sys
keys = {}
for f in glob.glob("content/catalogue/*.json"):
    d = json.load(open(f))
    if "items" not in d:
        continue  # layers.json: the layer order, not a list
    cat, cut = d["category"], d["prefix"]
    def index(rec):
        return rec.get("index") or rec["Image"][cut:]
    for item in d["items"]:
        keys[f"unlockedItemInfo_{cat}-{index(item)}"] = {"int": 0}
        for c in item.get("color", []):
            keys[f"unlockedItemColorInfo_{cat}-{index(c)}"] = {"int": 0}
json.dump({"format": "vestora-prefs", "version": 1, "keys": keys}, open(sys.argv[1], "w"))
PY
"$game" --data-dir "$work/data" prefs import "$work/owned.json" > /dev/null
printf 'frames 30\n' > "$work/room.script"

echo "headless (exec to exit, the dressing room entered):"
for i in 1 2 3; do
  /usr/bin/time -f "  peak RSS %M KiB, %e s in all" "$game" --headless --verbose --scene Coordi --script "$work/room.script" \
    --data-dir "$work/data" 2> "$work/log" > /dev/null || true
  printf '  %s;%s\n' "$(grep -o 'first frame drawn [0-9.]* ms' "$work/log" | head -1)" "$(tail -1 "$work/log")"
done

if [ -n "${DISPLAY:-}" ]; then
  echo "in a window (the dressing room shown, then closed):"
  for i in 1 2 3; do
    "$game" --verbose --scene Coordi --data-dir "$work/data" 2> "$work/wlog" > /dev/null &
    pid=$!
    for _ in $(seq 100); do grep -q "first frame drawn" "$work/wlog" 2> /dev/null && break; sleep 0.05; done
    sleep 1  # the room's pictures decoded and shown
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo "?")
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    printf '  %s; peak RSS %s KiB\n' "$(grep -o 'first frame drawn [0-9.]* ms' "$work/wlog" | head -1)" "$peak"
  done
fi
