#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# With no sound device the picture plays, the status says "no sound output",
# and the program writes a few lines to stderr, not a stream of them for every
# block of sound. Channels with a tone are changed through the real panel.
source "$(dirname "$0")/lib.sh"
unset PULSE_SERVER
export PULSE_RUNTIME_PATH=$TMP/no-pulse  # no sound server to reach
# The status, and the time points that count the pictures drawn.
export QT_LOGGING_RULES="telvane.player.info=true;telvane.timing.info=true"
start_server
start_telvane
update_channels

for row in 0 2 0 2; do  # the channels with a tone, twice each
  before=$(log_lines)
  play_row "$row"
  wait_for 15 status_after "$before" "Playing; no sound output" ||
    fail "row $row: the status does not say 'Playing; no sound output'"
  # Two seconds of the stream (50 pictures drawn), whose sound has nowhere to go.
  drawn=$(grep -c 'telvane.timing: frame-drawn' "$TMP/telvane.log" || true)
  played_on() { [ "$(grep -c 'telvane.timing: frame-drawn' "$TMP/telvane.log")" -ge $((drawn + 50)) ]; }
  wait_for 30 played_on || fail "row $row: the picture stands still"
done
alive || fail "the program ended"
ours='^telvane\.(player|timing): '
noise=$(grep -Evc "$ours" "$TMP/telvane.log" || true)
echo "stderr: $noise lines besides the status in four channel changes"
[ "$noise" -le 40 ] || fail "the program wrote $noise lines to stderr: $(grep -Ev "$ours" "$TMP/telvane.log" | sort | uniq -c | sort -rn | head -5)"
exit 0
