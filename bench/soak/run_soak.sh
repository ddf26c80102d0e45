#!/bin/sh
# run_soak.sh BOLTBRAWL GAME SECONDS OUTDIR [OPTIONS]: plays bench/soak/GAME.txt headless with
# SECONDS of autoplay after the first minute, from a store in which all three models are built,
# and prints its figure lines. OPTIONS are more game options (the bench passes
# --draw-every-frame, so that a frame's time includes its drawing, as in a window).
set -eu
exe=$1 game=$2 seconds=$3 out=$4 options=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out/data"
sqlite3 "$out/data/settings.sqlite" \
    "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
     INSERT INTO settings VALUES('assemble_completed_index', 'int', 3), ('is_assemble_completed', 'bool', 1);"
sed "s/SOAK_SECONDS/$seconds/" "$here/$game.txt" > "$out/script.txt"
cd "$out"
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$exe" --headless --script script.txt --data-dir data --size 1024x768 --epoch 1767225600 $options \
    >"$out/stdout" 2>"$out/stderr" || status=$?
grep -E '^(figure|soak_)' "$out/stdout" || true
if [ "$status" -ne 0 ]; then
    echo "soak $game failed ($status):" >&2
    tail -20 "$out/stderr" >&2
    exit 1
fi
