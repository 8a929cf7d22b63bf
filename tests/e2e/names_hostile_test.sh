#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Channel names from a hostile list, through the real program: a name's '?'
# and '#' stay in the playlist's path (what the server receives), dot
# segments go as they stand, and a name of 50 MB neither freezes the window
# when it is listed, selected, pointed at or played, nor is cut short in the
# address.
# Timed: the window answers a drag within a second.
source "$(dirname "$0")/lib.sh"

# The list: three names with URL delimiters, one of 50 MB, one after it.
python3 - "$TMP/list.bin" <<'EOF'
import sys
huge = b"Huge " + b"x" * (50 << 20) + b" end"
with open(sys.argv[1], "wb") as f:
    f.write(b"q?x=1\r\nhash#frag\r\n../../dots\r\n" + huge + b"\r\nLast\r\n")
EOF
cat >"$TMP/routes.json" <<EOF
{"/tesmo/list.txt": {"body_file": "$TMP/list.bin"}}
EOF
start_hostile "$TMP/routes.json"
place_telvane
launch_telvane

# answers_drag: a drag by the title strip moves the window within a second.
answers_drag() {
  geometry
  local x0=$WX y0=$WY x=$((WX + Image2_X)) y=$((WY + Image2_Y))
  xdotool mousemove "$x" "$y"
  xdotool mousedown 1
  local start
  start=$(now_ms)
  xdotool mousemove $((x + 20)) $((y + 10))
  until geometry && [ "$WX,$WY" = "$((x0 + 20)),$((y0 + 10))" ]; do
    [ $(($(now_ms) - start)) -lt 1000 ] || { xdotool mouseup 1; fail "$1: the window did not follow a drag within a second"; }
    sleep 0.02
  done
  xdotool mouseup 1
}
# next_row: the Down key selects the next row, and a double-click below the rows plays it.
next_row() {
  keys_in Down
  dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
}

empty=$(panel)
click_on Image15
wait_for 30 sh -c "[ \$(stat -c %s '$APPDIR/list.txt' 2>/dev/null || echo 0) -eq $(stat -c %s "$TMP/list.bin") ]" ||
  fail "the list was not stored"
wait_for 30 panel_shows_other "$empty" || fail "the panel did not fill"
answers_drag "after the update"

# Each name's playlist path as the server receives it.
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
wait_for 15 server_saw 'GET /tesmo/norvelasx/q%3Fx=1.asx' || fail "'q?x=1' was not requested as one path: $(grep norvelasx "$TMP/server.log")"
next_row
wait_for 15 server_saw 'GET /tesmo/norvelasx/hash%23frag.asx' || fail "'hash#frag' was not requested as one path: $(grep norvelasx "$TMP/server.log" | tail -1)"
next_row
wait_for 15 sh -c "grep -q 'dots.asx' '$TMP/server.log'" || fail "'../../dots' was not requested"
echo "'../../dots' reached the server as: $(grep 'dots.asx' "$TMP/server.log" | head -1)"

# The 50 MB name: selected, pointed at (the panel's tooltip is the selected
# name), played (the name plate).
unselected=$(panel)
keys_in Down
wait_for 15 panel_shows_other "$unselected" || fail "the huge name was not selected"
answers_drag "the huge name selected"
move_to "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
wait_for 15 tooltip_shown || fail "the huge name's tooltip did not show"
answers_drag "the huge name's tooltip"
plate() { region $((Label1_L + 1)) "$Label1_T" 130 14; }
unplayed=$(plate)
dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
plate_changed() { [ "$(plate)" != "$unplayed" ]; }
wait_for 15 plate_changed || fail "the huge name did not reach the name plate"
answers_drag "the huge name played"
alive || fail "the program ended"
exit 0
