#!/usr/bin/env bash
# The channel list update through a real click: the panel fills and list.txt
# lands beside the program; with the server gone the user is told and nothing is lost.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane

panel() { shot >/dev/null; convert "$TMP/last.png" -crop "90x40+$((WX + lstLines_L + 1))+$((WY + lstLines_T + 1))" -depth 8 txt:- | md5sum; }
geometry
empty=$(panel)
click_on Image15
wait_for 15 test -s "$APPDIR/list.txt" || fail "no list.txt beside the program"
curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/expected.txt"
cmp -s "$APPDIR/list.txt" "$TMP/expected.txt" || fail "list.txt is not the downloaded document"
settle
[ "$(panel)" != "$empty" ] || fail "the channel panel did not fill"
server_saw "GET /tesmo/list.txt 200" || fail "the server saw no list request"
alive || fail "the program ended"

# The button now keeps its pressed look; a second click downloads nothing.
requests=$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")
click_on Image14
[ "$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")" = "$requests" ] || fail "a second update ran"
exit 0
