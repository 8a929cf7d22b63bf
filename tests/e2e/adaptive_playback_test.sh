#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# HLS and DASH channels through the real program: each published form shows
# its own colour; a master playlist plays the variant that fits the picture
# (360p green in the window, 720p blue in full screen); the start-up channel
# is live, and its playlist is fetched again as the window slides on, with no
# position bar. A stream on demand has one, and a click on it moves the
# picture on to that place; over MPRIS it can seek, has its length, and
# SetPosition moves the picture too. A radio station shows black, not the last
# channel's picture, and its title. Without the module that reads them,
# adaptive channels say so.
E2E_OWN_BUS=1
source "$(dirname "$0")/lib.sh"

adaptive_www tesmo/norvelasx
base=http://127.0.0.1:8470
asx() { printf '<asx version="3.0"><entry><ref href="%s"/></entry></asx>' "$base$2" >"$WWW/tesmo/norvelasx/$1.asx"; }
printf '<asx version="3.0"><entry><ref href="%s/live/live.m3u8"/></entry></asx>' "$base" >"$WWW/tesmo/kestrix.asx"
# row | channel | its manifest | the colour it shows
rows="0|master|/master/live-master.m3u8|008000
1|fmp4|/fmp4/index.m3u8|ffff00
2|aes|/aes/index.m3u8|ff00ff
3|range|/range/index.m3u8|00ffff
4|audio|/audio/master.m3u8|ffffff
5|dash|/dash/manifest.mpd|ffa500
6|radio|/radio/station.mp3|000000
7|vod|/vod/index.m3u8|ff0000"
: >"$WWW/tesmo/list.txt"
while IFS='|' read -r _ name path _; do
  asx "$name" "$path"
  printf '%s\r\n' "$name" >>"$WWW/tesmo/list.txt"
done <<<"$rows"

start_adaptive
log_player
start_telvane
mpris() { dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.telvane /org/mpris/MediaPlayer2 "$@"; }
mpris_get() { mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1"; }
colour_is() { shot >/dev/null; near "$(pixel 270 200)" "$1" 60; }
reloads() { grep -c 'GET /live/live.m3u8' "$TMP/server.log" || true; }
# position_bar: "LEFT RIGHT Y", the strip's position bar in window pixels (its
# groove, along the strip's middle, in the track's or the fill's colour); fails without one.
position_bar() {
  shot >/dev/null
  geometry
  local y=$((WindowsMediaPlayer1_T + WindowsMediaPlayer1_H - 12))
  convert "$TMP/last.png" -crop "${WindowsMediaPlayer1_W}x1+$((WX + WindowsMediaPlayer1_L))+$((WY + y))" -depth 8 txt:- |
    python3 -c '
import re, sys
left, y = int(sys.argv[1]), int(sys.argv[2])
xs = []
for line in sys.stdin:
    m = re.match(r"(\d+),0: .*#([0-9A-Fa-f]{6})", line)
    if not m:
        continue
    r, g, b = (int(m.group(2)[i:i + 2], 16) for i in (0, 2, 4))
    if max(abs(r - 0x0b), abs(g - 0x16), abs(b - 0x2c)) < 12 or max(abs(r - 0x5c), abs(g - 0xa8), abs(b - 0xff)) < 12:
        xs.append(int(m.group(1)))
if len(xs) < 40:
    sys.exit(1)
print(left + min(xs), left + max(xs), y)
' "$WindowsMediaPlayer1_L" "$y"
}
# filled_to FRACTION: the bar's fill reaches past that fraction of it.
filled_to() {
  local l r y
  read -r l r y < <(position_bar) || return 1
  near "$(pixel $((l + (r - l) * $1 / 100)) "$y")" 5ca8ff 12
}

wait_for 30 colour_is 808080 || fail "the live start-up channel does not show (pixel $(pixel 270 200))"
! position_bar >/dev/null || fail "the live channel shows a position bar"
mpris_get CanSeek | grep -q 'boolean false' || fail "the live channel can seek over MPRIS"
first=$(reloads)
wait_for 20 sh -c "[ \$(grep -c 'GET /live/live.m3u8' '$TMP/server.log') -ge $((first + 3)) ]" ||
  fail "the live playlist was not fetched again ($(reloads) times)"
colour_is 808080 || fail "the live channel stopped showing (pixel $(pixel 270 200))"
echo "ok: live, playlist fetched $(reloads) times"

update_channels
while IFS='|' read -r row name path want; do
  play_row "$row"
  wait_for 15 server_saw "GET $path" || fail "$name: the manifest was not requested"
  wait_for 20 colour_is "$want" || fail "$name: the picture is not $want (pixel $(pixel 270 200))"
  alive || fail "$name: the program ended"
  if [ "$name" = radio ]; then
    wait_for 20 grep -qE "status Playing.* — Song สวัสดี - It's on$" "$TMP/telvane.log" ||
      fail "radio: the status does not show the station's title"
  fi
  echo "ok: $name"
  if [ "$name" = vod ]; then
    bar=$(position_bar) || fail "vod: no position bar"
    read -r l r y <<<"$bar"
    filled_to 50 && fail "vod: the position bar is past half-way before the click"
    click_at $((l + (r - l) * 85 / 100)) "$y"
    # 85 % of 50 s is 42.5 s: past the turn from red to blue at 40 s.
    wait_for 20 colour_is 0000ff || fail "vod: the picture did not move on to the place clicked (pixel $(pixel 270 200))"
    filled_to 80 || fail "vod: the position bar did not move to the place clicked"
    echo "ok: vod has a position bar, and a click on it moves the picture there"
    mpris_get CanSeek | grep -q 'boolean true' || fail "vod: MPRIS cannot seek: $(mpris_get CanSeek)"
    mpris_get Metadata | grep -A1 '"mpris:length"' | grep -q 'int64 50000000' ||
      fail "vod: no 50 s length in MPRIS: $(mpris_get Metadata)"
    track=$(mpris_get Metadata | grep -o '/org/telvane/track/[0-9]*')
    # 10 s: back before the turn to blue.
    mpris org.mpris.MediaPlayer2.Player.SetPosition "objpath:$track" int64:10000000 >/dev/null ||
      fail "vod: SetPosition was refused"
    wait_for 20 colour_is ff0000 || fail "vod: SetPosition did not move the picture back (pixel $(pixel 270 200))"
    at=$(mpris_get Position | awk '/int64/ {print $3}')
    [ "$at" -ge 9000000 ] && [ "$at" -lt 30000000 ] || fail "vod: the position is not near 10 s: $at"
    echo "ok: vod seeks over MPRIS"
  fi
  if [ "$name" = master ]; then
    # The window's picture is 337 lines high: the 360p variant; the 720p one only once, to learn its streams.
    ! grep -E 'GET /master/v2/seg' "$TMP/server.log" | sed -n 2p | grep -q . ||
      fail "master: the 720p variant was fetched in the window"
    dblclick_on WindowsMediaPlayer1
    screen_blue() { import -window root "$TMP/last.png" 2>/dev/null; near "$(convert "$TMP/last.png" -crop 1x1+640+512 -depth 8 txt:- | awk 'NR==2 {print $3}' | tr -d '#' | cut -c1-6)" 0000ff 60; }
    wait_for 20 screen_blue || fail "master: full screen does not step up to the 720p variant"
    xdotool mousemove 640 512 click --repeat 2 --delay 60 1
    wait_for 20 colour_is 008000 || fail "master: leaving full screen does not step down (pixel $(pixel 270 200))"
    echo "ok: master steps up in full screen and down again"
  fi
done <<<"$rows"

# Without the adaptive reader's module the program runs on: the live start-up
# channel says why it cannot play, and stderr why once.
stop_telvane
rm -f "$APPDIR/libtelvane-source.so"
launch_telvane
wait_for 20 grep -q 'status .*the video library did not start' "$TMP/telvane.log" ||
  fail "no module: the status does not say why: $(grep status "$TMP/telvane.log" | tail -2)"
[ "$(grep -c 'telvane: no adaptive streams: libtelvane-source.so was not found' "$TMP/telvane.log")" = 1 ] ||
  fail "no module: not one message on stderr"
alive || fail "no module: the program ended"
echo "ok: without the adaptive reader's module"
exit 0
