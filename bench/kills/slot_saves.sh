#!/usr/bin/env bash
# What a crash during a slot save leaves (a measurement for the notes, not a test):
#
#   bench/kills/slot_saves.sh [N]        after a desktop build (build/release); N defaults to 300
#
# Slot 0 holds look A and its picture; the working look is B. The program saves B into slot 0 and
# is killed (SIGKILL) at a random moment of it; then the slot screen is visited once (it draws a
# slot whose save was stopped half way again) and slot 0's picture must be the picture of the
# look its keys now hold, A or B, drawn as the slot screen draws it.
set -euo pipefail
cd "$(dirname "$0")/../.."
N=${1:-300}
V=${VESTORA_PROGRAM:-build/release/game/vestora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TZ=UTC
thumb=thumbnails/Thumbnail_Slot_0.jpg

printf '#! --scene Slots --now 2025-03-14T09:30:00\nframes 2\ntap Canvas/SafeArea/Body/Grid/Slot0\ntap Canvas/SafeArea/Actions/Save\nexpect active Canvas/PopupSave\n' > "$work/save.script"
printf '#! --scene Slots --now 2025-03-14T09:30:00\nframes 2\n' > "$work/visit.script"

set_keys() {  # DIR KEY KIND VALUE ...
  local dir=$1
  shift
  while [ $# -gt 0 ]; do
    "$V" prefs --data-dir "$dir" set "$1" "$2" "$3" > /dev/null
    shift 3
  done
}
visit() { "$V" --headless --script "$work/visit.script" --data-dir "$1" > /dev/null 2>&1; }
save() { "$V" --headless --script "$work/save.script" --data-dir "$1" > /dev/null 2>&1; }

# The two pictures as a whole save draws them: look A saved into slot 0, then look B.
set_keys "$work/a" CharSlot0 int 1 Temp_Hair text 102_1 Temp_Top text 101_1
save "$work/a"
cp -a "$work/a" "$work/b"
set_keys "$work/b" Temp_Hair text 105_2 Temp_Top text 105_2
cp -a "$work/b" "$work/start"  # slot 0 holds A; the working look is B
save "$work/b"
cmp -s "$work/a/$thumb" "$work/b/$thumb" && { echo "slot_saves: the two looks draw the same picture" >&2; exit 1; }

stopped=0 wrong=0 as_a=0 as_b=0
for ((i = 1; i <= N; i++)); do
  d="$work/run"
  rm -rf "$d"
  cp -a "$work/start" "$d"
  delay=$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", 0.05 + rand() * 0.45 }')
  if ! timeout --foreground -s KILL "$delay" "$V" --headless --script "$work/save.script" --data-dir "$d" > /dev/null 2>&1; then
    stopped=$((stopped + 1))
  fi
  visit "$d"
  hair=$("$V" prefs --data-dir "$d" get 0_Hair)
  if [ "$hair" = '"102_1"' ] || [ "$hair" = 102_1 ]; then want="$work/a/$thumb"; as_a=$((as_a + 1)); else want="$work/b/$thumb"; as_b=$((as_b + 1)); fi
  if ! cmp -s "$d/$thumb" "$want"; then
    wrong=$((wrong + 1))
    echo "run $i (killed after ${delay} s): slot 0 holds $hair but shows another picture" >&2
  fi
done
echo "slot saves: $N runs, $stopped killed before they ended; slot 0 held look A $as_a times and look B $as_b times;" \
     "$wrong showed a picture that is not its look's"
