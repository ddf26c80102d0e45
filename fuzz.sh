#!/bin/sh
# ./fuzz.sh [SECONDS]: builds the libFuzzer targets under fuzz/ with clang (address and undefined
# sanitizers, build-fuzz/) and runs each for SECONDS (default 60), seeded from the small
# committed corpora in fuzz/corpus/<target>/ (copies of real files from the tree). New inputs
# the fuzzer finds go to build-fuzz/corpus/<target>/; a crashing input is kept as
# build-fuzz/crashes/<target>-crash-* and the script fails. Prints one line per target:
#   fuzz <target> executions <N> in <S> s
# Not part of ./test.sh: it is a soak, not a test.
set -eu
cd "$(dirname "$0")"
seconds="${1:-60}"
./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
targets="layout_binary layout_source plist model_file catalogue app_config game_info sprite_sheet battle_config
  plane_config runner_script command_line picture http_answer"
set --
for t in $targets; do set -- "$@" --target "fuzz_$t"; done
cmake --build --preset fuzz -j "$(nproc)" "$@"
mkdir -p build-fuzz/crashes
failed=""
for t in $targets; do
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/fuzz_$t.log"
  if ! "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    failed="$failed $t"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "fuzz $t executions ${runs:-0} in $seconds s"
done
if [ -n "$failed" ]; then
  echo "fuzz: crashed:$failed (inputs in build-fuzz/crashes/, logs in build-fuzz/fuzz_<target>.log)" >&2
  exit 1
fi
