#!/usr/bin/env bash
# Plays the painting screen in the real program on a virtual screen, as a person would with a
# mouse: choose "effects", paint with the rainbow, paint in red and in blue, open the options,
# clear, and go home. A screenshot is taken after each step and the colours at chosen places are
# checked. Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh).
#
#   scripts/try-painting-xvfb.sh [path/to/fingerpaint] [output folder]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$here/build/debug/src/fingerpaint}"
out="${2:-$here/build/try-painting}"
display=":$(( 90 + RANDOM % 100 ))"
mkdir -p "$out"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

# Settings in a folder of their own, so a run never touches the player's.
XDG_DATA_HOME="$out/data" SDL_AUDIODRIVER=dummy \
  "$program" --scene PaintingScene --size 1280x800 >"$out/game.log" 2>&1 &
game=$!
sleep 3

failures=0
shot() { import -window root "$out/$1.png"; }
# The colour at screen pixel (x, y) from the top-left, as "r,g,b".
colour() {
  convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# expect SHOT X Y DESCRIPTION TEST, where TEST is an awk condition on r, g and b.
expect() {
  local rgb
  rgb="$(colour "$1" "$2" "$3")"
  if echo "$rgb" | awk -F, "{ r=\$1; g=\$2; b=\$3; exit !($5) }"; then
    echo "ok   $1 ($2, $3) $4: $rgb"
  else
    echo "FAIL $1 ($2, $3) $4: $rgb"
    failures=$((failures + 1))
  fi
}
stroke() {  # x1 y1 x2 y2: a press, a drag in 12 steps and a release
  xdotool mousemove "$1" "$2" mousedown 1
  for i in $(seq 1 12); do
    xdotool mousemove $(( $1 + ($3 - $1) * i / 12 )) $(( $2 + ($4 - $2) * i / 12 ))
    sleep 0.03
  done
  xdotool mouseup 1
}
click() { xdotool mousemove "$1" "$2" click 1; }

shot 1-settings
expect 1-settings 830 395 "the effects picture (purple speaker)" "b > 150 && r < 200"
expect 1-settings 640 150 "the canvas, dimmed behind the popup" "r < 200 && g < 200"

click 860 400            # effects
sleep 1.3
stroke 250 300 650 300   # the rainbow, selected at the start
sleep 0.3
shot 2-rainbow
expect 2-rainbow 450 300 "a rainbow stroke" "!(r > 240 && g > 240 && b > 240)"

click 176 734            # the red swatch
sleep 1.3
stroke 250 420 650 420
click 640 734            # the blue swatch
sleep 1.3
stroke 250 520 650 520
sleep 0.3
shot 3-red-blue
expect 3-red-blue 450 420 "a red stroke" "r > 180 && g < 90 && b < 90"
expect 3-red-blue 450 520 "a blue stroke" "b > 180 && r < 90"
expect 3-red-blue 176 734 "the red swatch" "r > 180 && g < 90"
stroke 176 734 176 560   # a touch that starts on the red swatch paints nothing
sleep 1.0
shot 4-from-swatch
expect 4-from-swatch 176 600 "no paint from a swatch touch" "r > 240 && g > 240 && b > 240"

click 1204 76            # options
sleep 1.0
shot 5-options
expect 5-options 640 400 "the settings button (teal)" "g > 120 && b > 120 && r < 150"
click 460 400            # clear all
sleep 1.3
shot 6-cleared
for y in 300 420 520; do
  expect 6-cleared 450 "$y" "white again" "r > 240 && g > 240 && b > 240"
done

click 76 76              # home
sleep 2
shot 7-home
if grep -q "HomeScene" "$out/game.log"; then echo "note: the log mentions HomeScene"; fi

echo "screenshots in $out; $failures check(s) failed"
exit $(( failures > 0 ))
