#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Channel up and down over MPRIS2: Next and Previous walk the channel panel as
# Page Down and Page Up do, and CanGoNext / CanGoPrevious say whether there is
# a channel that way.
E2E_OWN_BUS=1
source "$(dirname "$0")/lib.sh"

dest=org.mpris.MediaPlayer2.telvane
path=/org/mpris/MediaPlayer2
iface=org.mpris.MediaPlayer2.Player
call() { dbus-send --session --print-reply --dest=$dest $path "$@"; }
get() { call org.freedesktop.DBus.Properties.Get string:$iface "string:$1"; }
can() { get "$1" | grep -q "boolean $2"; }

start_server
start_telvane
wait_for 20 get CanGoNext || fail "the player is not on the bus"
can CanGoNext false || fail "CanGoNext with an empty panel: $(get CanGoNext)"
call $iface.Next >/dev/null
get CanGoNext >/dev/null   # answered after Next was handled
server_saw 'GET /tesmo/norvelasx/' && fail "Next played something with an empty panel"

click_on Image15   # update: the panel fills
wait_for 20 test -s "$APPDIR/list.txt" || fail "the list was not stored"
wait_for 10 can CanGoNext true || fail "CanGoNext is not true with a full panel: $(get CanGoNext)"
call $iface.Next >/dev/null
wait_for 20 server_saw 'GET /tesmo/norvelasx/%E0%B8%8A' || fail "Next did not play the first channel"
can CanGoPrevious false || fail "CanGoPrevious on the first channel: $(get CanGoPrevious)"
call $iface.Next >/dev/null
wait_for 20 server_saw 'GET /tesmo/norvelasx/%E0%B8%82' || fail "Next did not play the second channel"
wait_for 10 can CanGoPrevious true || fail "CanGoPrevious is not true on the second channel"
requests=$(grep -c 'GET /tesmo/norvelasx/' "$TMP/server.log")
call $iface.Previous >/dev/null
wait_for 20 sh -c "[ \$(grep -c 'GET /tesmo/norvelasx/' '$TMP/server.log') -gt $requests ]" ||
  fail "Previous played nothing"
[ "$(grep 'GET /tesmo/norvelasx/' "$TMP/server.log" | tail -n1 | cut -c1-30)" = \
  "$(grep 'GET /tesmo/norvelasx/' "$TMP/server.log" | head -n1 | cut -c1-30)" ] || fail "Previous did not play the first channel again"
alive || fail "the program ended"
exit 0
