#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# With the channel server gone the update says so, keeps running and keeps the old list.
source "$(dirname "$0")/lib.sh"
mkdir -p "$APPDIR"
printf 'Old One\r\nOld Two\r\n' >"$APPDIR/list.txt"
cp "$APPDIR/list.txt" "$TMP/old.txt"
start_telvane

click_on Image15
wait_for 30 sh -c "xdotool search --onlyvisible --name 'channel list' | grep -q ." || fail "no message was shown"
alive || fail "the program ended"
cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "the old list.txt changed"
close_message 'channel list' || fail "the message did not close"

# The button is ready again: with the server back the update works.
start_server
click_on Image15
wait_for 15 sh -c "grep -q 'GET /tesmo/list.txt 200' '$TMP/server.log'" || fail "the retry did not download"
wait_for 15 sh -c "! cmp -s '$APPDIR/list.txt' '$TMP/old.txt'" || fail "the retry did not store the list"
alive || fail "the program ended"
exit 0
