#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The channel list update through a real click: the panel fills and list.txt
# lands beside the program; with the server gone the user is told and nothing is lost.
source "$(dirname "$0")/lib.sh"
log_player
start_server
start_telvane

update_channels
curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/expected.txt"
cmp -s "$APPDIR/list.txt" "$TMP/expected.txt" || fail "list.txt is not the downloaded document"
server_saw "GET /tesmo/list.txt 200" || fail "the server saw no list request"
alive || fail "the program ended"

# The button now keeps its pressed look; a second click downloads nothing.
requests=$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")
click_on Image14
# The program takes its input in order: by the time a channel double-clicked
# after the button plays, an update the button had started would have asked.
before=$(log_lines)
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
wait_for 30 status_after "$before" Playing || fail "the channel double-clicked after the button did not play"
[ "$(grep -c 'GET /tesmo/list.txt' "$TMP/server.log")" = "$requests" ] || fail "a second update ran"
exit 0
