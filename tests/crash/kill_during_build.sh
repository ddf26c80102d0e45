#!/bin/sh
# kill_during_build.sh BOLTBRAWL BUILD_SCRIPT WORKDIR [ROUNDS]: crash safety of the settings store.
# Builds models through the headless runner and kills the game with SIGKILL at a random moment
# (ROUNDS times, default 20; one data directory carried from round to round), then checks:
#   - the store is intact (SQLite's integrity_check says ok, nothing was moved aside);
#   - the progress is the old or a newer one: never lower, never lost;
#   - the next start is clean: it runs, says nothing about the store, closes it (no -wal left)
#     and reads the same progress.
# KILL_TEST_SEED replays a failing run (the seed is printed at the start).
set -eu
exe=$1 script=$2 work=$3 rounds=${4:-20}
seed=${KILL_TEST_SEED:-$(date +%s)}
echo "kill test: seed $seed, $rounds rounds"
rm -rf "$work"
mkdir -p "$work/data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Screenshots and dumps only cost time here; the moves are what write the progress.
grep -v -e '^screenshot' -e '^dump' "$script" > "$work/build.txt"
# Every start after the first opens the "about us" dialog over home: later rounds close it first.
awk '{ print } /^wait/ && !done { print "tap cancel"; print "wait 0.5"; done = 1 }' \
    "$work/build.txt" > "$work/rebuild.txt"
printf 'wait 0.1\nquit\n' > "$work/start.txt"
store="$work/data/settings.sqlite"

fail() {
    echo "kill test: round $round (seed $seed): $*" >&2
    exit 1
}

# The progress as one number: models completed (0-3) and the five-into-one flag.
# A file without the table (an older build killed between making the file and the table) is
# a fresh store to the game, so progress 0 here too.
progress() {
    [ -f "$store" ] || { echo 0; return; }
    [ "$(sqlite3 "$store" "SELECT count(*) FROM sqlite_master WHERE name = 'settings'")" = 1 ] || { echo 0; return; }
    sqlite3 "$store" "SELECT coalesce((SELECT value FROM settings WHERE key = 'assemble_completed_index'), 0) * 2 +
                               coalesce((SELECT value FROM settings WHERE key = 'is_assemble_completed'), 0)"
}

# The moment is measured in the game's own progress, not in seconds, so that a busy machine
# does not move every kill to start-up: the runner logs every sound it plays to sound.log (about
# 92 lines for the whole build, start-up included; the three regular models complete near lines
# 40, 56 and 73). Each round kills once the log has grown by a random 0-96 lines, plus a random
# 0-30 ms, so kills land in start-up, in every model and after the last one.
moments=$(awk -v seed="$seed" -v n="$rounds" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%d:%.3f\n", rand() * 96, rand() * 0.03 }')
sounds="$work/data/sound.log"
lines() { if [ -f "$sounds" ]; then wc -l < "$sounds"; else echo 0; fi; }
before=0
round=0
live=0
for moment in $moments; do
    round=$((round + 1))
    target=$(( $(lines) + ${moment%%:*} ))
    jitter=${moment#*:}
    delay="line $target + ${jitter} s"
    # A small frame: the drawing is not what is tested, and the runs go four times faster.
    build="$work/rebuild.txt"
    [ -f "$store" ] || build="$work/build.txt"
    "$exe" --headless --size 320x240 --script "$build" --data-dir "$work/data" >"$work/run.log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && [ "$(lines)" -lt "$target" ]; do sleep 0.005; done
    sleep "$jitter"
    # A run that ended before its kill either finished the script or, on a store carried from
    # earlier rounds, met a screen the script does not expect (a model already built, a
    # promotion that came at another count): the next round starts from an empty folder.
    ended=0
    if kill -KILL "$pid" 2>/dev/null; then live=$((live + 1)); else ended=1; fi
    killed_at=$(lines)
    wait "$pid" 2>/dev/null || true

    if [ -f "$store" ]; then
        check=$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1) || fail "sqlite3 cannot read the store: $check"
        [ "$check" = "ok" ] || fail "integrity check after a kill at $delay: $check"
    fi
    ls "$work/data" | grep -q 'corrupt' && fail "a store was moved aside"
    after=$(progress)
    [ "$after" -ge "$before" ] || fail "progress went from $before to $after (killed at $delay)"

    "$exe" --headless --size 320x240 --script "$work/start.txt" --data-dir "$work/data" >"$work/start.log" 2>&1 ||
        fail "the next start failed: $(cat "$work/start.log")"
    grep -q 'SettingsStore' "$work/start.log" && fail "the next start complained: $(cat "$work/start.log")"
    [ -e "$store-wal" ] && fail "the next start left the store open (a -wal file)"
    [ "$(progress)" = "$after" ] || fail "the next start read progress $(progress), not $after"
    echo "round $round: killed at $delay (at line $killed_at), progress $after$([ $ended = 1 ] && echo ', had ended')"
    before=$after
    if [ "$ended" = 1 ]; then
        rm -rf "$work/data"
        mkdir -p "$work/data"
        before=0
    fi
done
echo "kill test: $live of $round kills hit a running game and were survived; final progress $before" \
    "(completed models x2 + five-into-one)"
[ "$live" -ge $((round / 2)) ] || { echo "kill test: too few kills hit a running game" >&2; exit 1; }
