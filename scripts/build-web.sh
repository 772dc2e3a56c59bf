#!/usr/bin/env bash
# Builds the browser version of the game into build/web/site (index.html, .js, .wasm, .data).
#   ./scripts/build-web.sh           build
#   ./scripts/build-web.sh --serve   build, then serve it on http://127.0.0.1:8080 (Ctrl+C ends)
# Installs Debian's emscripten when it is missing; the SDL libraries are built once from Debian's
# sources by scripts/web-deps.sh and kept in ~/.cache/fingerpaint.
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

if ! command -v emcc >/dev/null || ! command -v cmake >/dev/null || ! command -v python3 >/dev/null \
   || [[ ! -f /usr/include/nlohmann/json.hpp ]] \
   || [[ ! -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]]; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
    emscripten cmake make python3 nlohmann-json3-dev fonts-dejavu-core ca-certificates
fi

# Emscripten's JavaScript tools use Debian's node modules (acorn); a Node.js from elsewhere does
# not look for them there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix=$(./scripts/web-deps.sh)

# The JSON library is header-only: the build takes a copy, so that no host header folder is
# searched by the cross compiler.
third_party="$PWD/build/web-third-party"
mkdir -p "$third_party/include" "$third_party/share/cmake"
rm -rf "$third_party/include/nlohmann" "$third_party/share/cmake/nlohmann_json"
cp -r /usr/include/nlohmann "$third_party/include/"
cp -r /usr/share/cmake/nlohmann_json "$third_party/share/cmake/"

emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DFP_BUILD_TESTS=OFF \
  -DFP_BUILD_BENCH=OFF "-DCMAKE_PREFIX_PATH=$prefix;$third_party" \
  "-DCMAKE_FIND_ROOT_PATH=$prefix;$third_party" >/dev/null
cmake --build build/web -j "${WEB_JOBS:-$(nproc)}" --target fingerpaint

site=build/web/site
mkdir -p "$site"
for file in fingerpaint.js fingerpaint.wasm fingerpaint.data; do
  cp "build/web/src/$file" "$site/$file"
done
cp web/index.html "$site/index.html"
echo "web build: $site ($(du -sh "$site" | cut -f1))"

if [[ $serve -eq 1 ]]; then
  echo "playing at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
