#!/bin/sh
# repeat_check.sh BOLTBRAWL SCRIPT OUTDIR: plays one runner script twice (run_script.sh, so
# its "# runner-args" apply) and fails unless every screenshot of the two runs is the same
# byte for byte: the proof that a run with a fixed --epoch repeats exactly.
set -eu
exe=$1 script=$2 out=$3
here=$(dirname "$0")
"$here/run_script.sh" "$exe" "$script" "$out/first"
"$here/run_script.sh" "$exe" "$script" "$out/second"
count=0
for shot in "$out"/first/*.png; do
    name=$(basename "$shot")
    if ! cmp -s "$shot" "$out/second/$name"; then
        echo "$script: $name differs between two runs with the same options" >&2
        exit 1
    fi
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "$script: took no screenshot" >&2; exit 1; }
echo "$count screenshots the same in both runs"
