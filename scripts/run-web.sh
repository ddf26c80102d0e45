#!/bin/sh
# run-web.sh [--port N]: builds the browser version (scripts/build-web.sh) and serves it on
# http://127.0.0.1:8080/ (or N) until Ctrl-C. The page needs no special headers (no threads,
# so no cross-origin isolation), so Python's own file server is enough.
set -eu
cd "$(dirname "$0")/.."
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "run-web.sh: --port wants a number" >&2; exit 2; }; port=$2; shift 2 ;;
    *) echo "run-web.sh: unknown argument '$1' (only --port N)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "run-web.sh: --port wants a number, not '$port'" >&2; exit 2 ;; esac
./scripts/build-web.sh
echo "serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
