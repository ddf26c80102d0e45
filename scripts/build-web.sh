#!/bin/sh
# build-web.sh: the browser build in build-web/site/ (docs/web.md). Installs what is missing
# (install-deps.sh), builds the web libraries once per machine (build-web-deps.sh, cached),
# the native asset tree (build/Resources) and then the WebAssembly program and its page.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The machine is shared: at most four compilers at once (emscripten's own library builds too).
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
echo "web build: the asset tree (build/Resources)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs" --target assets >/dev/null
echo "web build: the program (build-web/)"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web build: build-web/site/ ($(du -sk build-web/site | cut -f1) KB)"
