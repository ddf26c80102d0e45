#!/bin/sh
# Installs what is missing, builds the debug tree and runs every test through CTest, then builds
# the browser version and plays it in headless Chromium with real touch events (tests/web/,
# docs/web.md). ./test.sh --asan runs the CTest tests in the AddressSanitizer + UBSan build;
# ./test.sh --web only the browser's tests.
set -eu
cd "$(dirname "$0")"
web_tests() {
  ./scripts/build-web.sh
  # Debian's Python: the tests read their screenshots with python3-pil.
  /usr/bin/python3 tests/web/page_smoke.py --site build-web/site --out build-web/shots
  /usr/bin/python3 tests/web/page_rules.py --site build-web/site --out build-web/shots
  # The page's runner is compared with the native one.
  cmake --build --preset debug -j "$(nproc)" --target boltbrawl >/dev/null
  /usr/bin/python3 tests/web/page_runner.py --site build-web/site --game build/boltbrawl --out build-web/shots
  /usr/bin/python3 tests/web/page_promotion.py --site build-web/site --resources build/Resources --out build-web/shots
  /usr/bin/python3 tests/web/touch_play.py --site build-web/site --out build-web/shots
}
if [ "${1:-}" = "--web" ]; then
  web_tests
  exit 0
fi
./scripts/install-deps.sh
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# As many tests at once as this machine has cores for us (taskset and cgroups included).
ctest --preset "$preset" -j "$(nproc)"
[ "$preset" = asan ] || web_tests
