#!/usr/bin/env bash
# The app module's other files, well formed: the manifest and resources through xmllint, the
# Gradle files (Groovy) through the Groovy compiler, which parses them without running them.
#
#   check-files.sh SCRATCH_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
module="$(cd "$here/.." && pwd)"
scratch="$1"
rm -rf "$scratch"
mkdir -p "$scratch"
mapfile -t xml < <(find "$module/app/src" -name '*.xml' | sort)
xmllint --noout "${xml[@]}"
# The manifest names the activity the module defines.
activity=$(xmllint --xpath 'string(//activity/@*[local-name()="name"])' \
             "$module/app/src/main/AndroidManifest.xml")
test -f "$module/app/src/main/java/org/fingerpaint/app/${activity#.}.java" ||
  { echo "the manifest's activity $activity is not in the module" >&2; exit 1; }
n=0
for gradle in "$module/settings.gradle" "$module/build.gradle" "$module/app/build.gradle"; do
  n=$((n + 1))
  # groovyc takes .groovy files and names classes after them.
  cp "$gradle" "$scratch/gradle_file_$n.groovy"
  groovyc -d "$scratch/classes" "$scratch/gradle_file_$n.groovy" ||
    { echo "not well formed: $gradle" >&2; exit 1; }
done
echo "${#xml[@]} XML files and $n Gradle files well formed"
