#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The streams of the end-to-end tests: the demo's channels, with a solid blue
# start-up stream so that a screenshot can tell it is playing. The adaptive
# streams may live in a folder of their own, shared with the integration tests
# (OUT/adaptive then links to it).
#   make-media.sh OUT [ADAPTIVE]
set -euo pipefail
out=$1
adaptive=${2:-$out/adaptive}
"$(dirname "$0")/../../demo/make-media" "$out" --no-hd >/dev/null
if [ ! -s "$out/.e2e-kestrix" ]; then
  ffmpeg -loglevel error -y -f lavfi -i color=c=blue:size=320x240:rate=25 -t 4 -c:v libx264 -g 25 \
    -pix_fmt yuv420p -f mpegts "$out/kestrix.ts.part"
  mv "$out/kestrix.ts.part" "$out/kestrix.ts"
  touch "$out/.e2e-kestrix"
fi
"$(dirname "$0")/make-adaptive.sh" "$adaptive"
if [ "$adaptive" != "$out/adaptive" ]; then
  [ -L "$out/adaptive" ] || rm -rf "$out/adaptive"  # a copy of its own from before
  ln -sfn "$adaptive" "$out/adaptive"
fi
