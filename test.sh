#!/bin/sh
# Installs what is missing, builds the debug tree and runs every test through CTest.
# ./test.sh --asan runs the same tests in the AddressSanitizer + UBSan build.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# As many tests at once as this machine has cores for us (taskset and cgroups included).
ctest --preset "$preset" -j "$(nproc)"
