#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The player's own full screen and keys through real X input: F11, Escape and
# double-clicks enter and leave full screen, which covers the screen and then
# gives the skin window back at its place and size, still on top; the strip
# hides with the pointer; Space pauses and plays again.
source "$(dirname "$0")/lib.sh"
log_player
start_server
start_telvane

blue_in_player() { shot >/dev/null; near "$(pixel 270 200)" 0000ff 50; }
wait_for 20 blue_in_player || fail "the start-up stream does not show"
click_on Image23   # "on top"
wait_for 10 sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "the window is not on top"
move_on WindowsMediaPlayer1
geometry
before="$WX $WY $WW $WH"
xdotool windowactivate --sync "$WID"

# full_window: the id of the visible Telvane window that is not the skin window.
full_window() { xdotool search --onlyvisible --name '^Telvane$' 2>/dev/null | grep -vx "$WID" | head -n1; }
covers_screen() {
  local id info
  id=$(full_window)
  [ -n "$id" ] || return 1
  info=$(xwininfo -id "$id")
  grep -q 'Absolute upper-left X:  0$' <<<"$info" && grep -q 'Absolute upper-left Y:  0$' <<<"$info" &&
    grep -q 'Width: 1280$' <<<"$info" && grep -q 'Height: 1024$' <<<"$info"
}
left_full_screen() {
  [ -z "$(full_window)" ] || return 1
  geometry
  [ "$WX $WY $WW $WH" = "$before" ]
}
screen_pixel() { convert "$TMP/last.png" -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR==2 {print $3}' | tr -d '#' | cut -c1-6; }

keys_in F11
wait_for 10 covers_screen || fail "F11 did not cover the screen"
# The 4:3 picture fills the 5:4 screen's width, black above and below it.
filled() { shot >/dev/null; near "$(screen_pixel 640 512)" 0000ff 50; }
wait_for 10 filled || fail "the picture does not fill the screen ($(screen_pixel 640 512))"
near "$(screen_pixel 640 8)" 000000 8 || fail "no black above the picture ($(screen_pixel 640 8))"
# The strip shows at the bottom while the pointer moves and hides after 2 s still.
xdotool mousemove 600 700 mousemove 640 720
strip_shown() { shot >/dev/null; ! near "$(screen_pixel 900 1012)" 000000 10; }
wait_for 5 strip_shown || fail "the strip does not show on pointer motion"
strip_hidden() { shot >/dev/null; near "$(screen_pixel 900 1012)" 000000 10; }
wait_for 5 strip_hidden || fail "the strip did not hide with the pointer ($(screen_pixel 900 1012))"
wait_for 10 focused "$(full_window)" || fail "the full-screen window does not have the keyboard focus"
xdotool key Escape
wait_for 10 left_full_screen || fail "Escape did not give the window back at $before (now $WX $WY $WW $WH)"
xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the window is no longer on top"

dblclick_on WindowsMediaPlayer1
wait_for 10 covers_screen || fail "a double-click on the picture did not cover the screen"
xdotool mousemove 640 512 click --repeat 2 --delay 60 1
wait_for 10 left_full_screen || fail "a double-click did not leave full screen"

# Space pauses: the moving picture of a channel stands still, then moves again.
click_on Picture1
click_on Texturl
type_in 'http://127.0.0.1:8470/tesmo/norvelasx/Night Movies.asx'
click_on Picture2
wait_for 10 server_saw 'GET /media/night%20movies.ts' || fail "the channel was not opened"
picture() { shot >/dev/null; geometry; convert "$TMP/last.png" -crop "250x120+$((WX + 60))+$((WY + 80))" -depth 8 rgb:- | md5sum; }
# moves: the picture changes from what it showed first.
moves() {
  local a
  a=$(picture)
  other() { [ "$(picture)" != "$a" ]; }
  wait_for "$1" other
}
moves 15 || fail "the channel's picture does not move"
click_on WindowsMediaPlayer1   # the player takes the focus
logged=$(log_lines)
keys_in space
wait_for 10 status_after "$logged" Paused || fail "Space did not pause"
# Once the last picture is drawn it stands still, for ten looks in a row. On
# two busy cores a picture decoded before the pause can reach the screen most
# of a second after the status says Paused: the last one is the one that stays
# for two seconds of looks.
stands() {
  still=$(picture)
  local end=$(($(now_ms) + 2000))
  while [ "$(now_ms)" -lt $end ]; do [ "$(picture)" = "$still" ] || return 1; done
}
wait_for 15 stands || fail "the picture moved while paused"
for _ in $(seq 10); do [ "$(picture)" = "$still" ] || fail "the picture moved while paused"; done
keys_in space
moves 10 || fail "a second Space did not play again"
alive || fail "the program ended"
exit 0
