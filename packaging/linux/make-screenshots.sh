#!/usr/bin/env bash
# Makes the store screenshots with the program itself, headless, at the reference size: the home
# screen, and the painting screen with a picture painted by a replayed mouse (effects chosen in
# the sound popup, then strokes in the rainbow, red, yellow, green and blue).
#
#   packaging/linux/make-screenshots.sh PROGRAM OUTPUT_FOLDER
#
# Writes OUTPUT_FOLDER/home.png and OUTPUT_FOLDER/painting.png. Settings go to a scratch folder,
# so the player's own are never read or changed.
set -euo pipefail
program="$1"
out="$2"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" HOME="$scratch" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Replay lines, one a frame, positions in screen pixels from the bottom-left corner.
idle() { for ((i = 0; i < $1; ++i)); do echo '{"op":"frame"}'; done; }
pointer() {  # down held up x y
  printf '{"op":"frame","pointer":{"down":%s,"held":%s,"up":%s,"x":%d,"y":%d}}\n' "$@"
}
click() {  # x y (from the top-left, as on the screen), then the buttons' input pause
  local y=$((800 - $2))
  pointer false false false "$1" "$y"
  pointer true true false "$1" "$y"
  pointer false false true "$1" "$y"
  idle 90
}
wave() {  # x1 x2 y amplitude waves (from the top-left): one stroke along a sine
  local x1=$1 x2=$2 y=$3 amplitude=$4 waves=$5 steps=48 k x yy
  for ((k = 0; k <= steps; ++k)); do
    x=$((x1 + (x2 - x1) * k / steps))
    yy=$(awk -v y="$y" -v a="$amplitude" -v w="$waves" -v k="$k" -v n="$steps" \
         'BEGIN { printf "%d", 800 - (y + a * sin(6.283185 * w * k / n)) }')
    if ((k == 0)); then
      pointer true true false "$x" "$yy"
    else
      pointer false true false "$x" "$yy"
    fi
  done
  pointer false false true "$x" "$yy"
  idle 4
}

{
  idle 120
  click 860 400          # effects, in the sound popup that opens first
  wave 280 1090 230 50 2  # the rainbow, chosen at the start (right of the tool tray)
  wave 280 1090 290 50 2
  click 176 734          # red
  wave 290 1080 380 40 3
  click 407 734          # yellow
  wave 300 1070 440 30 2
  click 523 734          # green
  wave 310 1060 500 40 3
  click 640 734          # blue
  wave 320 1050 560 30 2
  idle 10
} >"$scratch/painting.jsonl"

"$program" --headless --fixed-dt 0.016 --frames 240 --screenshot "$out/home.png" >/dev/null
"$program" --headless --fixed-dt 0.016 --scene PaintingScene --replay "$scratch/painting.jsonl" \
  --screenshot "$out/painting.png" >/dev/null
