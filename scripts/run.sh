#!/usr/bin/env bash
# Builds the game in release mode and starts it; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target fingerpaint
exec ./build/release/src/fingerpaint "$@"
