#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The sizing pad and the restore through real clicks, with the window system's sizes.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane

size_is() { geometry; [ "$WW"x"$WH" = "$1" ]; }
expect_size() { wait_for 15 size_is "$1" || fail "$2: window is ${WW}x$WH, expected $1"; }

# The pad and the title strip stay where they are at any size.
click_on Image5 1;   expect_size 671x435 "a left click on the centre knob"
click_on Image5 3;   expect_size 691x455 "a right click on the centre knob"
click_on Image11 1;  expect_size 691x435 "a click on the up arrow"
click_on Image13 1;  expect_size 671x435 "a click on the left arrow"
dblclick_on Image2;  expect_size 651x415 "a double-click on the title strip"

# One centre click from the default size: the player, panel and plate follow.
click_on Image5 1;   expect_size 671x435 "a second centre click"
blue() { shot >/dev/null; near "$(pixel 300 200)" 0000ff 50; }
wait_for 20 blue || fail "the player does not fill its new place"
shot >/dev/null
expect_pixel 566 300 000000 8    # player 8415 wide from 100 (its black bar): right edge at 568 px
expect_pixel 570 300 a1b7de 14   # the background between player and panel
expect_pixel 574 300 000000 8    # panel from 8575 (572 px), 5710 high from 720 (429 px)
expect_pixel 600 425 000000 8
expect_pixel 420 405 ffffff 80   # the name plate at 5375, 5925
near "$(pixel 420 405)" 0000ff 60 && fail "the name plate is not above the player"
alive || fail "the program ended"
exit 0
