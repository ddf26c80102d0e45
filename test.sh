#!/bin/sh
# Installs what is missing, builds the debug tree and runs every test through CTest.
# ./test.sh --asan runs the same tests in the AddressSanitizer + UBSan build.
# ./test.sh --web builds the browser version and plays it in headless Chromium with real touch
# events (tests/web/, docs/web.md); opt-in, not part of the default run.
set -eu
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  ./scripts/build-web.sh
  # Debian's Python: the test reads its screenshots with python3-pil.
  /usr/bin/python3 tests/web/page_smoke.py --site build-web/site --out build-web/shots
  # The page's runner is compared with the native one.
  cmake --build --preset debug -j "$(nproc)" --target boltbrawl >/dev/null
  /usr/bin/python3 tests/web/page_runner.py --site build-web/site --game build/boltbrawl --out build-web/shots
  /usr/bin/python3 tests/web/page_promotion.py --site build-web/site --resources build/Resources --out build-web/shots
  exec /usr/bin/python3 tests/web/touch_play.py --site build-web/site --out build-web/shots
fi
./scripts/install-deps.sh
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# As many tests at once as this machine has cores for us (taskset and cgroups included).
ctest --preset "$preset" -j "$(nproc)"
