#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Streams a hostile server shapes to mislead the player: redirects with
# bodies of their own, TS files whose head is also an archive's, a stream that
# goes silent with its connection held, and failures that each have their own
# words. Last, a typed mms:// address, whose server may not make the program
# open a local file (watched with inotify) or bind a port (strace).
source "$(dirname "$0")/lib.sh"
unset BANNER_LIB  # strace follows every process; the banner's web engine plays no part here

blue=$E2E_MEDIA/kestrix.ts
python3 "$(dirname "$0")/archive_headed.py" tar "$blue" "$TMP/tar.ts"
python3 "$(dirname "$0")/archive_headed.py" lha "$blue" "$TMP/lha.ts"
# An MP4 with its index at the end: the player must go there and back.
ffmpeg -loglevel error -y -f lavfi -i color=c=blue:size=320x240:rate=25 -t 4 -c:v libx264 -pix_fmt yuv420p \
  "$TMP/clip.mp4"
# A flood of null packets, 7 MB: no picture and no sound for longer than the open time-out.
python3 -c "import sys; sys.stdout.buffer.write((b'\x47\x1f\xff\x10' + b'\xff' * 184) * 40000)" >"$TMP/null.ts"
# An ASF file with tar's magic at byte 257, where no lead-in can go.
python3 -c "import sys; b = bytearray(open(sys.argv[1], 'rb').read()); b[257:262] = b'ustar'; sys.stdout.buffer.write(b)" \
  "$E2E_MEDIA/green.wmv" >"$TMP/tar.wmv"
SECRET=$TMP/secret.ts
cp "$blue" "$SECRET"

base=http://127.0.0.1:8470
ts='"headers": {"Content-Type": "video/mp2t"}'
asx() { printf '{"body": "<asx version=\\"3.0\\"><entry><ref href=\\"%s\\"/></entry></asx>"}' "$1"; }
hops=""
for i in $(seq 1 11); do hops+="\"/media/hop$i\": {\"redirect\": \"$base/media/hop$((i + 1))\"},"; done
cat >"$TMP/routes.json" <<JSON
{
  "/tesmo/kestrix.asx": $(asx "$base/media/none.ts"),
  "/tesmo/list.txt": {"body": "html302\r\nasx302\r\ntar\r\nlha\r\nstall\r\nhops\r\nloop\r\nheader\r\nlength\r\nhuge\r\nrange\r\nnulls\r\ntarwmv\r\n"},
  "/tesmo/norvelasx/html302.asx": $(asx "$base/media/html302.ts"),
  "/media/html302.ts": {"redirect": "$base/media/blue.ts", "headers": {"Content-Type": "text/html"},
    "body": "<html><head><title>302 Found</title></head><body><center><h1>302 Found</h1></center><hr><center>nginx</center></body></html>\r\n"},
  "/tesmo/norvelasx/asx302.asx": {"redirect": "$base/media/blue.ts",
    "body": "<asx version=\"3.0\"><entry><ref href=\"$base/media/decoy.ts\"/></entry></asx>"},
  "/media/blue.ts": {"body_file": "$blue", $ts},
  "/media/decoy.ts": {"body_file": "$blue", $ts},
  "/tesmo/norvelasx/tar.asx": $(asx "$base/media/tar.ts"),
  "/media/tar.ts": {"body_file": "$TMP/tar.ts", $ts},
  "/tesmo/norvelasx/lha.asx": $(asx "$base/media/lha.ts"),
  "/media/lha.ts": {"body_file": "$TMP/lha.ts", $ts},
  "/tesmo/norvelasx/stall.asx": $(asx "$base/media/stall.ts"),
  "/media/stall.ts": {"body_file": "$blue", "stall_after": $(($(stat -c %s "$blue") / 2 / 188 * 188)), "chunked": true},
  "/tesmo/norvelasx/hops.asx": $(asx "$base/media/hop1"),
  $hops
  "/tesmo/norvelasx/loop.asx": $(asx "$base/media/loop"),
  "/media/loop": {"redirect": "$base/media/loop"},
  "/tesmo/norvelasx/header.asx": $(asx "$base/media/header.ts"),
  "/media/header.ts": {"body_file": "$blue", "header_bytes": 10000000},
  "/tesmo/norvelasx/length.asx": $(asx "$base/media/length.ts"),
  "/media/length.ts": {"body_file": "$blue", "length": "-5"},
  "/tesmo/norvelasx/huge.asx": {"body_repeat": ["<!-- -->", 600000]},
  "/tesmo/norvelasx/range.asx": $(asx "$base/media/clip.mp4"),
  "/media/clip.mp4": {"body_file": "$TMP/clip.mp4", "lying_range": true},
  "/tesmo/norvelasx/nulls.asx": $(asx "$base/media/nulls.ts"),
  "/media/nulls.ts": {"body_file": "$TMP/null.ts", "trickle": [18800, 0.05]},
  "/tesmo/norvelasx/tarwmv.asx": $(asx "$base/media/tar.wmv"),
  "/media/tar.wmv": {"body_file": "$TMP/tar.wmv"},
  "/live": {"redirect": "file://$SECRET"}
}
JSON
start_hostile "$TMP/routes.json"
# Port 80 too: where MMS over HTTP goes for an mms:// address without a port.
python3 "$(dirname "$0")/hostile_server.py" --port 80 --log "$TMP/server80.log" "$TMP/routes.json" >/dev/null 2>&1 &
stage_track $!
wait_for 10 bash -c "exec 3<>/dev/tcp/127.0.0.1/80" 2>/dev/null || fail "the port-80 server did not start"

watch_file "$SECRET"

log_player
start_traced open,openat,bind


update_channels

# row: panel row | channel | the status it must reach | the request that shows the way
while IFS='|' read -r row name why seen; do
  before=$(log_lines)
  play_row "$row"
  wait_for 15 server_saw "GET $seen" || fail "$name: the server saw no GET $seen"
  # The stall rule gives a playing stream 15 s without progress.
  wait_for 40 status_after "$before" "$why" || fail "$name: the status does not say '$why'"
  alive || fail "$name: the program ended"
  echo "ok: $name"
done <<ROWS
0|html302|Playing|/media/blue.ts
1|asx302|Playing|/media/blue.ts
2|tar|Playing|/media/tar.ts
3|lha|Playing|/media/lha.ts
4|stall|The stream was lost; reconnecting|/media/stall.ts
5|hops|Cannot play: the server redirected more than 10 times|/media/hop11
6|loop|Cannot play: the server redirects in a loop|/media/loop
7|header|Cannot play: the server's answer has headers too large to read|/media/header.ts
8|length|Cannot play: the server gave the stream an impossible length|/media/length.ts
9|huge|Cannot play: the playlist is larger than 4 MiB|/tesmo/norvelasx/huge.asx
10|range|Cannot play: the server sent another part of the stream than the one asked for|/media/clip.mp4
11|nulls|Cannot play: the stream holds no picture or sound|/media/nulls.ts
12|tarwmv|Cannot play: the stream is made to look like an archive; not played|/media/tar.wmv
ROWS
! server_saw "GET /media/decoy.ts" || fail "asx302: the redirect's own body was read as a playlist"

# A typed mms address: MMS over TCP to the ASF reader only; neither MMS over
# UDP (a bound port) nor MMS over HTTP on port 80 (whose 302 here names a
# local file, which libvlc's own MMS input played).
before=$(log_lines)
click_on Picture1
click_on Texturl
keys_in ctrl+a BackSpace
type_in "mms://127.0.0.1/live"
click_on Picture2
wait_for 30 status_after "$before" "Cannot play" || fail "typed mms: the status does not say it cannot play"
alive || fail "typed mms: the program ended"

stop_traced
! grep -E 'bind\(.*AF_INET6?.*sin6?_port=htons\([1-9]' "$TMP/strace.log" || fail "the program bound a network port"
! grep -q "GET /live" "$TMP/server80.log" || fail "typed mms: MMS over HTTP was tried"
echo "ok: typed mms opened and bound nothing"
exit 0
