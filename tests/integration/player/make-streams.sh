#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The player tests' streams, made once per folder rather than in every test
# process: a CTest fixture makes them before the tests start, and a test run
# on its own makes them on first use. The stamp is this script's own hash, so
# a changed stream is made again; the build trees may share one folder.
#   make-streams.sh OUT
set -euo pipefail
out=$(realpath -m "$1")
stamp=$out/.made-$(sha1sum "$0" | cut -c1-12)
# Tests started together make them once: the others wait for the first.
mkdir -p "$(dirname "$out")"
exec 9>"$out.lock"
flock 9
[ -f "$stamp" ] && exit 0
rm -rf "$out"
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -v error -y "$@"; }
colour() { echo "-f lavfi -i color=c=$1:size=320x240:rate=25"; }
tone="-f lavfi -i sine=frequency=440"
x264="-c:v libx264 -preset ultrafast -g 25"

# shellcheck disable=SC2046,SC2086 # options in words on purpose
{
  ff $(colour red) $tone -t 2 -c:v wmv2 -c:a wmav2 -f asf red.wmv
  ff $(colour green) $tone -t 8 $x264 -c:a aac -f mpegts green.ts
  ff $(colour green) $tone -t 6 $x264 -c:a aac -f mpegts green-6s.ts
  ff $(colour green) -t 8 -c:v wmv2 -f asf green.wmv
  ff $(colour green) -t 2 $x264 -f mpegts short.ts
  # One colour, (220, 60, 140), as broadcasters encode it: BT.709 in high
  # definition, BT.601 below, and once in full range (JPEG levels). Read
  # with the wrong matrix it is 20 levels off, with the wrong range 13.
  pink=color=c=0xdc3c8c:rate=25:size=
  ff -f lavfi -i "${pink}1920x1080,format=rgb24,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p" \
    -colorspace bt709 -t 2 $x264 -an -f mpegts pink709.ts
  ff -f lavfi -i "${pink}720x576,format=rgb24,scale=out_color_matrix=bt601:out_range=tv,format=yuv420p" \
    -t 2 $x264 -an -f mpegts pink601.ts
  ff -f lavfi -i "${pink}640x480,format=rgb24,scale=out_color_matrix=bt601:out_range=pc,format=yuvj420p" \
    -t 2 $x264 -an -f mpegts pinkfull.ts
}
touch "$stamp"
