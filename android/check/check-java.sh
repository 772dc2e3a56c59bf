#!/usr/bin/env bash
# The app module's Java, compiled on a machine without the Android SDK: against the stand-ins in
# stubs/ (with the bridge's player class, as the app builds it), warnings as errors; then its
# logic run on the desktop VM (AppModuleCheck).
#
#   check-java.sh JAVAC JAVA OUTPUT_FOLDER
set -euo pipefail
javac="$1"
java="$2"
out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
rm -rf "$out"
mkdir -p "$out"
mapfile -t sources < <(find "$here/stubs" "$repo/android/app/src/main/java" "$here/java" \
                         -name '*.java' | sort)
"$javac" --release 11 -Xlint:all -Werror -d "$out" "${sources[@]}" \
  "$repo/src/engine/backends/jni/java/org/fingerpaint/FingerpaintPlayer.java"
"$java" -cp "$out" org.fingerpaint.app.AppModuleCheck
