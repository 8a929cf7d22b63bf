#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Every address a manifest names passes the trust rule: a segment, a key, an
# init map, a variant, a segment's redirect and a DASH BaseURL that name a
# local file are not opened, and the status says why; protected media is refused in
# plain words. The planted file is watched with inotify and the program with
# strace. A channel that plays comes after them all: the refusals stopped only
# what needed the refused address.
source "$(dirname "$0")/lib.sh"
unset BANNER_LIB  # strace follows every process; the banner's web engine plays no part here

SECRET=$TMP/secret.ts
cp "$E2E_MEDIA/adaptive/ts/seg0.ts" "$SECRET"
adaptive_www tesmo/norvelasx trust
base=http://127.0.0.1:8470
media="#EXTM3U
#EXT-X-TARGETDURATION:1
#EXT-X-PLAYLIST-TYPE:VOD"
m3u8() { printf '%s\n%s\n' "$media" "$2" >"$WWW/trust/$1.m3u8"; }
m3u8 segment "#EXTINF:1,
file://$SECRET
#EXT-X-ENDLIST"
m3u8 key "#EXT-X-KEY:METHOD=AES-128,URI=\"file://$SECRET\"
#EXTINF:1,
../aes/seg0.ts
#EXT-X-ENDLIST"
m3u8 map "#EXT-X-MAP:URI=\"file://$SECRET\"
#EXTINF:1,
../fmp4/seg0.m4s
#EXT-X-ENDLIST"
m3u8 redirect "#EXTINF:1,
/bounce/seg0.ts
#EXT-X-ENDLIST"
m3u8 drm "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://key\",KEYFORMAT=\"com.example.drm\"
#EXTINF:1,
../ts/seg0.ts
#EXT-X-ENDLIST"
printf '#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\nfile://%s\n' "$SECRET" >"$WWW/trust/variant.m3u8"
printf '<?xml version="1.0"?><MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static" mediaPresentationDuration="PT4S"><BaseURL>file://%s</BaseURL><Period><AdaptationSet mimeType="video/mp4"><SegmentTemplate duration="1" media="s$Number$.m4s"/><Representation id="v" bandwidth="1" height="240"/></AdaptationSet></Period></MPD>\n' "$SECRET" >"$WWW/trust/base.mpd"
printf '{"/bounce/seg0.ts": {"redirect": "file://%s"}}\n' "$SECRET" >"$TMP/routes.json"

local_file="Cannot play: this playlist points to a local file; not played"
rows="0|segment|$local_file
1|key|$local_file
2|map|$local_file
3|variant|$local_file
4|redirect|Cannot play: the server redirected to a local file; not played
5|drm|Cannot play: this channel is protected (DRM); not played
6|base|$local_file"
: >"$WWW/tesmo/list.txt"
while IFS='|' read -r _ name _; do
  ext=m3u8
  [ "$name" = base ] && ext=mpd
  printf '<asx version="3.0"><entry><ref href="%s/trust/%s.%s"/></entry></asx>' "$base" "$name" "$ext" \
    >"$WWW/tesmo/norvelasx/$name.asx"
  printf '%s\r\n' "$name" >>"$WWW/tesmo/list.txt"
done <<<"$rows"
printf '<asx version="3.0"><entry><ref href="%s/ts/index.m3u8"/></entry></asx>' "$base" >"$WWW/tesmo/norvelasx/plays.asx"
printf 'plays\r\n' >>"$WWW/tesmo/list.txt"

start_adaptive --routes "$TMP/routes.json"

watch_file "$SECRET"

log_player
start_traced open,openat,bind,connect


update_channels
while IFS='|' read -r row name why; do
  before=$(log_lines)
  play_row "$row"
  wait_for 15 server_saw "GET /trust/$name." || fail "$name: the manifest was not requested"
  wait_for 20 status_after "$before" "$why" || fail "$name: the status does not say '$why'"
  alive || fail "$name: the program ended"
  echo "ok: $name"
done <<<"$rows"
server_saw "GET /bounce/seg0.ts" || fail "redirect: the segment was not requested"
! server_saw "GET /ts/seg0.ts" || fail "drm: a segment of the protected channel was fetched"

before=$(log_lines)
play_row 7
wait_for 20 status_after "$before" "Playing" || fail "the channel after the refusals does not play"
green() { shot >/dev/null; near "$(pixel 270 200)" 008000 60; }
wait_for 15 green || fail "the channel after the refusals shows no picture (pixel $(pixel 270 200))"
echo "ok: a channel plays after the refusals"

stop_traced
# Every connection goes to the channel server on loopback (or the local display and buses).
! grep -E 'connect\(.*sin_addr=inet_addr\("[^"]*"\)' "$TMP/strace.log" | grep -v '127.0.0.1' ||
  fail "the program connected somewhere other than loopback"
! grep -E 'bind\(.*AF_INET' "$TMP/strace.log" || fail "the program bound a network port"
echo "ok: nothing local was opened, nothing bound"
exit 0
