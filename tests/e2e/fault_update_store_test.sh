#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The channel list update where the document arrives but is odd, or cannot be
# stored: a 50 MB list and binary junk are stored as received and fill the
# panel; a read-only program folder sends the list to the user's data folder
# without a word; a full disk, a folder named list.txt and a read-only data
# folder behind a read-only program folder give a message, keep what was
# there, and fill the panel before the message shows.
# Needs a mount namespace of its own (root), for the read-only and full folders.
if [ -z "${TV_STORE_INSIDE:-}" ]; then
  export TV_STORE_INSIDE=1
  exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

title='channel list update'
message_shown() { [ -n "$(message_window "$title")" ]; }

# update ROW MESSAGE: runs the update with the program already placed; MESSAGE
# is yes when the row must end in a message. Checks that the panel filled.
update() {
  local row=$1 message=$2
  launch_telvane
  local before
  before=$(panel)
  move_on WindowsMediaPlayer1
  click_on Image15
  wait_for 30 server_saw 'GET /tesmo/list.txt 200' || fail "$row: no list was served"
  filled() { [ "$(panel)" != "$before" ]; }
  if [ "$message" = yes ]; then
    wait_for 30 message_shown || fail "$row: no message was shown"
    # The names are in the panel behind the message, not only after it.
    filled || fail "$row: the panel was empty while the message showed"
    close_message "$title" || fail "$row: the message did not close"
  fi
  # The update blocks the program until the panel holds the names; a 50 MB
  # list takes a while on a busy machine.
  wait_for 60 filled || fail "$row: the channel panel did not fill"
  alive || fail "$row: the program ended"
  # A message would follow the filled panel at once.
  if [ "$message" = no ] && wait_for 2 message_shown; then fail "$row: a message was shown"; fi
  stop_telvane
}

read_only() { mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"; }
old_list() { printf 'Old One\r\nOld Two\r\n' >"$APPDIR/list.txt"; cp "$APPDIR/list.txt" "$TMP/old.txt"; }

# Rows whose list is stored: exactly the bytes the server sends.
for mode in huge junk; do
  start_server --list-mode "$mode"
  curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/served.bin"
  : >"$TMP/server.log"
  place_telvane
  old_list
  update "$mode" no
  cmp -s "$APPDIR/list.txt" "$TMP/served.bin" || fail "$mode: list.txt is not the bytes received"
  stop_server
  rm -rf "$APPDIR"
  echo "ok: $mode"
done

# list.txt is a folder: it stays one, with what it held.
start_server
: >"$TMP/server.log"
place_telvane
mkdir "$APPDIR/list.txt"
echo keep >"$APPDIR/list.txt/inside"
update folder yes
[ -d "$APPDIR/list.txt" ] && [ "$(cat "$APPDIR/list.txt/inside")" = keep ] || fail "folder: the folder changed"
[ -z "$(ls "$APPDIR" | grep '\.tmp\.')" ] || fail "folder: a temporary file was left"
rm -rf "$APPDIR"
echo "ok: folder"

# The program folder is read-only. Root ignores file modes, a read-only mount it cannot.
if mount --bind "$TMP" "$TMP" 2>/dev/null; then
  umount "$TMP"
  : >"$TMP/server.log"
  place_telvane
  old_list
  curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/served.bin"
  : >"$TMP/server.log"
  read_only "$APPDIR"
  update read-only no
  cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "read-only: the old list.txt changed"
  cmp -s "$XDG_DATA_HOME/telvane/list.txt" "$TMP/served.bin" || fail "read-only: the list is not in the data folder"
  umount "$APPDIR"
  rm -rf "$APPDIR"
  echo "ok: read-only"

  # Neither the program's folder nor the data folder takes the list.
  rm -rf "$XDG_DATA_HOME"
  mkdir -p "$XDG_DATA_HOME"
  : >"$TMP/server.log"
  place_telvane
  old_list
  read_only "$APPDIR"
  read_only "$XDG_DATA_HOME"
  update both-read-only yes
  cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "both-read-only: the old list.txt changed"
  [ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "both-read-only: something was written in the data folder"
  umount "$APPDIR" "$XDG_DATA_HOME"
  rm -rf "$APPDIR"
  echo "ok: both-read-only"
  stop_server

  # A full disk: a small file system holds the program, the 50 MB list does not fit.
  start_server --list-mode huge
  : >"$TMP/server.log"
  mkdir -p "$APPDIR"
  # Room for the program, its modules and video output (whatever size the build gave them) and 8 MB more.
  room=$(du -sb "$TELVANE_BIN" "$(dirname "$TELVANE_BIN")"/libtelvane-*.so "$(dirname "$TELVANE_BIN")/vlc-plugins" \
    ${BANNER_LIB:+"$BANNER_LIB"} | awk '{ n += $1 } END { print int(n / 1048576) + 8 }')
  [ "$room" -lt 80 ] || fail "disk-full: the program is too large for the test's small file system"
  mount -t tmpfs -o size="${room}m" tmpfs "$APPDIR"
  place_telvane
  old_list
  update disk-full yes
  cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "disk-full: the old list.txt changed"
  [ -z "$(ls "$APPDIR" | grep '\.tmp\.')" ] || fail "disk-full: a temporary file was left"
  umount "$APPDIR"
  echo "ok: disk-full"
else
  echo "skipped: read-only and disk-full (no mount namespace to mount in)"
fi
exit 0
