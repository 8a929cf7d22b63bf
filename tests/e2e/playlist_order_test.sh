#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# A start-up playlist of three entries: the first is not on the server, the
# other two are clips. The player goes on from each to the next, in order,
# and ends after the last without reopening anything.
source "$(dirname "$0")/lib.sh"
base=http://127.0.0.1:8470
cat >"$TMP/routes.json" <<EOF2
{"/tesmo/kestrix.asx": {"headers": {"Content-Type": "video/x-ms-asf"},
   "body": "<asx version=\"3.0\"><entry><ref href=\"$base/media/one.ts\"/></entry><entry><ref href=\"$base/media/two.ts\"/></entry><entry><ref href=\"$base/media/three.ts\"/></entry></asx>"},
 "/media/two.ts": {"headers": {"Content-Type": "video/mp2t"}, "body_file": "$E2E_MEDIA/channel-one.ts"},
 "/media/three.ts": {"headers": {"Content-Type": "video/mp2t"}, "body_file": "$E2E_MEDIA/morning-news.ts"}}
EOF2
start_hostile "$TMP/routes.json"
log_player
start_telvane

first_line() { grep -n -m1 -F -- "GET $1" "$TMP/server.log" | cut -d: -f1; }
wait_for 40 server_saw "GET /media/three.ts" || fail "the third entry was never requested"
one=$(first_line /media/one.ts) two=$(first_line /media/two.ts) three=$(first_line /media/three.ts)
[ -n "$one" ] && [ -n "$two" ] && [ "$one" -lt "$two" ] && [ "$two" -lt "$three" ] ||
  fail "the entries were not requested in order (lines $one, $two, $three)"
# The last entry is a 5 s clip: once the player says it ended, nothing was opened again.
ended() { grep -q 'telvane.player: status Ended' "$TMP/telvane.log"; }
wait_for 40 ended || fail "the player never said the playlist ended: $(grep 'telvane.player' "$TMP/telvane.log" | tail -3)"
after=$(tail -n +"$((three + 1))" "$TMP/server.log" | grep -c -e kestrix.asx -e /media/one.ts -e /media/two.ts || true)
[ "$after" -eq 0 ] || fail "after the last entry the player opened $after more addresses: $(tail -n +"$three" "$TMP/server.log")"
[ "$(grep -c -F 'GET /tesmo/kestrix.asx' "$TMP/server.log")" -eq 1 ] || fail "the playlist was opened more than once"
alive || fail "the program ended"
exit 0
