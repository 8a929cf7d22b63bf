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

watch_file "$SECRET"

log_player
start_traced open,openat,bind


wait_for 20 status_after 0 "Cannot play: the server redirected to a local file; not played" ||
  fail "start-up: the status does not say that the redirect was refused"
echo "ok: start-up stream redirected to a local file"

update_channels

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

stop_traced
# Sound output may probe /dev/snd; a capture device (camera, TV card, sound capture) is never opened.
! grep -E '"/dev/(video|dvb|snd/pcmC[0-9]+D[0-9]+c)' "$TMP/strace.log" || fail "the program opened a capture device"
! grep -F "sin_port=htons($UDP_PORT)" "$TMP/strace.log" || fail "the program bound the playlist's UDP port"
echo "ok: nothing local was opened or bound"
exit 0
