#!/usr/bin/env bash
# Screenshots of the main screens at phone and tablet sizes, each beside its mockup, for looking
# at the app against the look guide: build/screens/WxH/NAME.png (+ NAME.json, what the screen
# holds) and NAME.mockup.png where the guide draws that screen.
set -euo pipefail
build=${1:-build}
app="$build/bin/pixelart"
out="$build/screens"
mockups=${MOCKUPS:-../shared/design/mockups}
sizes=${SIZES:-"1080x1920 1080x2340 1536x2048"}
[ -x "$app" ] || { echo "screens: $app is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in $sizes; do
  w=${size%x*} h=${size#*x}
  dir="$out/$size"
  mkdir -p "$dir"
  # Script coordinates are 1080 x 1920 stretched over the screen; the layout scales with the
  # width, so a place T canvas units below the top (or B above the bottom) is tapped at:
  top() { awk -v p="$1" -v w="$w" -v h="$h" 'BEGIN { printf "%.0f", p * w * 1920 / (1080 * h) }'; }
  bottom() { awk -v p="$1" -v w="$w" -v h="$h" 'BEGIN { printf "%.0f", 1920 - p * w * 1920 / (1080 * h) }'; }

  # A returning user: start-up screens answered, tutorial closed, one picture finished.
  base="$work/base-$size"
  rm -rf "$base" && mkdir -p "$base"
  {
    echo "ready"
    echo "key back"
    echo "open 0 3"
    echo "wait 0.5"
    echo "tap 675 $(bottom 312)"   # tornado: half the cells
    echo "wait 2"
    echo "tap 675 $(bottom 312)"   # and the rest
    echo "wait 2"
    echo "tap 675 $(bottom 312)"
    echo "wait 5"
    echo "key back"
    echo "wait 1"
    echo "key back"
    echo "wait 1"
    echo "quit"
  } > "$work/base.txt"
  "$app" --headless --size "$size" --data-dir "$base" --script "$work/base.txt" > "$work/base.log" 2>&1 ||
    { cat "$work/base.log" >&2; exit 1; }

  shot() {  # NAME, then the script lines that lead to the screen
    local name=$1; shift
    local data="$work/data-$size-$name"
    rm -rf "$data" && cp -r "$base" "$data" && rm -f "$data/pixelart.lock"
    { printf '%s\n' "$@"; echo "screenshot $dir/$name.png"; echo "state $dir/$name.json"; echo "quit"; } > "$work/$name.txt"
    if ! "$app" --headless --size "$size" --data-dir "$data" --script "$work/$name.txt" > "$work/$name.log" 2>&1; then
      echo "screens: $size $name failed:" >&2; tail -5 "$work/$name.log" >&2; return 1
    fi
    local mock
    mock=$(ls "$mockups"/*_"$name".png 2>/dev/null | head -1 || true)
    [ -n "$mock" ] && cp "$mock" "$dir/$name.mockup.png"
    echo "$dir/$name.png"
  }

  shot loader "frames 200"
  shot gallery "ready" "wait 1"
  shot category "ready" "wait 0.5" "tap 500 $(top 202)" "wait 1"
  shot board_zoomed_out "open 0 0" "wait 1"
  shot board_zoomed_in "open 0 0" "wait 0.5" "pinch 540 $(top 800) 4" "wait 1"
  shot finished "open 0 3" "wait 3.5"
  shot finished_actions "open 0 3" "wait 3.5" "tap 540 $(bottom 360)" "wait 1.5"
  shot finished_saved "open 0 3" "wait 3.5" "tap 540 $(bottom 360)" "wait 1.5" "tap 386 $(bottom 232)" "wait 0.6"
  shot customize "open 0 3" "wait 3.5" "tap 540 $(bottom 360)" "wait 1.5" "tap 78 $(bottom 232)" "wait 1"
  shot my_works "ready" "wait 0.5" "tap 675 $(bottom 84)" "wait 1"
  shot my_works_dialog "ready" "wait 0.5" "tap 675 $(bottom 84)" "wait 1" "tap 200 $(top 420)" "wait 1"
  shot settings_dialog "ready" "wait 0.5" "tap 1008 $(top 75)" "wait 1"
done
