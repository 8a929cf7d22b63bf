#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The channel list update against a server that fails in each way it can: the
# program keeps running, says so in a message, keeps the old list.txt byte for
# byte and leaves the channel panel as it was.
#
# A server that never answers makes the program wait for its 60 s time-out,
# which is too long here: that row checks that the waiting program is alive and
# the old list untouched, then stops the server, which ends the request with an
# error. The time-out itself is covered by the downloader's integration test.
source "$(dirname "$0")/lib.sh"

title='channel list update'

# A listener that takes each connection and resets it without a word. No
# linger: nothing stays behind in TIME_WAIT on the program's port.
start_closer() {
  timeout 60 python3 -c '
import socket, struct
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 8470))
s.listen(8)
while True:
    c, _ = s.accept()
    c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    c.close()' 2>"$TMP/closer.log" &
  SERVER_PID=$!
  stage_track "$SERVER_PID"
  stage_listening || fail "the closing listener did not start: $(tail -1 "$TMP/closer.log")"
}

# Starts the program over an old list, runs the update, and waits for its message.
update_fails() {
  local row=$1
  mkdir -p "$APPDIR"
  printf 'Old One\r\nOld Two\r\n' >"$APPDIR/list.txt"
  cp "$APPDIR/list.txt" "$TMP/old.txt"
  start_telvane
  before=$(panel)
  # The pointer may still rest where the last row's click left it; a real
  # move first makes the press arrive as over a fresh window.
  move_on WindowsMediaPlayer1
  click_on Image15
  if [ "$row" = silent ]; then
    wait_for 15 server_saw 'GET /tesmo/list.txt -' || fail "$row: the request did not arrive"
    alive || fail "$row: the program ended while it waited"
    cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "$row: list.txt changed while it waited"
    stop_server
  fi
  wait_for 30 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '$title')\" ]" || fail "$row: no message was shown"
  alive || fail "$row: the program ended"
  cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "$row: the old list.txt changed"
  close_message "$title" || fail "$row: the message did not close"
  # Where the message stood the window is drawn again, the panel as it was.
  as_before() { [ "$(panel)" = "$before" ]; }
  wait_for 10 as_before || fail "$row: the channel panel changed"
  alive || fail "$row: the program ended after the message"
  stop_telvane
}

# row: how the server fails
for row in down closes 404 500 cut loop silent; do
  case $row in
    down) ;;
    closes) start_closer ;;
    404) start_server --list-mode 404 ;;
    500) start_server --list-mode 500 ;;
    cut) start_server --list-mode cut ;;
    loop) start_server --list-mode loop ;;
    silent) start_server --list-mode silent ;;
  esac
  update_fails "$row"
  [ "$row" = down ] || stop_server
  echo "ok: $row"
done
exit 0
