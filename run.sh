#!/bin/sh
# Installs what is missing, builds the game and runs it in a window (the mouse is the finger).
# Extra arguments go to the game, e.g. ./run.sh --size 1920x1080
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target boltbrawl
exec ./build/boltbrawl "$@"
