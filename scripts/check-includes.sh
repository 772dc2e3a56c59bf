#!/usr/bin/env bash
# Fails when a source file includes against the declared module direction (src/CMakeLists.txt):
#   engine <- paint <- painting;  engine <- sound;  engine <- host;  engine <- widgets;
#   frame -> sound, host;  painting -> paint, sound, frame, host;  game -> everything.
# Only the desktop backend (src/engine/backends/sdl) includes SDL, and only the game includes a
# platform backend's headers (sdl, jni) from outside src/engine/backends.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A allowed=(
  [engine]="engine"
  [paint]="engine paint"
  [sound]="engine sound"
  [host]="engine host"
  [widgets]="engine widgets"
  [frame]="engine frame sound host"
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
  if [[ "$relative" != engine/backends/sdl/* ]] &&
     grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$file" >/dev/null; then
    echo "$relative: only src/engine/backends/sdl includes SDL"
    status=1
  fi
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)

if [[ $status -ne 0 ]]; then
  echo "includes against the module graph (see src/CMakeLists.txt)" >&2
fi
exit $status
