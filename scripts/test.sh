#!/usr/bin/env bash
# Builds everything and runs every test twice: in the release build (which also builds the
# benchmarks) and under AddressSanitizer + UndefinedBehaviorSanitizer; then checks the Debian
# package, and builds the browser version and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== package =="
JOBS=$jobs ./scripts/check-deb.sh

echo "== web =="
./scripts/test-web.sh
