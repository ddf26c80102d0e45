#!/bin/sh
# run_promotion.sh BOLTBRAWL PROMO_SERVER RESOURCES OUTDIR: the game's promotion over a real
# loopback server. Starts tools/promo-server on a free port with the catalogue in site/ and the
# packaged pictures under /images/, points the game at it with a --config file, plays
# first_run.txt and then second_run.txt in the same data directory (then no_promotion.txt with
# "promotion" off in the configuration), and checks what the runs
# left there: the saved catalogue, the downloaded pictures, the settings and host.log (each link
# opened only behind the parental gate, answered by the runner from its question).
set -eu
exe=$1 server=$2 resources=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out/data"
cd "$out"

"$server" --root "$here/site" --images "$resources/diffusex" --port-file "$out/port" > "$out/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$out/port" ] && break; sleep 0.05; done
[ -s "$out/port" ] || { echo "run_promotion.sh: the promotion server did not start" >&2; exit 1; }
port=$(cat "$out/port")

cat > "$out/config.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>promotion_server_url</key><string>http://127.0.0.1:$port/</string>
  <key>maker_social_url</key><string>https://social.tinkertop.invalid/boltbrawl</string>
  <key>store_page_url</key><string>https://store.tinkertop.invalid/apps/boltbrawl</string>
</dict></plist>
PLIST

sed 's#</dict>#  <key>promotion</key><false/>\n</dict>#' "$out/config.plist" > "$out/no_promotion.plist"

fail() { echo "run_promotion.sh: $*" >&2; exit 1; }
setting() { sqlite3 "$out/data/settings.sqlite" "SELECT value FROM settings WHERE key = '$1'"; }
check_settings() {
    grep '^# expect-setting ' "$1" | while read -r _ _ key want; do
        [ "$(setting "$key")" = "$want" ] || fail "$1: setting $key is '$(setting "$key")', expected '$want'"
    done
}
play() {
    "$exe" --headless --script "$here/$1" --data-dir "$out/data" --size 1024x768 --config "$out/${2:-config.plist}" \
        > "$out/$1.log" 2>&1 || { cat "$out/$1.log" >&2; fail "$1 failed"; }
    check_settings "$here/$1"
}

play first_run.txt
# The thumb made before the catalogue came is empty: no picture, no size.
python3 - "$out/first_home.json" <<'PY' || fail "the first home scene's thumb is not empty"
import json, sys
def find(node):
    if node.get("name") == "diffuse_thumb":
        return node
    for child in node.get("children", []):
        found = find(child)
        if found:
            return found
thumb = find(json.load(open(sys.argv[1])))
sys.exit(0 if thumb and thumb["box"][2] == 0 and thumb["box"][3] == 0 else 1)
PY
cmp -s "$out/data/morphbot.json" "$here/site/android/morphbot.json" && fail "the saved catalogue still has {{base}}"
grep -q "127.0.0.1:$port/images/app_rocket_icon.png" "$out/data/morphbot.json" || fail "the server's catalogue was not saved"
for name in rocket puddle bakery; do
    for kind in icon picture; do
        # The cache name is a tag of the whole URL before the picture's own name.
        set -- "$out/data/"????????????????-app_${name}_$kind.png
        [ $# = 1 ] && cmp -s "$1" "$resources/diffusex/app_${name}_$kind.png" ||
            fail "app_${name}_$kind.png was not downloaded"
    done
done
grep -q '"gotoComment"' "$out/data/host.log" && fail "the promotion's rate prompt must not use the comment page"
# Every link behind the parental gate: one for each right answer, none for the wrong key.
links() { grep -c '"method": "\(gotoOtherGame\|gotoComment\|gotoDevelopmentWeb\)"' "$out/data/host.log" || true; }
[ "$(links)" = 2 ] || fail "the first run opened $(links) links, expected 2 (the store page and the app's page)"
sed -n '/"gotoOtherGame"/p' "$out/data/host.log" | sed -n 1p | grep -q 'store.tinkertop.invalid/apps/boltbrawl"' ||
    fail "the rate prompt's confirm opened no store page"
sed -n '/"gotoOtherGame"/p' "$out/data/host.log" | sed -n 2p | grep -q 'store.tinkertop.invalid/served/rocket-garden"' ||
    fail "the interstitial's confirm opened no app page"

play second_run.txt
[ "$(links)" = 3 ] || fail "after the second run host.log holds $(links) links, expected 3"
sed -n '/"gotoOtherGame"/p' "$out/data/host.log" | sed -n 3p | grep -q 'social.tinkertop.invalid/boltbrawl"' ||
    fail "the about-us confirm opened no social page"
[ "$(grep -c 'GET /android/morphbot.json' "$out/server.log")" = 2 ] || fail "the catalogue was not asked for once per run"
# The pictures were on the device already: the second run fetched none.
[ "$(grep -c 'GET /images/' "$out/server.log")" = 6 ] || fail "pictures were fetched again"

# A build without promotion, on the same server and data folder: nothing asked, nothing shown.
play no_promotion.txt no_promotion.plist
[ "$(grep -c 'GET /android/morphbot.json' "$out/server.log")" = 2 ] || fail "a build without promotion asked for the catalogue"
for dump in no_promotion_home no_promotion_home_again; do
    python3 - "$out/$dump.json" <<'PY' || fail "$dump.json shows promotion"
import json, sys
shown = []
def walk(node, visible):
    visible = visible and node.get("visible", True)
    if visible:
        shown.append(node.get("name"))
    for child in node.get("children", []):
        walk(child, visible)
walk(json.load(open(sys.argv[1])), True)
bad = {"diffuse_thumb", "button_more_game", "root", "confirm", "cancel"} & set(shown)
sys.exit(1 if bad or "button_rate" not in shown else 0)
PY
done
[ "$(links)" = 3 ] || fail "the build without promotion opened a link"
echo "run_promotion.sh: all three runs passed"
