#!/usr/bin/env bash
# The Android program's own start, run on the build machine (fingerpaint-android-check, the same
# sources as libmain.so): the assets come out of a stand-in for the APK into SDL's preference
# path, the settings land there too, an unchanged APK is not copied again, an updated one is,
# and a list that names a path outside the folder is refused.
#
#   android_app_test.sh PROGRAM APK_FOLDER
set -euo pipefail
program=$(realpath "$1")
apk="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$apk" "$scratch/apk"
export XDG_DATA_HOME="$scratch/data" HOME="$scratch" FP_APK_ROOT="$scratch/apk/"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
pref="$scratch/data/org.fingerpaint/Fingerpaint"
failures=0
check() {  # description, then a command that must succeed
  local what="$1"
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
run() { (cd "$scratch" && "$program" --headless --fixed-dt 0.016 --frames "$1" \
           --screenshot "$scratch/shot.png" 2>"$scratch/log"); }

run 240
check "first start: home is drawn" test -s "$scratch/shot.png"
check "the assets are copied into the preference path" \
  cmp -s "$apk/scenes/HomeScene.json" "$pref/assets/scenes/HomeScene.json"
check "the asset list is kept beside them" cmp -s "$apk/assets.list" "$pref/assets/assets.list"
check "the settings are in the preference path" test -s "$pref/fingerpaint/settings.json"
check "without a VM the log says the host is missing" grep -q "without its host" "$scratch/log"

touch "$pref/assets/left-by-this-copy"
run 5
check "an unchanged APK is not copied again" test -e "$pref/assets/left-by-this-copy"

# An update: a changed file, and so a changed list.
echo '<p>new</p>' >"$scratch/apk/privacy.html"
sed -i "s/^[0-9a-f]* privacy.html\$/$(md5sum <"$scratch/apk/privacy.html" | cut -d' ' -f1) privacy.html/" \
  "$scratch/apk/assets.list"
run 5
check "an updated APK's assets replace the old copy" \
  cmp -s "$scratch/apk/privacy.html" "$pref/assets/privacy.html"
check "nothing of the old copy is left" test ! -e "$pref/assets/left-by-this-copy"
check "no scratch copy is left" test ! -e "$pref/assets.new"

echo "0 ../outside.txt" >>"$scratch/apk/assets.list"
echo outside >"$scratch/outside.txt"
check "a list naming a path outside the folder stops the start" bash -c "! (cd '$scratch' && \
  '$program' --headless --frames 5 2>'$scratch/log')"
check "with a clear message" grep -q "not a file inside its folder" "$scratch/log"
check "and the copy before it stays whole" \
  cmp -s "$scratch/apk/privacy.html" "$pref/assets/privacy.html"

exit $((failures > 0))
