#!/bin/sh
# build-web-deps.sh: the libraries of the web build (SDL2, SDL2_image, FreeType, SDL2_ttf,
# SDL2_mixer, SQLite, pugixml), compiled to WebAssembly with Debian's emscripten from Debian's own
# source packages, once per machine, into a cache outside the checkout:
#   ${XDG_CACHE_HOME:-~/.cache}/boltbrawl/web-deps-<versions>-<checksum of this script>/
# Prints that folder (its prefix/ holds include/ and lib/) as the last line.
#
# emscripten's ports would download from the internet; instead the sources come through a
# private apt source list (the machine's own package sources, read as source lists) in the
# cache, so the machine's own sources are never changed. Needs the packages of
# `install-deps.sh --web`.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
SOURCES="libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer sqlite3 pugixml"
jobs=$(nproc)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/boltbrawl
emcc_version=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
[ -n "$emcc_version" ] || { echo "build-web-deps.sh: emcc not found (scripts/install-deps.sh --web)" >&2; exit 1; }
script_sum=$(sha256sum "$0" | cut -c1-12)
key="emcc$emcc_version-$script_sum"
out="$cache_root/web-deps-$key"
if [ -f "$out/done" ]; then
  echo "$out"
  exit 0
fi
work="$cache_root/work-$key"
rm -rf "$work"
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$work/build"
log="$work/build.log"
echo "web dependencies: building into $out (log: $log)" >&2

# ---- emscripten: its own configuration, with a cache it may write (the packaged one is frozen)
sed 's/^FROZEN_CACHE = True.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$work/em-config"
printf "\nCACHE = '%s'\n" "$cache_root/emscripten-cache-emcc$emcc_version" >> "$work/em-config"
export EM_CONFIG="$work/em-config"
# Another node first on PATH does not see Debian's node modules that emscripten uses.
export NODE_PATH=/usr/share/nodejs

# ---- sources: the machine's "deb" lines read as "deb-src", in a private list
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" > "$work/apt/parts/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$work/apt/parts/machine.list"
fi
apt_private() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/parts" \
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" \
    -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=900 "$@"
}
apt_private update >>"$log" 2>&1 || { echo "build-web-deps.sh: apt-get update failed (see $log)" >&2; exit 1; }
(cd "$work/src" && apt_private source --download-only $SOURCES) >>"$log" 2>&1 ||
  { echo "build-web-deps.sh: fetching the source packages failed (see $log)" >&2; exit 1; }
for t in "$work"/src/*.orig.tar.*; do
  case "$t" in *.asc) continue ;; esac
  tar -C "$work/src" -xf "$t"
done
prefix="$out/prefix"
mkdir -p "$prefix"

# ---- one CMake project with emcmake, static, installed into the prefix
cmake_build() {
  name=$1 src=$2
  shift 2
  echo "web dependencies: $name" >&2
  emcmake cmake -S "$src" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$work/build/$name" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build/$name" >>"$log" 2>&1 ||
    { echo "build-web-deps.sh: $name failed (see $log)" >&2; exit 1; }
}
src_dir() { find "$work/src" -maxdepth 1 -type d -name "$1" | head -n 1; }

cmake_build sdl2 "$(src_dir 'SDL2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Pictures through the built-in PNG/JPEG decoder: no libpng or libjpeg to port.
cmake_build sdl2_image "$(src_dir 'SDL2_image-*')" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cmake_build freetype "$(src_dir 'freetype-2*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2_ttf "$(src_dir 'SDL2_ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# Sounds: MP3 through the built-in decoder, WAV; nothing else to port.
cmake_build sdl2_mixer "$(src_dir 'SDL2_mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_VORBIS=STB

cmake_build pugixml "$(src_dir 'pugixml-1*')" -DPUGIXML_BUILD_TESTS=OFF

# SQLite: the one-file amalgamation is generated from the source tree by host tools (tclsh),
# then compiled with emcc; no threads and no extension loading in the browser.
echo "web dependencies: sqlite" >&2
sqlite_src=$(src_dir 'sqlite3-3*')
(cd "$work/build" && mkdir -p sqlite && cd sqlite && "$sqlite_src/configure" >>"$log" 2>&1 &&
  make sqlite3.c >>"$log" 2>&1 &&
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log" 2>&1 &&
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
  { echo "build-web-deps.sh: sqlite failed (see $log)" >&2; exit 1; }

ls "$work/src"/*.dsc | xargs -n1 basename > "$out/versions.txt"
cp "$0" "$out/built-by.sh"
touch "$out/done"
rm -rf "$work"
echo "$out"
