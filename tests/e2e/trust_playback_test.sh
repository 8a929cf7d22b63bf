#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# A channel server may only lead the player to network streams. Playlists and
# redirects that point to a local file, a device or a listening port are not
# played and the status says why; the test's own file is watched with inotify
# and the whole program with strace, which show that nothing was opened or
# bound. A refused entry is skipped: the next one plays.
source "$(dirname "$0")/lib.sh"
unset BANNER_LIB  # strace follows every process; the banner's web engine plays no part here

SECRET=$TMP/secret.ts
cp "$E2E_MEDIA/kestrix.ts" "$SECRET"
UDP_PORT=$((20000 + $$ % 20000))
base=http://127.0.0.1:8470
asx() {
  local refs="" r
  for r in "$@"; do refs+="<entry><ref href=\\\"$r\\\"/></entry>"; done
  printf '{"body": "<asx version=\\"3.0\\">%s</asx>"}' "$refs"
}
cat >"$TMP/routes.json" <<JSON
{
  "/tesmo/kestrix.asx": {"redirect": "file://$SECRET"},
  "/tesmo/list.txt": {"body": "file\r\ndevice\r\nudp\r\nm3u\r\npls\r\nbounce\r\nmulti\r\n"},
  "/tesmo/norvelasx/file.asx": $(asx "file://$SECRET"),
  "/tesmo/norvelasx/device.asx": $(asx "v4l2://" "alsa://hw:0"),
  "/tesmo/norvelasx/udp.asx": $(asx "udp://@:$UDP_PORT"),
  "/tesmo/norvelasx/m3u.asx": {"body": "#EXTM3U\r\nfile://$SECRET\r\n"},
  "/tesmo/norvelasx/pls.asx": {"body": "[playlist]\nNumberOfEntries=1\nFile1=file://$SECRET\n"},
  "/tesmo/norvelasx/bounce.asx": $(asx "$base/media/bounce.ts"),
  "/media/bounce.ts": {"redirect": "file://$SECRET"},
  "/tesmo/norvelasx/multi.asx": $(asx "file://$SECRET" "$base/media/blue.ts"),
  "/media/blue.ts": {"body_file": "$E2E_MEDIA/kestrix.ts", "headers": {"Content-Type": "video/mp2t"}}
}
JSON
start_hostile "$TMP/routes.json"

inotifywait -m -e open,access --format '%e %w' "$SECRET" >"$TMP/inotify.log" 2>"$TMP/inotify.err" &
stage_track $!
wait_for 10 grep -q 'Watches established' "$TMP/inotify.err" || fail "inotifywait did not start"

export QT_LOGGING_RULES="telvane.player.info=true"
# Without a session bus Qt would start one, which strace would then follow and wait for.
export DBUS_SESSION_BUS_ADDRESS=disabled:
TELVANE_WRAP="strace -f -qq -e trace=open,openat,bind -o $TMP/strace.log" start_telvane
PROGRAM_PID=$(pgrep -P "$TELVANE_PID")  # the program itself, beneath strace
stage_track "$PROGRAM_PID"

# status_after LINE TEXT: the player's status became TEXT after log line LINE.
status_after() { tail -n +"$(($1 + 1))" "$TMP/telvane.log" | grep -qF "telvane.player: status $2"; }
log_lines() { wc -l <"$TMP/telvane.log"; }

wait_for 20 status_after 0 "Cannot play: the server redirected to a local file; not played" ||
  fail "start-up: the status does not say that the redirect was refused"
echo "ok: start-up stream redirected to a local file"

empty=$(panel)
click_on Image15
wait_for 15 test -s "$APPDIR/list.txt" || fail "the update did not run"
wait_for 15 panel_shows_other "$empty" || fail "the channel panel did not fill"

local_file="Cannot play: this playlist points to a local file; not played"
# row: panel row | channel | the status that says why
while IFS='|' read -r row name why; do
  before=$(log_lines)
  play_row "$row"
  wait_for 15 server_saw "GET /tesmo/norvelasx/$name.asx" || fail "$name: the server saw no request"
  wait_for 15 status_after "$before" "$why" || fail "$name: the status does not say '$why'"
  alive || fail "$name: the program ended"
  echo "ok: $name"
done <<ROWS
0|file|$local_file
1|device|Cannot play: this playlist points to a device on this computer; not played
2|udp|Cannot play: this playlist points to an address that would listen on a network port; not played
3|m3u|$local_file
4|pls|$local_file
5|bounce|Cannot play: the server redirected to a local file; not played
ROWS
server_saw "GET /media/bounce.ts" || fail "bounce: the stream was not requested"

# The refused first entry is skipped and the second plays (the blue stream).
before=$(log_lines)
play_row 6
wait_for 15 server_saw "GET /media/blue.ts" || fail "multi: the second entry was not requested"
wait_for 15 status_after "$before" "Playing" || fail "multi: the second entry does not play"
blue() { shot >/dev/null; near "$(pixel 270 200)" 0000ff 60; }
wait_for 15 blue || fail "multi: the picture is not the second entry's (pixel $(pixel 270 200))"
echo "ok: multi"

# strace ends with the program it follows.
kill "$PROGRAM_PID"
wait "$TELVANE_PID" 2>/dev/null || true
[ ! -s "$TMP/inotify.log" ] || fail "the local file was opened: $(head -3 "$TMP/inotify.log")"
grep -q 'list.txt' "$TMP/strace.log" || fail "strace saw nothing (it did not follow the program)"
! grep -F "$SECRET" "$TMP/strace.log" || fail "the program opened the local file"
# Sound output may probe /dev/snd; a capture device (camera, TV card, sound capture) is never opened.
! grep -E '"/dev/(video|dvb|snd/pcmC[0-9]+D[0-9]+c)' "$TMP/strace.log" || fail "the program opened a capture device"
! grep -F "sin_port=htons($UDP_PORT)" "$TMP/strace.log" || fail "the program bound the playlist's UDP port"
echo "ok: nothing local was opened or bound"
exit 0
