#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# A live master playlist whose 360p variant slows to a trickle after a while:
# the player steps down to the 180p one (green, then red), and keeps playing
# without the status leaving "Playing" and without waiting for the slow
# segment: between two whole video segments no wait longer than the live
# window's one a second, one segment more, and half a second of slack.
source "$(dirname "$0")/lib.sh"

adaptive_www tesmo
printf '<asx version="3.0"><entry><ref href="http://127.0.0.1:8470/master/live-master.m3u8"/></entry></asx>' \
  >"$WWW/tesmo/kestrix.asx"
SLOW_AFTER=12
start_adaptive --times "$TMP/times.log" --throttle "/master/v1/seg=1500@$SLOW_AFTER"
started=$SECONDS

log_player
start_telvane
colour_is() { shot >/dev/null; near "$(pixel 270 200)" "$1" 60; }
wait_for 30 colour_is 008000 || fail "the 360p variant does not show first (pixel $(pixel 270 200))"
[ $((SECONDS - started)) -lt "$SLOW_AFTER" ] || fail "the channel took longer to show than the test allows"
echo "ok: 360p at the default size"
wait_for 40 colour_is ff0000 || fail "no step down to the 180p variant (pixel $(pixel 270 200))"
grep -q 'GET /master/v0/seg[1-9]' "$TMP/server.log" || fail "the 180p variant's segments were not fetched"
echo "ok: stepped down after the link slowed"
# The longest wait between two video segments that came whole, from the first on.
longest_wait() {
  grep -E ' whole /master/v[0-9]/seg' "$TMP/times.log" | sort -n -k2 |
    awk 'NR > 1 && $2 - last > most { most = $2 - last } { last = $2 } END { printf "%.1f\n", most }'
}
lower_segments() { grep -c 'GET /master/v0/seg' "$TMP/server.log" || true; }
lower=$(lower_segments)
wait_for 20 sh -c "[ \$(grep -c 'GET /master/v0/seg' '$TMP/server.log') -ge $((lower + 3)) ]" ||
  fail "the 180p variant did not go on"
wait=$(longest_wait)
echo "longest wait for a video segment: $wait s"
awk -v w="$wait" 'BEGIN { exit !(w <= 2.5) }' || fail "the picture waited $wait s for a segment"
# From the first "Playing" on, the status never said anything else.
statuses=$(grep -o 'telvane.player: status .*' "$TMP/telvane.log" | sed -n '/status Playing/,$p' | sort -u)
! grep -v 'status Playing' <<<"$statuses" || fail "the status left Playing: $statuses"
alive || fail "the program ended"
exit 0
