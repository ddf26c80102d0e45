#!/bin/sh
# Builds the Release tree and runs every benchmark; ends with the "figure" lines of all of them.
# Exits non-zero when a benchmark, the runner figure or a soak fails.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
figures=$(mktemp)
status=$(mktemp)
trap 'rm -f "$figures" "$status"' EXIT
failed=0
for b in build-release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  { "$b"; echo $? > "$status"; } | tee -a "$figures"
  [ "$(cat "$status")" = 0 ] || { echo "bench.sh: $(basename "$b") failed" >&2; failed=1; }
done

# CPU seconds (user + system) of every process this shell started and waited for. `times`
# writes to a file: in a pipe it would run in a fresh subshell, which has no children.
children_cpu_seconds() {
  times > "$status"
  awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$status"
}
echo "== runner (tests/scripts/battle.txt, as its test plays it)"
runner_cpu=$(
  tests/scripts/run_script.sh "$PWD/build-release/boltbrawl" "$PWD/tests/scripts/battle.txt" \
    "$PWD/build-release/runner/battle" >/dev/null 2>"build-release/runner_battle.err" ||
    { cat build-release/runner_battle.err >&2; exit 1; }
  children_cpu_seconds
)
echo "figure runner_battle_cpu_s $runner_cpu s" | tee -a "$figures"

# The browser build in headless Chromium on loopback (docs/web.md): download, first frame, battle.
echo "== web (bench/web/web_figures.py)"
if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then
  if ./scripts/build-web.sh >build-release/web_build.log 2>&1; then
    { /usr/bin/python3 bench/web/web_figures.py --site build-web/site --boltbrawl "$PWD/build-release/boltbrawl" \
        --out "$PWD/build-release/web"; echo $? > "$status"; } | tee -a "$figures"
    [ "$(cat "$status")" = 0 ] || { echo "bench.sh: the web figures failed" >&2; failed=1; }
  else
    echo "bench.sh: the web build failed (build-release/web_build.log)" >&2
    failed=1
  fi
else
  echo "web: skipped (no emscripten or Chromium here; scripts/install-deps.sh installs them)"
fi

# Soak: one simulated hour of each mini-game under autoplay (60 s, then BENCH_SOAK_SECONDS
# more, then on to the next restarts), the three side by side, every frame drawn as in a window.
soak_seconds=${BENCH_SOAK_SECONDS:-3540}
echo "== soak ($soak_seconds s after the first minute, each game)"
pids=""
for game in battle gallery plane; do
  bench/soak/run_soak.sh "$PWD/build-release/boltbrawl" "$game" "$soak_seconds" "$PWD/build-release/soak/$game" \
    --draw-every-frame > "build-release/soak_$game.txt" &
  pids="$pids $!"
done
# A line every 30 s, so that a long soak is not taken for a hung one.
started=$(date +%s)
tick() {
  while sleep 30; do echo "soak: $(( $(date +%s) - started )) s, playing"; done
}
tick &
ticker=$!
for pid in $pids; do wait "$pid" || failed=1; done
kill "$ticker" 2>/dev/null || true
for game in battle gallery plane; do tee -a "$figures" < "build-release/soak_$game.txt"; done
echo "== figures"
# The benchmark console colours its lines; the figures are read without the escapes.
sed 's/\x1b\[[0-9;]*m//g' "$figures" | grep '^figure ' || true
[ "$failed" = 0 ] || { echo "bench.sh: a benchmark or a soak failed (see above)" >&2; exit 1; }
