#!/bin/sh
# Builds the Release tree and runs every benchmark; ends with the "figure" lines of all of them.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for b in build-release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" | tee -a "$figures"
done
echo "== figures"
# The benchmark console colours its lines; the figures are read without the escapes.
sed 's/\x1b\[[0-9;]*m//g' "$figures" | grep '^figure ' || true
