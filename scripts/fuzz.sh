#!/usr/bin/env bash
# Runs fuzz targets with libFuzzer, side by side, for a number of minutes:
#   scripts/fuzz.sh TARGET... [MINUTES]     TARGET: a folder of tests/fuzz/corpus (script_line, ...)
# Installs clang 14 and its libFuzzer when they are missing, configures the fuzz preset once (clang
# 14 with libFuzzer, ASan and UBSan) and builds the targets in one go, under a lock, so that runs
# started from other shells at the same time wait for the build instead of breaking it. Each
# fuzzer then starts from the committed corpus (tests/fuzz/corpus/TARGET), keeps what it learns
# in build/fuzz/work/TARGET and writes its log to build/fuzz/work/TARGET/fuzz.log. A finding is
# written to build/fuzz/work/TARGET/findings/: fix it, then commit that input into the corpus
# folder so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh TARGET... [MINUTES]   (targets: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
}
[ $# -ge 1 ] || usage
minutes=10
targets=("$@")
if [[ "${targets[-1]}" =~ ^[0-9]+$ ]]; then
  minutes=${targets[-1]}
  unset 'targets[-1]'
fi
[ ${#targets[@]} -ge 1 ] || usage
for target in "${targets[@]}"; do
  if [ ! -d "tests/fuzz/corpus/$target" ]; then
    echo "no fuzz target '$target'" >&2
    usage
  fi
done

# The fuzzing toolchain is this script's own need, not CI's.
if ! command -v clang++-14 >/dev/null ||
   ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
fi

mkdir -p build
(
  flock 9
  if [ ! -f build/fuzz/CMakeCache.txt ]; then
    cmake --preset fuzz >/dev/null
  fi
  cmake --build --preset fuzz -j "${FP_JOBS:-6}" --target "${targets[@]/#/fuzz_}"
) 9>build/.fuzz-build.lock

pids=()
for target in "${targets[@]}"; do
  work="build/fuzz/work/$target"
  mkdir -p "$work/corpus" "$work/findings"
  # The script target may read relative texture paths: each runs inside its own folder.
  (
    cd "$work"
    exec "../../tests/fuzz/fuzz_$target" \
      -max_total_time=$((minutes * 60)) -rss_limit_mb=4096 -timeout=30 -max_len=65536 \
      -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=findings/ \
      corpus "../../../../tests/fuzz/corpus/$target"
  ) >"$work/fuzz.log" 2>&1 &
  pids+=($!)
  echo "fuzz_$target: running for $minutes min, log in $work/fuzz.log"
done

status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_${targets[$i]}: stopped with a finding (build/fuzz/work/${targets[$i]}/findings)" >&2
    status=1
  fi
  tail -n 12 "build/fuzz/work/${targets[$i]}/fuzz.log" | grep -E "^(stat::|#[0-9]+.*DONE|Done)" || true
done
exit $status
