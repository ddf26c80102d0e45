#!/bin/sh
# repeat_check.sh BOLTBRAWL SCRIPT OUTDIR: plays one runner script twice (run_script.sh, so
# its "# runner-args" apply), the first time drawing every frame, the second drawing only the
# frames its screenshots read, and fails unless every screenshot and dump of the two runs is
# the same byte for byte: the proof that a run with a fixed --epoch repeats exactly, and that
# the frames nobody looks at need no drawing.
set -eu
exe=$1 script=$2 out=$3
here=$(dirname "$0")
RUNNER_OPTIONS=--draw-every-frame "$here/run_script.sh" "$exe" "$script" "$out/first"
"$here/run_script.sh" "$exe" "$script" "$out/second"
count=0
for shot in "$out"/first/*.png "$out"/first/*.json; do
    [ -e "$shot" ] || continue
    name=$(basename "$shot")
    if ! cmp -s "$shot" "$out/second/$name"; then
        echo "$script: $name differs between two runs with the same options (every frame drawn, then on demand)" >&2
        exit 1
    fi
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "$script: took no screenshot" >&2; exit 1; }
echo "$count screenshots and dumps the same in both runs"
