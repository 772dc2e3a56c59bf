#!/usr/bin/env bash
# Builds the Debian package from the release build, checks that apt can resolve its
# dependencies on this system, unpacks it into a scratch root and starts the unpacked program
# headless from another folder. Prints the package's file and size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
jobs=${JOBS:-$(nproc)}

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target fingerpaint
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/fingerpaint_*.deb | head -n 1)

# Would it install here? (simulation only; nothing is installed)
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for file in usr/bin/fingerpaint usr/share/fingerpaint/assets/brush_soft_round.png \
            usr/share/applications/org.fingerpaint.Fingerpaint.desktop \
            usr/share/metainfo/org.fingerpaint.Fingerpaint.metainfo.xml \
            usr/share/icons/hicolor/512x512/apps/org.fingerpaint.Fingerpaint.png; do
  test -f "$scratch/$file" || { echo "missing in the package: $file" >&2; exit 1; }
done
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   "$scratch/usr/bin/fingerpaint" --headless --frames 5 --screenshot "$scratch/shot.png" 2>/dev/null)
test -s "$scratch/shot.png"
echo "$deb: $(stat -c %s "$deb") bytes; depends: $(dpkg-deb -f "$deb" Depends)"
