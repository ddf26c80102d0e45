#!/bin/sh
# run_script.sh BOLTBRAWL SCRIPT OUTDIR: plays one runner script headless (1024x768 unless
# RUNNER_SIZE says otherwise) in a fresh data
# directory; screenshots and dumps land in OUTDIR, which the script's relative paths use.
set -eu
exe=$1 script=$2 out=$3
rm -rf "$out"
mkdir -p "$out/data"
cd "$out"
exec "$exe" --headless --script "$script" --data-dir "$out/data" --size "${RUNNER_SIZE:-1024x768}"
