#!/bin/sh
# run_ways_out.sh BOLTBRAWL TABLE NAME OUTDIR: plays the way out NAME of TABLE (ways_out.txt
# says how) with each answer of the parental gate and checks the links in host.log.
set -eu
exe=$1 table=$2 name=$3 out=$4
fail() { echo "run_ways_out.sh: $name: $*" >&2; exit 1; }
row=$(grep -v '^#' "$table" | awk -F'|' -v n="$name" '{ k = $1; gsub(/^ +| +$/, "", k) } k == n')
[ -n "$row" ] || fail "no such way out in $table"
field() { printf '%s\n' "$row" | awk -F'|' -v i="$1" '{ s = $i; gsub(/^ +| +$/, "", s); print s }'; }
seeds=$(field 2) to_gate=$(field 3) after=$(field 4) link=$(field 5)
rm -rf "$out"
mkdir -p "$out"
cat > "$out/config.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>promotion_server_url</key><string>off</string>
  <key>maker_web_url</key><string>https://maker.tinkertop.invalid/</string>
  <key>maker_social_url</key><string>https://social.tinkertop.invalid/boltbrawl</string>
  <key>store_page_url</key><string>https://store.tinkertop.invalid/apps/boltbrawl</string>
</dict></plist>
PLIST

# The links host.log holds, one line each: the method and its first argument.
links() {
    [ -f "$1" ] || return 0
    sed -n 's/.*"method": "\(gotoOtherGame\|gotoComment\|gotoDevelopmentWeb\)", "signature": "[^"]*", "args": \[\(.*\)\]}$/\1 \2/p' "$1" |
        sed 's/ "\([^"]*\)".*/ \1/; s/ $//'
}

# play ANSWER SIZE: one run from a fresh data folder.
play() {
    answer=$1 size=$2
    run="$out/${answer}_$size"
    mkdir -p "$run/data"
    sqlite3 "$run/data/settings.sqlite" "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"
    printf '%s\n' "$seeds" | tr ',' '\n' | while read -r key type value; do
        if [ -n "$key" ]; then
            sqlite3 "$run/data/settings.sqlite" "INSERT INTO settings VALUES('$key', '$type', $value)"
        fi
    done
    {
        printf '%s\n' "$to_gate" | tr ';' '\n'
        echo "wait 0.4"
        echo "screenshot ${name}_gate.png"
        echo "gate $answer"
        echo "wait 1.5"
        if [ "$answer" = right ]; then printf '%s\n' "$after" | tr ';' '\n'; fi
        echo "wait 1.5"
        echo "screenshot ${name}_after_$answer.png"
    } | sed 's/^ *//' > "$run/script.txt"
    (cd "$run" && "$exe" --headless --script script.txt --data-dir data --size "$size" --config "$out/config.plist" \
        --epoch 1767225600 > run.log 2>&1) || { cat "$run/run.log" >&2; fail "the $answer run at $size failed"; }
    got=$(links "$run/data/host.log")
    if [ "$answer" = right ]; then
        [ "$got" = "$link" ] || fail "right answer at $size: host.log opened '$got', expected exactly '$link'"
    else
        [ -z "$got" ] || fail "$answer answer at $size: host.log opened '$got', expected nothing"
    fi
    echo "$name: $answer at $size: ${got:-no link}"
}

play wrong 1024x768
play close 1024x768
play right 1024x768
play right 2400x1080
