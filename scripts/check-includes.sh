#!/usr/bin/env bash
# Fails when a source file includes against the declared module direction (src/CMakeLists.txt):
#   engine <- paint <- painting;  engine <- sound;  engine <- host;  engine <- widgets;
#   frame -> sound, host, widgets;  painting -> paint, sound, frame, host;  game -> everything.
# Only the SDL backends (src/engine/backends/sdl, and the Android start in backends/jni/android)
# include SDL, besides SDL_main.h in the program's main.cpp (its main is SDL_main on Android);
# and only the game includes a
# platform backend's headers (sdl, jni) from outside src/engine/backends. The paint kernels
# ("paint/kernels/...") are included only by src/paint, tests/paint (and the literal oracles in
# tests/literal/paint), bench and tests/fuzz.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A allowed=(
  [engine]="engine"
  [paint]="engine paint"
  [sound]="engine sound"
  [host]="engine host"
  [widgets]="engine widgets"
  [frame]="engine frame sound host widgets"
  [painting]="engine painting paint sound frame host"
  [game]="engine paint painting sound frame host widgets game"
)

status=0
while IFS= read -r -d '' file; do
  relative="${file#"$src"/}"
  module="${relative%%/*}"
  [[ -n "${allowed[$module]+set}" ]] || continue
  while IFS=: read -r line include; do
    target="${include%%/*}"
    if [[ " ${allowed[$module]} " != *" $target "* ]]; then
      echo "$relative:$line: $module may not include \"$include\" (it may use: ${allowed[$module]})"
      status=1
    fi
    if [[ "$include" =~ ^engine/backends/(sdl|jni)/ && "$module" != game &&
          "$relative" != engine/backends/* ]]; then
      echo "$relative:$line: only the game and the backends include a platform backend (\"$include\")"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/' | grep -E '^[0-9]+:[a-z_]+/' || true)
  sdl_includes='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL'
  [[ "$relative" == game/main.cpp ]] && sdl_includes="$sdl_includes"'([^_]|_[^m]|_m[^a])'
  if [[ "$relative" != engine/backends/sdl/* && "$relative" != engine/backends/jni/android/* ]] &&
     grep -nE "$sdl_includes" "$file" >/dev/null; then
    echo "$relative: only src/engine/backends/sdl and backends/jni/android include SDL"
    status=1
  fi
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)

# The paint kernels are the paint engine's own: only the paint library, its tests (and the
# literal oracles they are compared with), the benchmarks and the fuzzers include them.
root="$(cd "$src/.." && pwd)"
while IFS= read -r -d '' file; do
  relative="${file#"$root"/}"
  case "$relative" in
    src/paint/* | tests/paint/* | tests/literal/paint/* | bench/* | tests/fuzz/*) continue ;;
  esac
  while IFS= read -r hit; do
    echo "$relative:${hit%%:*}: only the paint library, its tests, bench and tests/fuzz include the paint kernels"
    status=1
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"paint/kernels/' "$file" || true)
done < <(find "$root/src" "$root/tests" "$root/bench" "$root/tools" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 2>/dev/null)

if [[ $status -ne 0 ]]; then
  echo "includes against the module graph (see src/CMakeLists.txt)" >&2
fi
exit $status
