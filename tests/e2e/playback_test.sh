#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Playing a channel from the panel and a typed address, through real clicks and typing.
source "$(dirname "$0")/lib.sh"
log_player
start_server
start_telvane

plate() { region $((Label1_L + 1)) "$Label1_T" 130 14; }
before=$(plate)
set_clipboard 'something copied' || fail "could not set the clipboard"

update_channels
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"   # the first entry, "ช่องหนึ่ง"
first='GET /tesmo/norvelasx/%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87%E0%B8%AB%E0%B8%99%E0%B8%B6%E0%B9%88%E0%B8%87.asx'
wait_for 15 server_saw "$first" || fail "the server saw no request for the first channel's playlist"
clipboard_empty() { [ -z "$(xclip -o -selection clipboard 2>/dev/null)" ]; }
wait_for 10 clipboard_empty || fail "the clipboard was not emptied"
plate_changed() { [ "$(plate)" != "$before" ]; }
wait_for 10 plate_changed || fail "the name plate did not change"
# The Down key moves the selection; a double-click below the rows plays it.
keys_in Down
dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
second='GET /tesmo/norvelasx/%E0%B8%82%E0%B9%88%E0%B8%B2%E0%B8%A7%E0%B9%80%E0%B8%8A%E0%B9%89%E0%B8%B2.asx'
wait_for 15 server_saw "$second" || fail "the server saw no request for the second channel, ข่าวเช้า"

# Address entry: open it, type an address, play it.
click_on Picture1
click_on Texturl
type_in 'http://127.0.0.1:8470/tesmo/norvelasx/Night Movies.asx'
click_on Picture2
wait_for 15 server_saw 'GET /tesmo/norvelasx/Night%20Movies.asx' || fail "the typed address was not played"
red() { shot >/dev/null; near "$(pixel 270 200)" ff0000 60; }
click_on Picture1
click_on Texturl
keys_in ctrl+a
type_in 'http://127.0.0.1:8470/tesmo/norvelasx/Red.asx'
keys_in Return   # Enter plays the typed address, as the play tile does
wait_for 15 server_saw 'GET /tesmo/norvelasx/Red.asx' || fail "Enter did not play the typed address"
wait_for 30 red || fail "the red channel does not show (pixel $(pixel 270 200))"
alive || fail "the program ended"
# Run once more with the pictures forced onto OpenGL (llvmpipe under Xvfb): they took that way.
if [ "${TELVANE_PICTURE_PATH:-}" = gpu ]; then
  grep -q 'picture-path-gpu' "$TMP/telvane.log" || fail "the pictures did not go through OpenGL"
fi
exit 0
