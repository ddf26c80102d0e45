#!/bin/sh
# run-web.sh [--port N] [--bind ADDRESS]: builds the browser version (scripts/build-web.sh) and
# serves it, compressed, on http://127.0.0.1:8080/ (or N) until Ctrl-C. Loopback only unless
# --bind names another address of this machine (to play on a phone on the same network).
set -eu
cd "$(dirname "$0")/.."
port=8080
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || { echo "run-web.sh: --port wants a number" >&2; exit 2; }; port=$2; shift 2 ;;
    --bind) [ $# -ge 2 ] || { echo "run-web.sh: --bind wants an address" >&2; exit 2; }; bind=$2; shift 2 ;;
    *) echo "run-web.sh: unknown argument '$1' (only --port N and --bind ADDRESS)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "run-web.sh: --port wants a number, not '$port'" >&2; exit 2 ;; esac
./scripts/build-web.sh
exec /usr/bin/python3 scripts/web_server.py build-web/site --port "$port" --bind "$bind"
