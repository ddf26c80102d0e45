#!/bin/sh
# web-emscripten-config.sh OUT: writes emscripten's configuration for the web build to OUT.
# Debian's packaged one has a frozen cache that holds no system libraries; this one lets
# emscripten build them into the cache folder that scripts/build-web-deps.sh uses. emscripten
# keys its cache to the configuration's bytes, so these lines are the same as that script's:
# any difference would make each clear the cache the other filled.
set -eu
out=$1
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/boltbrawl
emcc_version=$(EM_CONFIG=/usr/share/emscripten/.emscripten emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
mkdir -p "$(dirname "$out")"
sed 's/^FROZEN_CACHE = True.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$out.new"
printf "\nCACHE = '%s'\n" "$cache_root/emscripten-cache-emcc$emcc_version" >> "$out.new"
mv "$out.new" "$out"
