#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Adaptive streams for the tests, made with ffmpeg's own hls and dash muxers:
# MPEG-TS and fMP4 segments, AES-128, byte ranges, a master playlist of three
# variants each in a solid colour of its own (180p red, 360p green, 720p blue),
# separate audio, DASH manifests (one of 1 s segments, one of whole files with a
# segment index), a stream on demand whose colour changes along it, and 1 s
# segments for a live window that the fixture server slides with the clock.
# Every other stream has a colour of its own too, so that a screenshot tells
# which one plays. Made once per folder.
#   make-adaptive.sh OUT
set -euo pipefail
out=$1
stamp=$out/.made-v7
# Tests started together make it once: the others wait for the first.
mkdir -p "$(dirname "$out")"
exec 9>"$out.lock"
flock 9
[ -f "$stamp" ] && exit 0
rm -rf "$out"
mkdir -p "$out"/{ts,fmp4,aes,range,master,audio,dash,sidx,live,radio,vod}
cd "$out"
ff() { ffmpeg -loglevel error -y "$@"; }
colour() { echo "-f lavfi -i color=c=$1:size=$2:rate=25"; }
tone="-f lavfi -i sine=frequency=440:sample_rate=48000"
x264="-c:v libx264 -preset ultrafast -g 25 -keyint_min 25 -sc_threshold 0 -pix_fmt yuv420p"
vod="-f hls -hls_time 1 -hls_playlist_type vod"

# shellcheck disable=SC2086
{
  ff $(colour green 320x240) $tone -t 8 $x264 -c:a aac $vod -hls_segment_filename ts/seg%d.ts ts/index.m3u8
  ff $(colour yellow 320x240) $tone -t 8 $x264 -c:a aac $vod -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
    -hls_segment_filename fmp4/seg%d.m4s fmp4/index.m3u8
  head -c 16 /dev/urandom >aes/key.bin
  printf 'key.bin\n%s\n' "$out/aes/key.bin" >aes/keyinfo
  ff $(colour magenta 320x240) $tone -t 8 $x264 -c:a aac $vod -hls_key_info_file aes/keyinfo \
    -hls_segment_filename aes/seg%d.ts aes/index.m3u8
  rm aes/keyinfo
  ff $(colour cyan 320x240) $tone -t 8 $x264 -c:a aac $vod -hls_flags single_file range/index.m3u8
  # Three variants of one picture, each its own colour, so that a screenshot names the one playing.
  ff $(colour red 320x180) $(colour green 640x360) $(colour blue 1280x720) -t 90 \
    -map 0:v -map 1:v -map 2:v $x264 -b:v:0 150k -b:v:1 600k -b:v:2 2000k $vod -master_pl_name master.m3u8 -var_stream_map "v:0 v:1 v:2" \
    -hls_segment_filename 'master/v%v/seg%d.ts' 'master/v%v/index.m3u8'
  # The same variants live (the fixture server slides each one's window).
  sed 's|/index.m3u8|/live.m3u8|' master/master.m3u8 >master/live-master.m3u8
  ff $(colour white 320x240) $tone -t 8 -map 0:v -map 1:a $x264 -c:a aac $vod -master_pl_name master.m3u8 \
    -var_stream_map "v:0,agroup:aud a:0,agroup:aud,default:yes" \
    -hls_segment_filename 'audio/s%v/seg%d.ts' 'audio/s%v/index.m3u8'
  ff $(colour orange 320x240) $tone -t 8 $x264 -c:a aac -f dash -seg_duration 1 -use_template 1 -use_timeline 1 \
    dash/manifest.mpd
  # Whole files, each with one index of its 1 s fragments (global_sidx), named by SegmentBase.
  frag="-movflags +frag_keyframe+empty_moov+default_base_moof+global_sidx -frag_duration 1000000 -f mp4"
  ff $(colour purple 320x240) -t 8 $x264 $frag sidx/video.mp4
  ff $tone -t 8 -c:a aac $frag sidx/audio.mp4
  python3 - sidx <<'PY'
import struct, sys
def ranges(path):
    data, at = open(path, "rb").read(), 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"sidx":
            return f'indexRange="{at}-{at + size - 1}"', f'range="0-{at - 1}"'
        at += size
    sys.exit(path + ": no sidx")
def rep(kind, attrs):
    index, init = ranges(f"{sys.argv[1]}/{kind}.mp4")
    return (f'<AdaptationSet contentType="{kind}"><Representation id="{kind}" mimeType="{kind}/mp4" {attrs}>'
            f'<BaseURL>{kind}.mp4</BaseURL><SegmentBase {index}><Initialization {init}/></SegmentBase>'
            '</Representation></AdaptationSet>')
open(f"{sys.argv[1]}/manifest.mpd", "w").write(
    '<?xml version="1.0"?><MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static" '
    'mediaPresentationDuration="PT8S" minBufferTime="PT1S"><Period>'
    + rep("video", 'bandwidth="10000" height="240"') + rep("audio", 'bandwidth="69000"') + "</Period></MPD>")
PY
  ff $(colour gray 320x240) $tone -t 90 $x264 -c:a aac -f hls -hls_time 1 -hls_list_size 0 \
    -hls_segment_filename live/seg%d.ts live/all.m3u8
  # On demand, red for 40 s and then blue for 10 s: a seek past 80 % shows
  # blue long before playing on would.
  ff $(colour red 320x240) $(colour blue 320x240) $tone -filter_complex \
    "[0:v]trim=duration=40[a];[1:v]trim=duration=10,setpts=PTS-STARTPTS[b];[a][b]concat=n=2:v=1:a=0[v]" \
    -map '[v]' -map 2:a -t 50 $x264 -c:a aac $vod -hls_segment_filename vod/seg%d.ts vod/index.m3u8
  # A station's sound, with an ID3 tag in front as stations send it.
  ff $tone -t 20 -c:a libmp3lame -b:a 64k -id3v2_version 3 -metadata title=tone radio/station.mp3
}
touch "$stamp"
