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
# Soak: one simulated hour of each mini-game under autoplay (60 s, then BENCH_SOAK_SECONDS
# more, then on to the next restart), the three side by side.
soak_seconds=${BENCH_SOAK_SECONDS:-3540}
echo "== soak ($soak_seconds s after the first minute, each game)"
for game in battle gallery plane; do
  bench/soak/run_soak.sh "$PWD/build-release/boltbrawl" "$game" "$soak_seconds" "$PWD/build-release/soak/$game" \
    > "build-release/soak_$game.txt" &
done
wait
for game in battle gallery plane; do tee -a "$figures" < "build-release/soak_$game.txt"; done
echo "== figures"
# The benchmark console colours its lines; the figures are read without the escapes.
sed 's/\x1b\[[0-9;]*m//g' "$figures" | grep '^figure ' || true
