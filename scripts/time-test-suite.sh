#!/bin/sh
# time-test-suite.sh [COMMIT]: the small-machine check. Clones this repository at COMMIT
# (default HEAD) into a fresh folder, runs `taskset -c 0,1 ./test.sh` there with an empty
# compiler cache (as on a new machine: the build is included), and prints
#   figure test_suite_2core_s <seconds> s
#   figure test_suite_2core_failures <count> tests
# The goal is at most 1,200 s with no failure. The clone is removed afterwards unless
# KEEP_CLONE=1; the whole output is kept in the log named at the end.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
work=$(mktemp -d "${TMPDIR:-/tmp}/boltbrawl-suite.XXXXXX")
log="$work.log"
[ "${KEEP_CLONE:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
git clone -q "$here" "$work/clone"
git -C "$work/clone" checkout -q "$commit"
mkdir -p "$work/ccache"
start=$(date +%s)
status=0
(cd "$work/clone" && CCACHE_DIR="$work/ccache" taskset -c 0,1 ./test.sh) >"$log" 2>&1 || status=$?
seconds=$(( $(date +%s) - start ))
failures=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
[ -n "$failures" ] || failures=unknown
echo "figure test_suite_2core_s $seconds s"
echo "figure test_suite_2core_failures $failures tests"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); the run's output: $log"
[ "$status" -eq 0 ]
