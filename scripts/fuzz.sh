#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer for a number of minutes:
#   scripts/fuzz.sh TARGET [MINUTES]     TARGET: a folder of tests/fuzz/corpus (script_line, ...)
# Builds the fuzz preset (clang 14 with libFuzzer, ASan and UBSan) first. The fuzzer starts from
# the committed corpus (tests/fuzz/corpus/TARGET) and keeps what it learns in build/fuzz/work.
# A finding is written to build/fuzz/work/TARGET/findings/: fix it, then commit that input into
# the corpus folder so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET [MINUTES]" >&2
  exit 2
fi
target=$1
minutes=${2:-10}
if [ ! -d "tests/fuzz/corpus/$target" ]; then
  echo "no fuzz target '$target'; there are: $(ls tests/fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" -j "${FP_JOBS:-6}"

work="build/fuzz/work/$target"
mkdir -p "$work/corpus" "$work/findings"
# The script target may read relative texture paths: run it inside its own folder.
cd "$work"
exec "../../tests/fuzz/fuzz_$target" \
  -max_total_time=$((minutes * 60)) -rss_limit_mb=4096 -timeout=30 -max_len=65536 \
  -close_fd_mask=1 -print_final_stats=1 -artifact_prefix=findings/ \
  corpus "../../../../tests/fuzz/corpus/$target"
