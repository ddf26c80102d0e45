#!/bin/sh
# record_check.sh BOLTBRAWL SCRIPT OUTDIR: plays a runner script with --record, replays the
# recording in a fresh data directory, and fails unless the last dumps ("dump end.json" ends
# the script) and the two settings stores are the same byte for byte. Then checks that a
# recording that cannot be written stops the run at start, before anything is played.
set -eu
exe=$1 script=$2 out=$3
rm -rf "$out"
mkdir -p "$out/played" "$out/replayed" "$out/unwritable"
args=$(sed -n 's/^# runner-args //p' "$script" | tr '\n' ' ')
# shellcheck disable=SC2086  # the options are words on purpose
(cd "$out/played" && "$exe" --headless --script "$script" --data-dir data --size 1024x768 $args \
    --record "$out/recording.txt")
# The recording names its own epoch; the replay takes it from there, as a person would.
epoch=$(sed -n 's/^# runner-args --epoch //p' "$out/recording.txt")
{ cat "$out/recording.txt"; echo "dump end.json"; } > "$out/replay.txt"
(cd "$out/replayed" && "$exe" --headless --script "$out/replay.txt" --data-dir data --size 1024x768 --epoch "$epoch")
cmp "$out/played/end.json" "$out/replayed/end.json" || { echo "the replay ends on another screen" >&2; exit 1; }
sqlite3 "$out/played/data/settings.sqlite" .dump > "$out/played/store.sql"
sqlite3 "$out/replayed/data/settings.sqlite" .dump > "$out/replayed/store.sql"
cmp "$out/played/store.sql" "$out/replayed/store.sql" || { echo "the replay leaves another store" >&2; exit 1; }
echo "$(grep -c '^touch ' "$out/recording.txt") recorded touches replayed to the same screen and store"

status=0
(cd "$out/unwritable" && "$exe" --headless --script "$script" --data-dir data --size 1024x768 \
    --record "$out/no/such/folder/recording.txt") 2> "$out/unwritable/stderr" || status=$?
[ "$status" -eq 2 ] || { echo "an unwritable recording ended with $status, not 2" >&2; exit 1; }
grep -q "cannot write the recording" "$out/unwritable/stderr" || { echo "no message for an unwritable recording" >&2; exit 1; }
[ ! -e "$out/unwritable/data/sound.log" ] || { echo "the run played before saying so" >&2; exit 1; }
echo "an unwritable recording is refused at start"
