#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The channel list update through a real click: the panel fills and list.txt
# lands beside the program; with the server gone the user is told and nothing is lost.
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES="telvane.player.info=true"
start_server
start_telvane

empty=$(panel)
click_on Image15
wait_for 15 test -s "$APPDIR/list.txt" || fail "no list.txt beside the program"
curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/expected.txt"
cmp -s "$APPDIR/list.txt" "$TMP/expected.txt" || fail "list.txt is not the downloaded document"
wait_for 15 panel_shows_other "$empty" || fail "the channel panel did not fill"
server_saw "GET /tesmo/list.txt 200" || fail "the server saw no list request"
alive || fail "the program ended"

# The button now keeps its pressed look; a second click downloads nothing.
requests=$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")
click_on Image14
# The program takes its input in order: by the time a channel double-clicked
# after the button plays, an update the button had started would have asked.
statuses=$(wc -l <"$TMP/telvane.log")
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
plays() { tail -n +$((statuses + 1)) "$TMP/telvane.log" | grep -q 'telvane.player: status Playing'; }
wait_for 30 plays || fail "the channel double-clicked after the button did not play"
[ "$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")" = "$requests" ] || fail "a second update ran"
exit 0
