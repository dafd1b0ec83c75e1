#!/usr/bin/env bash
# A new player against a running tavlo-server: the first launch logs in and
# backs up, the operators grant 100 paid diamonds and offer a newer version,
# the next launch shows the update notice, draws once on the diamond gacha and
# buys the smallest cloth pack; the server then holds exactly 100 - 10 - 10.
# A fourth launch signs up, logs out and logs in again on the sample account
# screens against the same server.
# usage: ServerPlay.sh TAVLO TAVLO_SERVER WORK_DIR
set -euo pipefail
tavlo=$1 server=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
srv_data=$work/server game_data=$work/game out=$work/out

"$server" --port 0 --port-file "$work/port" --data-dir "$srv_data" 2>"$work/server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "tavlo-server did not start"; cat "$work/server.log"; exit 1; }
url="http://127.0.0.1:$(cat "$work/port")"
cat >"$work/settings.json" <<JSON
{ "tutorial": { "skip": true }, "backend": { "url": "$url" }, "datastore": { "url": "$url" } }
JSON
play() { "$tavlo" --headless --lang en --settings "$work/settings.json" --data-dir "$game_data" --out "$out" "$@"; }
fail() { echo "ServerPlay: $*"; exit 1; }

cat >"$work/first.tavlo" <<'S'
wait 1.5
wait-server
tap TapToStart
wait 3
wait-server
expect-scene Home
expect-save BACKEND_ACCOUNT true
expect-paid-diamonds 0
S
play --script "$work/first.tavlo" --dump first.json
uuid=$(grep -o '"ORIGINAL_UUID": *"[0-9a-f-]*"' "$out/first.json" | grep -o '[0-9a-f]\{8\}-[0-9a-f-]*')
[ -n "$uuid" ] || fail "no installation id in the save"

"$server" grant --custom-id "$uuid" --amount 100 --data-dir "$srv_data" | grep -q "Paid diamond balance: 100" ||
  fail "the grant did not answer the new balance"
"$tavlo" set-update-info --data-dir "$srv_data" --version 99.0 --store-url https://store.example/tavlo

cat >"$work/second.tavlo" <<'S'
wait 1.5
wait-server
expect-text-contains PopupMessage/Panel/Message "new version"
tap OkButton
wait 0.5
tap TapToStart
wait 3
wait-server
expect-scene Home
expect-paid-diamonds 100
tap Gacha
wait 3
tap SelectDiamond
wait 3
expect-scene Gacha
tap SingleButton
wait 0.5
wait-server
wait 5
wait-server
screenshot gacha_draw.png
expect-paid-diamonds 90
S
play --script "$work/second.tavlo"
# The offer is withdrawn, so the third launch opens no notice.
# The server's own command writes the same entry, on whichever storage it runs.
"$server" set-update-info --data-dir "$srv_data" --version 0.1 --store-url https://store.example/tavlo >/dev/null

cat >"$work/third.tavlo" <<'S'
wait 1.5
wait-server
tap TapToStart
wait 3
wait-server
expect-paid-diamonds 90
tap ClothPlus
expect-active ClothShop
tap ClothPack0
wait 0.5
wait-server
wait 1
wait-server
expect-paid-diamonds 80
expect-save-contains player_data ",500,"
screenshot cloth_pack.png
S
play --script "$work/third.tavlo"

cat >"$work/accounts.json" <<JSON
{ "tutorial": { "skip": true }, "debug": { "controls": true },
  "backend": { "url": "$url" }, "datastore": { "url": "$url" } }
JSON
cat >"$work/fourth.tavlo" <<'S'
wait 1.5
wait-server
tap DebugLoginsignin
wait 2
expect-scene Loginsignin
type UserNameField mika_7
type EmailField mika@example.com
type PasswordField secret-pass-7
tap SignUpButton
wait 0.5
wait-server
wait 0.5
expect-text ResultLabel "Signed up"
expect-text CurrentUserLine "Current user: mika_7"
tap TabLogOut
wait 2
expect-scene LogOut
tap LogOutButton
wait 0.5
wait-server
wait 2
expect-scene Loginsignin
expect-text CurrentUserLine "Current user: nobody"
type UserNameField mika_7
type PasswordField secret-pass-7
tap LogInButton
wait 0.5
wait-server
wait 2
expect-scene LogOut
expect-text CurrentUserLine "Current user: mika_7"
screenshot account_logged_in.png
S
"$tavlo" --headless --lang en --settings "$work/accounts.json" --data-dir "$game_data" --out "$out" \
  --script "$work/fourth.tavlo"
grep -q "secret-pass-7" "$work/server.log" "$game_data/tavlo.log" "$srv_data"/* 2>/dev/null &&
  fail "the sample account's password reached a log or the server's files in the clear"

state=$("$server" inspect --custom-id "$uuid" --data-dir "$srv_data")
echo "server: $state"
case $state in *'"balance":80,'*) ;; *) fail "the server's balance is not 80";; esac
case $state in *'"sumOfChanges":80'*) ;; *) fail "the server's changes do not add up to 80";; esac
case $state in *"\"01_USERUUID\":\"$uuid\""*) ;; *) fail "no backup of this installation on the server";; esac
grep -q "Bearer\|password" "$work/server.log" "$game_data/tavlo.log" && fail "a token or password reached a log"
echo "ServerPlay: passed"
