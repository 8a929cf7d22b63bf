#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# A whole evening without a pointer, through real X key input only: Shift+Tab
# reaches the update button and Space fills the panel; Home, Down and Enter on
# the panel play its row; Page Down on the player plays the next row; Space on
# the exit button ends the program.
source "$(dirname "$0")/lib.sh"
start_server
start_telvane
xdotool windowactivate --sync "$WID"

# The window handles its keys in order: each key acts on what the one before left.
keys() { keys_in --delay 80 "$@"; }

# From the player back round the title strip: exit, minimise, the panel
# toggle, the sizing pad's five, on top, update.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys space
wait_for 20 server_saw 'GET /tesmo/list.txt 200' || fail "Space on the update button downloaded no list"
wait_for 15 test -s "$APPDIR/list.txt" || fail "the list was not stored"

# On round to the panel: on top, the pad, the panel toggle, minimise, exit, the player, the panel.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys Home Down Down Return
wait_for 20 server_saw 'GET /tesmo/norvelasx/Night%20Movies.asx' || fail "Enter on the panel did not play its row"

keys shift+Tab   # the player
keys Next        # Page Down
wait_for 20 server_saw 'GET /tesmo/norvelasx/Retro%20WMV.asx' || fail "Page Down on the player did not play the next row"
alive || fail "the program ended early"

keys shift+Tab   # exit
keys space
wait_for 20 sh -c "! kill -0 $TELVANE_PID" || fail "Space on the exit button did not end the program"
exit 0
