#!/bin/sh
# Installs what is missing, builds the game and runs it in a window (the mouse is the finger).
# Extra arguments go to the game, e.g. ./run.sh --size 1920x1080
# ./run.sh --web [--port N] builds the browser version and serves it on http://127.0.0.1:8080/
# (docs/web.md).
set -eu
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  exec ./scripts/run-web.sh "$@"
fi
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target boltbrawl
exec ./build/boltbrawl "$@"
