#!/bin/sh
# Installs every Debian 12 package the build, the game, the asset pipeline and the tests need.
# Uses sudo when not run as root; does nothing when everything is already installed.
# The browser build and its tests are part of ./test.sh: emscripten, tclsh (SQLite's one-file
# source is made with it, scripts/build-web-deps.sh) and Chromium. (--web, once the switch for
# those, is still accepted and changes nothing.)
set -eu
PACKAGES="build-essential cmake pkg-config ccache git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libjpeg62-turbo-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libpugixml-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev ca-certificates rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  librsvg2-bin sox libsox-fmt-mp3 lame fonts-dejavu-core fonts-comfortaa python3-pil
  xvfb xauth python3
  clang libclang-rt-14-dev
  emscripten tcl chromium"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: missing:$missing; run this script as root (sudo is not installed)" >&2
    exit 1
  fi
  SUDO=sudo
fi
# Another apt (an unattended upgrade, a second checkout's script) holds the lock: wait for it
# rather than fail. apt's own progress goes to a log; the terminal gets one line.
log="${TMPDIR:-/tmp}/boltbrawl-install-deps.log"
echo "installing:$missing (apt's output: $log)"
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }
if ! { apt_get update && apt_get install -y --no-install-recommends $missing; } >"$log" 2>&1; then
  echo "install-deps.sh: apt-get failed; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
