#!/usr/bin/env bash
# Builds the browser version of the game into build/web/site: the page, the program (.js, .wasm,
# .data), the privacy page, the web app manifest with its icons, the service worker that keeps the
# game for offline play, and a brotli and a gzip copy of every file for a server to send as they are.
#   ./scripts/build-web.sh           build
#   ./scripts/build-web.sh --serve   build, then serve it on http://127.0.0.1:8080 (Ctrl+C ends)
# Installs what it needs from Debian when it is missing; the SDL libraries are built once from
# Debian's sources by scripts/web-deps.sh and kept in ~/.cache/fingerpaint.
#
# What ships is smaller than the assets folder: pictures recompressed losslessly, sounds at the rate
# a tablet's speaker plays, and the font cut down to the letters the game shows. The shrunk files
# are kept in ~/.cache/fingerpaint by the content they come from.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
port="${PORT:-8080}"
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
tools=(emcc cmake python3 node brotli zopfli zopflipng pyftsubset rsvg-convert oggenc oggdec flock)
missing=0
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || missing=1
done
if [[ $missing -eq 1 || ! -f /usr/include/nlohmann/json.hpp || ! -f $font ]]; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
    emscripten cmake make python3 nodejs nlohmann-json3-dev fonts-dejavu-core ca-certificates \
    brotli zopfli fonttools librsvg2-bin vorbis-tools util-linux
fi

# Emscripten's JavaScript tools use Debian's node modules (acorn); a Node.js from elsewhere does
# not look for them there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix=$(./scripts/web-deps.sh)
cache_root="${FINGERPAINT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fingerpaint}"
shrunk="$cache_root/web-shrunk"
mkdir -p "$shrunk"

# The JSON library is header-only: the build takes a copy, so that no host header folder is
# searched by the cross compiler.
third_party="$PWD/build/web-third-party"
mkdir -p "$third_party/include" "$third_party/share/cmake"
rm -rf "$third_party/include/nlohmann" "$third_party/share/cmake/nlohmann_json"
cp -r /usr/include/nlohmann "$third_party/include/"
cp -r /usr/share/cmake/nlohmann_json "$third_party/share/cmake/"

# shrink <kind> <source> <destination>: the kept result for this content, made once.
shrink() {
  local kind="$1" source="$2" destination="$3"
  local kept
  kept="$shrunk/$kind-$(sha256sum "$source" | cut -c1-32)"
  if [[ ! -f "$kept" ]]; then
    local tmp
    tmp=$(mktemp "$shrunk/.tmp-XXXXXX")
    case "$kind" in
      png) zopflipng -y --iterations=5 --filters=0me "$source" "$tmp" >/dev/null ;;
      # Mono at 22.05 kHz, quality 0 (about 40 kbit/s): what a tablet's speaker can play.
      ogg) oggdec --quiet -o "$tmp.wav" "$source"
           oggenc --quiet --resample 22050 --quality 0 --discard-comments \
             -o "$tmp" "$tmp.wav"
           rm -f "$tmp.wav" ;;
    esac
    # A smaller copy only: the original stays when it was smaller already.
    if [[ $(stat -c %s "$tmp") -ge $(stat -c %s "$source") ]]; then
      cp "$source" "$tmp"
    fi
    chmod 644 "$tmp"
    mv "$tmp" "$kept"
  fi
  cp "$kept" "$destination"
}
export -f shrink
export shrunk

# The assets as they ship, made in a private folder and put in place whole.
assets="$PWD/build/web/assets"
staging="$PWD/build/web/assets.new"
rm -rf "$staging"
mkdir -p "$staging"
# Left out: the drawings' sources, notes, and the desktop's window icon.
(cd assets && find . \( -path ./art -o -path '*/src' \) -prune -o -type f ! -name '*.md' \
  ! -path ./ui/icon.png -print) |
while read -r file; do
  mkdir -p "$staging/$(dirname "$file")"
  case "$file" in
    *.png) echo "png assets/$file $staging/$file" ;;
    *.ogg) echo "ogg assets/$file $staging/$file" ;;
    *) cp "assets/$file" "$staging/$file" ;;
  esac
done | xargs -P "${WEB_JOBS:-$(nproc)}" -L 1 bash -c 'shrink "$0" "$1" "$2"'
# The font: every letter of the scene files' texts and of the messages the code writes.
glyphs="$PWD/build/web/glyphs.txt"
mkdir -p build/web
python3 - "$glyphs" assets/scenes src <<'EOF'
import os, sys
letters = set(chr(c) for c in range(0x20, 0x7f))
for root in sys.argv[2:]:
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".json", ".cpp", ".hpp")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    letters.update(ch for ch in f.read() if ord(ch) >= 0xa0)
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("".join(sorted(letters)))
EOF
pyftsubset "$font" --text-file="$glyphs" --layout-features='*' --output-file="$staging/DejaVuSans.ttf"
# The first screens' files go with the program; home's and the painting screen's come in packs of
# their own after the first frame (scripts/web-packs.py).
packs="$PWD/build/web/packs"
rm -rf "$packs"
python3 scripts/web-packs.py "$staging" "$packs"
rm -rf "$assets"
mv "$staging" "$assets"
web_font="$PWD/build/web/DejaVuSans.ttf"
mv "$assets/DejaVuSans.ttf" "$web_font"

# The libraries' package folders are looked up again each time: a new cache key is a new prefix.
# Built for size and linked whole (link-time optimisation); the paint engine keeps -O3
# (src/CMakeLists.txt).
emcmake cmake -S . -B build/web -U 'SDL2*_DIR' -U 'FREETYPE_*' -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG -flto" "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG -flto" \
  -DCMAKE_EXE_LINKER_FLAGS=-flto -DFP_BUILD_TESTS=OFF -DFP_BUILD_BENCH=OFF "-DCMAKE_PREFIX_PATH=$prefix;$third_party" \
  "-DCMAKE_FIND_ROOT_PATH=$prefix;$third_party" "-DFP_WEB_ASSETS=$assets" \
  "-DFP_WEB_FONT=$web_font" >/dev/null
cmake --build build/web -j "${WEB_JOBS:-$(nproc)}" --target fingerpaint

# The site, made beside the last one and put in place whole.
site=build/web/site
next=build/web/site.new
rm -rf "$next"
mkdir -p "$next"
for file in fingerpaint.js fingerpaint.wasm fingerpaint.data; do
  cp "build/web/src/$file" "$next/$file"
done
cp "$packs"/*.data "$next/"
# The page fetches the later packs by this list, the same the game reads among its files.
python3 - "$assets/later-packs.json" web/index.html >"$next/index.html" <<'EOF'
import sys
with open(sys.argv[1], encoding="utf-8") as f:
    packs = f.read().strip()
with open(sys.argv[2], encoding="utf-8") as f:
    print(f.read().replace("@LATER_PACKS@", packs), end="")
EOF
cp web/manifest.webmanifest "$next/"
cp assets/privacy.html "$next/privacy.html"
# The icons, from the game's own icon drawing: the rounded square as it is, and for launchers that
# cut their own shape a full-bleed sky with the handprint inside the middle 80 %.
rsvg-convert --width 192 --height 192 -o "$next/icon-192.png" assets/art/src/icon.svg
rsvg-convert --width 512 --height 512 -o "$next/icon-512.png" assets/art/src/icon.svg
mkdir -p build/web/icon-art
cp assets/art/src/parts/handprint.svg build/web/icon-art/
cat >"build/web/icon-art/icon-maskable.svg" <<EOF
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="512" height="512">
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#8fd4ff"/><stop offset="1" stop-color="#e6f6ff"/>
  </linearGradient></defs>
  <rect width="512" height="512" fill="url(#sky)"/>
  <image x="77" y="77" width="358" height="358" xlink:href="handprint.svg"/>
</svg>
EOF
rsvg-convert --width 512 --height 512 -o "$next/icon-maskable-512.png" build/web/icon-art/icon-maskable.svg
# The service worker keeps exactly this build's files, under a name made from their contents.
files=$(cd "$next" && ls | sort)
version=$(cd "$next" && cat $files | sha256sum | cut -c1-16)
list=$(printf '%s\n' "./" $files | python3 -c 'import json,sys; print(json.dumps(sys.stdin.read().split()))')
python3 - "$version" "$list" web/sw.js >"$next/sw.js" <<'EOF'
import sys
with open(sys.argv[3], encoding="utf-8") as f:
    text = f.read()
print(text.replace("@VERSION@", sys.argv[1]).replace("@FILES@", sys.argv[2]), end="")
EOF
# Precompressed copies for the server (web/server.mjs; README.md says what a host must send).
# zopfli writes gzip that any browser reads, a twentieth smaller than gzip -9.
for file in "$next"/*; do
  brotli --best --keep --force "$file"
  zopfli --i5 "$file"
done
rm -rf "$site"
mv "$next" "$site"

sizes() {  # sizes <suffix> <file>...: the bytes of the files
  local suffix="$1" total=0
  shift
  for file in "$@"; do
    total=$((total + $(stat -c %s "$site/$file$suffix")))
  done
  echo "$total"
}
first=(fingerpaint.js fingerpaint.wasm fingerpaint.data)
all=("${first[@]}" $(cd "$site" && ls fingerpaint-*.data))
echo "web build: $site; js+wasm+data $(sizes '' "${all[@]}") bytes, gzip $(sizes .gz "${all[@]}")," \
  "brotli $(sizes .br "${all[@]}"); before the first frame $(sizes '' "${first[@]}")," \
  "gzip $(sizes .gz "${first[@]}"), brotli $(sizes .br "${first[@]}")"

if [[ $serve -eq 1 ]]; then
  exec node web/server.mjs "$site" "$port"
fi
