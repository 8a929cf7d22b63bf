#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Typed addresses that cannot play, and odd ones: the program stays alive and
# the player's status text says something other than "Playing".
source "$(dirname "$0")/lib.sh"
log_player
start_server
start_telvane

status() { region 130 389 120 14; }
wait_for 30 sh -c "grep -q 'GET /media/kestrix.ts' '$TMP/server.log'" || fail "the start-up stream was not opened"
# What the strip shows while it plays: the status the log said last, "Playing"
# (the start-up stream has no sound), once drawn (the same in two shots).
last_status() { grep 'telvane.player: status' "$TMP/telvane.log" | tail -n1; }
drawn() { local a; a=$(status); [ "$(last_status)" = 'telvane.player: status Playing' ] && [ "$(status)" = "$a" ] && playing=$a; }
wait_for 30 drawn || fail "the start-up stream does not play: $(last_status)"

# play TEXT [paste]: opens the address box, enters TEXT and presses play.
play() {
  click_on Picture1
  click_on Texturl
  keys_in ctrl+a BackSpace
  if [ "${2:-}" = paste ]; then
    set_clipboard "$1" || fail "could not set the clipboard"
    keys_in ctrl+v
  elif [ -n "$1" ]; then
    type_in "$1"
  fi
  click_on Picture2
}
says_why() { [ "$(status)" != "$playing" ]; }

base=http://127.0.0.1:8470/tesmo/norvelasx
long="$base/$(head -c 10000 /dev/zero | tr '\0' a).asx"
# row: address | how it is entered | what the server must see ("" for nothing;
# the long address is longer than the demo server takes in a request line)
while IFS='|' read -r row address how seen; do
  play "$address" "$how"
  [ -z "$seen" ] || wait_for 15 server_saw "$seen" || fail "$row: the server saw no $seen"
  wait_for 30 says_why || fail "$row: the status text does not say why"
  alive || fail "$row: the program ended"
  echo "ok: $row"
done <<ROWS
404|$base/Nobody.asx|type|GET /tesmo/norvelasx/Nobody.asx 404
garbage|http://127.0.0.1:8470/first.html|type|GET /first.html 200
refused|http://127.0.0.1:1/x.asx|type|
empty||type|
long|$long|paste|
slash query hash|$base/a/b?c=1#d.asx|type|GET /tesmo/norvelasx/a/b?c=1
ROWS

# Names that exist: the address reaches the server, encoded, and plays. Thai
# is pasted: xdotool's typing of combining marks is not reliable.
while IFS='|' read -r row address how seen; do
  play "$address" "$how"
  wait_for 15 server_saw "$seen" || fail "$row: the server saw no $seen"
  alive || fail "$row: the program ended"
  echo "ok: $row"
done <<ROWS
spaces|$base/Night Movies.asx|type|GET /tesmo/norvelasx/Night%20Movies.asx 200
thai|$base/ข่าวเช้า.asx|paste|GET /tesmo/norvelasx/%E0%B8%82%E0%B9%88%E0%B8%B2%E0%B8%A7%E0%B9%80%E0%B8%8A%E0%B9%89%E0%B8%B2.asx 200
ROWS
exit 0
