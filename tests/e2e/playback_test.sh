#!/usr/bin/env bash
# Playing a channel from the panel and a typed address, through real clicks and typing.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane

plate() { shot >/dev/null; convert "$TMP/last.png" -crop "130x14+$((WX + Label1_L + 1))+$((WY + Label1_T))" -depth 8 txt:- | md5sum; }
geometry
before=$(plate)
printf 'something copied' | xclip -selection clipboard
xclip -o -selection clipboard | grep -q 'something copied' || fail "could not set the clipboard"

click_on Image15
wait_for 15 test -s "$APPDIR/list.txt" || fail "the update did not run"
settle
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"   # the first entry, "ช่องหนึ่ง"
first='GET /tesmo/norvelasx/%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87%E0%B8%AB%E0%B8%99%E0%B8%B6%E0%B9%88%E0%B8%87.asx'
wait_for 15 server_saw "$first" || fail "the server saw no request for the first channel's playlist"
[ -z "$(xclip -o -selection clipboard 2>/dev/null)" ] || fail "the clipboard was not emptied"
[ "$(plate)" != "$before" ] || fail "the name plate did not change"
# The Down key moves the selection; a double-click below the rows plays it.
xdotool key Down
dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
second='GET /tesmo/norvelasx/%E0%B8%82%E0%B9%88%E0%B8%B2%E0%B8%A7%E0%B9%80%E0%B8%8A%E0%B9%89%E0%B8%B2.asx'
wait_for 15 server_saw "$second" || fail "the server saw no request for the second channel, ข่าวเช้า"

# Address entry: open it, type an address, play it.
click_on Picture1
click_on Texturl
xdotool type --delay 20 'http://127.0.0.1:8470/tesmo/norvelasx/Night Movies.asx'
settle
click_on Picture2
wait_for 15 server_saw 'GET /tesmo/norvelasx/Night%20Movies.asx' || fail "the typed address was not played"
red() { shot >/dev/null; near "$(pixel 270 200)" ff0000 60; }
click_on Picture1
click_on Texturl
xdotool key ctrl+a
xdotool type --delay 20 'http://127.0.0.1:8470/tesmo/norvelasx/Red.asx'
xdotool key Return   # Enter plays nothing
settle 0.5
server_saw 'GET /tesmo/norvelasx/Red.asx' && fail "Enter played the address"
click_on Picture2
wait_for 30 red || fail "the red channel does not show (pixel $(pixel 270 200))"
alive || fail "the program ended"
# Run once more with the pictures forced onto OpenGL (llvmpipe under Xvfb): they took that way.
if [ "${TELVANE_PICTURE_PATH:-}" = gpu ]; then
  grep -q 'picture-path-gpu' "$TMP/telvane.log" || fail "the pictures did not go through OpenGL"
fi
exit 0
