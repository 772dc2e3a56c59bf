#!/usr/bin/env bash
# Builds the browser version and plays it in Debian's headless Chromium: the page loads, two and
# five fingers paint at once, a touch that starts on a button does not paint, settings survive a
# reload; a picture is kept over a reload, opens again and exports as a PNG; every button of every
# screen answers, and the buttons fit and are big enough on phones and tablets either way up; it
# installs as an app and starts offline; a turn keeps the picture.
# Then it measures the first frame over a slow phone network. Screenshots of the tour are left in
# build/web/screenshots. Installs what it needs (emscripten, chromium, Node.js and npm) when it is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
missing=()
for p in emscripten chromium node-acorn; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# A Node.js from elsewhere brings its own npm; Debian's are taken only when there is none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

./scripts/build-web.sh
built=$(date +%s)

# The tests drive the system's Chromium: the npm package brings no browser of its own.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
rm -rf build/web/screenshots
(cd web && node --test --test-concurrency=1 tests/)
tested=$(date +%s)
(cd web && node bench/first_frame.mjs)
echo "web: build $((built - started)) s, browser tests $((tested - built)) s"
