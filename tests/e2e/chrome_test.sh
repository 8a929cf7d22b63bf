#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Dragging, the hover looks, on top, minimise and exit through real X input.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane

geometry; x0=$WX; y0=$WY
drag Image2 40 30 1 # the title strip, left button
geometry
[ "$WX,$WY" = "$((x0 + 40)),$((y0 + 30))" ] || fail "title strip drag: at $WX,$WY, expected $((x0 + 40)),$((y0 + 30))"
drag Image1 -25 15 3 # the background, right button
geometry
[ "$WX,$WY" = "$((x0 + 15)),$((y0 + 45))" ] || fail "background drag: at $WX,$WY, expected $((x0 + 15)),$((y0 + 45))"
[ "$WW"x"$WH" = 651x415 ] || fail "a drag changed the size"

# Hover: the exit button highlights under the pointer and the title strip resets it.
exit_button() { shot >/dev/null; pixel $(point Image24); }
move_on Image2; normal=$(exit_button)
move_on Image24
lit() { [ "$(exit_button)" != "$normal" ]; }
wait_for 10 lit || fail "the exit button did not highlight"
move_on Image2
unlit() { [ "$(exit_button)" = "$normal" ]; }
wait_for 10 unlit || fail "the title strip did not reset the exit button"

# On top: sets and clears the EWMH above state on the same, mapped, unmoved window.
geometry; before="$WX,$WY,$WW,$WH"
click_on Image23
# The window manager sets the state when it gets to it: wait for it rather than guess.
wait_for 10 sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "not on top after the first click"
geometry; [ "$WX,$WY,$WW,$WH" = "$before" ] || fail "the on-top toggle moved the window"
xwininfo -id "$WID" | grep -q IsViewable || fail "the on-top toggle unmapped the window"
click_on Image22
wait_for 10 sh -c "! xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "still on top after the second click"
[ "$(xdotool search --onlyvisible --name '^Telvane$' | head -n1)" = "$WID" ] || fail "the window was re-created"

# Minimise and restore.
move_on Image25
click_on Image17
wait_for 15 sh -c "xprop -id $WID WM_STATE | grep -q Iconic" || fail "the minimise button did not iconify"
xdotool windowactivate "$WID" 2>/dev/null || xdotool windowmap "$WID"
wait_for 15 sh -c "xprop -id $WID WM_STATE | grep -q Normal" || fail "the window did not come back"
# Back at its size and drawn again: the panel's black beside the background.
drawn() { geometry && [ "$WW"x"$WH" = 651x415 ] && shot >/dev/null && near "$(pixel 600 200)" 000000 8 && near "$(pixel 548 200)" a1b7de 12; }
wait_for 15 drawn || true
geometry; [ "$WW"x"$WH" = 651x415 ] || fail "restored at ${WW}x$WH"
expect_pixel 600 200 000000 8
expect_pixel 548 200 a1b7de 12

# Exit: the pointer moves onto the button, the click ends the program with status 0.
move_on Image24
click_on Image3
wait_for 15 sh -c "! kill -0 $TELVANE_PID" || fail "the exit button did not end the program"
wait "$TELVANE_PID"; rc=$?
[ $rc -eq 0 ] || fail "exit status $rc"
exit 0
