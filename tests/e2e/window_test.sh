#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The skinned window as a user first sees it.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane

geometry
[ "$WW" = 651 ] && [ "$WH" = 415 ] || fail "window is ${WW}x$WH, expected 651x415"
xprop -id "$WID" _NET_WM_NAME | grep -q '"Telvane"' || fail "title is not Telvane"
# Our icon at every size, exactly as the artwork program draws it (the larger
# sizes follow the first paint).
our_icon() {
  xprop -len 100000000 -notype -id "$WID" -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$TMP/icon.txt" &&
    python3 "$(dirname "$0")/icon_check.py" "$TMP/icon.txt" "$ARTWORK_DIR/hicolor" >"$TMP/icon.out"
}
wait_for 10 our_icon || fail "the window's icon is not ours: $(cat "$TMP/icon.out")"
xprop -id "$WID" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' || fail "the window manager framed the window"

# The start-up stream (solid blue) plays in the player's area under the name plate.
blue_in_player() { shot >/dev/null; near "$(pixel 270 200)" 0000ff 50; }
wait_for 30 blue_in_player || fail "the start-up stream does not show in the player (pixel $(pixel 270 200))"
shot >/dev/null
expect_pixel 548 200 a1b7de 12   # background between the player and the panel
expect_pixel 600 200 000000 8    # the channel panel
expect_pixel 19 68 000000 30     # the address toggle's black tile
expect_pixel 420 388 ffffff 80   # the name plate above the video
near "$(pixel 420 388)" 0000ff 60 && fail "the name plate is covered by the video"
near "$(pixel 150 8)" a1b7de 10 && fail "the title strip is not drawn"
# The banner's page (a dark blue gradient at its left end) in the banner's rectangle.
banner() { shot >/dev/null; near "$(pixel 353 350)" 0b2d6b 30; }
wait_for 30 banner || fail "the banner page does not show (pixel $(pixel 353 350))"
alive || fail "the program ended"

# At twice the size Qt would scale each icon size up; ours stay as drawn.
stop_telvane
QT_SCALE_FACTOR=2 launch_telvane
wait_for 10 our_icon || fail "at 2x, the window's icon is not ours: $(cat "$TMP/icon.out")"
exit 0
