#!/usr/bin/env bash
# Builds the Debian package from the release build (the program, its screenshots, manual page and
# changelog, in parallel; no test or benchmark), and checks it as a distribution would: lintian
# without errors or warnings, the desktop entry through desktop-file-validate and the AppStream
# data through appstreamcli (pedantic) without remarks, and apt able to resolve its dependencies
# here. Then unpacks it into a scratch root, checks the screenshots it carries and starts the
# unpacked program headless from another folder. Prints the package's file and size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
jobs=${JOBS:-$(nproc)}
app=org.fingerpaint.Fingerpaint

# The checkers, on a machine that lacks them.
missing=()
for tool in lintian:lintian appstreamcli:appstream desktop-file-validate:desktop-file-utils; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update >/dev/null
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target fingerpaint fp_package_files
rm -f "$build"/fingerpaint_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/fingerpaint_*.deb)

failures=0
fail() { echo "check-deb: $*" >&2; failures=$((failures + 1)); }

# lintian: nothing at all at error or warning level (information and pedantic notes aside).
lintian_out=$(lintian --fail-on none --display-level '>=warning' "$deb" 2>&1 |
              grep -v 'running with root privileges is not recommended' || true)
if [ -n "$lintian_out" ]; then
  echo "$lintian_out" >&2
  fail "lintian has remarks"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for file in usr/games/fingerpaint usr/share/fingerpaint/assets/brush_soft_round.png \
            usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
            usr/share/icons/hicolor/512x512/apps/$app.png usr/share/man/man6/fingerpaint.6.gz \
            usr/share/doc/fingerpaint/copyright usr/share/doc/fingerpaint/changelog.gz \
            usr/share/fingerpaint/screenshots/home.png \
            usr/share/fingerpaint/screenshots/painting.png; do
  test -f "$scratch/$file" || fail "missing in the package: $file"
done

# The desktop entry: no remarks at all, hints included.
desktop_out=$(desktop-file-validate "$scratch/usr/share/applications/$app.desktop" 2>&1) ||
  fail "desktop-file-validate failed"
if [ -n "$desktop_out" ]; then
  echo "$desktop_out" >&2
  fail "desktop-file-validate has remarks"
fi
# The AppStream data: valid, no warnings or infos; of the pedantic notes only the upper-case
# letters of the reverse-DNS id, which stays as it is. The screenshots' web address is not
# fetched (--no-net): they are published from this build's files.
appstream_out=$(cd "$scratch" && appstreamcli validate --pedantic --no-net --no-color \
                  "usr/share/metainfo/$app.metainfo.xml" 2>&1) || fail "appstreamcli failed"
if echo "$appstream_out" | grep -E '^[EWI]: |^P: ' | grep -v 'cid-contains-uppercase-letter'; then
  fail "appstreamcli has remarks"
fi
# The main category of the desktop entry is the AppStream data's too.
main_category=$(sed -n 's/^Categories=\([^;]*\);.*/\1/p' "$scratch/usr/share/applications/$app.desktop")
grep -q "<category>$main_category</category>" "$scratch/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the AppStream data lacks the desktop entry's main category $main_category"

# The screenshots are real frames: 1280 x 800, the painting one with a picture on it.
for shot in home painting; do
  png="$scratch/usr/share/fingerpaint/screenshots/$shot.png"
  size=$(identify -format '%wx%h' "$png" 2>/dev/null || echo none)
  [ "$size" = 1280x800 ] || fail "screenshot $shot is $size, not 1280x800"
done
# Paint covers much of the canvas: the share of strongly coloured pixels (HCL chroma) in it.
painted=$(convert "$scratch/usr/share/fingerpaint/screenshots/painting.png" -crop 900x440+180+150 \
            -colorspace HCL -channel G -separate +channel -threshold 35% -format '%[fx:mean]' info: \
            2>/dev/null || echo 0)
awk -v p="$painted" 'BEGIN { exit !(p >= 0.3) }' ||
  fail "the painting screenshot shows no picture (paint on $painted of the canvas)"

# The manual page names every option that --help names.
man_text=$(zcat "$scratch/usr/share/man/man6/fingerpaint.6.gz" | sed 's/\\-/-/g')
for option in $("$scratch/usr/games/fingerpaint" --help | grep -oE '^  --[a-z-]+' | sort -u); do
  grep -q -- "$option" <<<"$man_text" || fail "the manual page lacks $option"
done

# Would it install here? (simulation only; nothing is installed)
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null

(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$scratch/data" \
   "$scratch/usr/games/fingerpaint" --headless --frames 5 --screenshot "$scratch/shot.png" 2>/dev/null)
test -s "$scratch/shot.png" || fail "the unpacked program drew nothing"

((failures == 0)) || exit 1
echo "$deb: $(stat -c %s "$deb") bytes; depends: $(dpkg-deb -f "$deb" Depends)"
