#!/bin/sh
# run_script.sh BOLTBRAWL SCRIPT OUTDIR: plays one runner script headless (1024x768 unless
# RUNNER_SIZE says otherwise) in a fresh data
# directory; screenshots and dumps land in OUTDIR, which the script's relative paths use.
# A line "# runner-args ARGS" adds game options (e.g. --epoch 1767225600) to the run, and so
# does RUNNER_OPTIONS.
# A script may end with lines "# expect-setting KEY VALUE": after a successful run each
# stored setting must read VALUE (bools read 0 or 1), or the run fails naming the key;
# "# expect-setting-min KEY N": a whole number of at least N.
set -eu
exe=$1 script=$2 out=$3
rm -rf "$out"
mkdir -p "$out/data"
cd "$out"
args="$(sed -n 's/^# runner-args //p' "$script" | tr '\n' ' ') ${RUNNER_OPTIONS:-}"
# shellcheck disable=SC2086  # the options are words on purpose
"$exe" --headless --script "$script" --data-dir "$out/data" --size "${RUNNER_SIZE:-1024x768}" $args
status=0
grep '^# expect-setting ' "$script" | while read -r _ _ key want; do
    got=$(sqlite3 "$out/data/settings.sqlite" "SELECT value FROM settings WHERE key = '$key'")
    if [ "$got" != "$want" ]; then
        echo "$script: setting $key is '$got', expected '$want'" >&2
        exit 1
    fi
done || status=1
grep '^# expect-setting-min ' "$script" | while read -r _ _ key least; do
    got=$(sqlite3 "$out/data/settings.sqlite" "SELECT value FROM settings WHERE key = '$key'")
    if [ -z "$got" ] || [ "$got" -lt "$least" ]; then
        echo "$script: setting $key is '$got', expected at least $least" >&2
        exit 1
    fi
    echo "$key = $got"
done || status=1
exit $status
