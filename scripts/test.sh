#!/usr/bin/env bash
# Builds everything and runs every test twice: in the release build (which also builds the
# benchmarks) and under AddressSanitizer + UndefinedBehaviorSanitizer. Then runs the paint tests
# once more on the kernels' portable paths, checks the Debian package, and builds the browser
# version and plays it in headless Chromium.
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

# Phones and browsers run the paint kernels' portable paths: the same paint tests prove them.
echo "== portable paint kernels =="
cmake --preset portable >/dev/null
cmake --build --preset portable -j "$jobs" --target test_paint
./build/portable/tests/test_paint --gtest_brief=1

echo "== package =="
JOBS=$jobs ./scripts/check-deb.sh

echo "== web =="
./scripts/test-web.sh
