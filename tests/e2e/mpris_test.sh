#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The desktop's media controls: the real program on a private session bus,
# driven over MPRIS2 with dbus-send as a panel or a media key would.
# The bus runs inside the test's network namespace, where the program is.
E2E_OWN_BUS=1
source "$(dirname "$0")/lib.sh"

dest=org.mpris.MediaPlayer2.telvane
path=/org/mpris/MediaPlayer2
iface=org.mpris.MediaPlayer2.Player
call() { dbus-send --session --print-reply --dest=$dest $path "$@"; }
get() { call org.freedesktop.DBus.Properties.Get string:$iface "string:$1"; }
status_is() { get PlaybackStatus | grep -q "string \"$1\""; }
title_is() { get Metadata | grep -A1 '"xesam:title"' | grep -qF "string \"$1\""; }

# The player's own status says when the picture plays: MPRIS reads Playing
# from the moment a stream starts to open.
log_player
# The monitor writes what it sees in its own time: the checks wait for it.
dbus-monitor --session "type='signal',path='$path',interface='org.freedesktop.DBus.Properties'" \
  >"$TMP/signals.txt" 2>&1 &
stage_track $!
start_server
start_telvane

wait_for 20 grep -qx 'telvane.player: status Playing' "$TMP/telvane.log" || fail "the start-up stream does not play"
status_is Playing || fail "the start-up stream is not Playing over MPRIS: $(get PlaybackStatus)"
title_is Telvane || fail "the title is not the name plate's text: $(get Metadata)"
call org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:Identity | grep -q '"Telvane"' ||
  fail "no Identity"

call $iface.PlayPause >/dev/null || fail "PlayPause was refused"
wait_for 10 status_is Paused || fail "PlayPause did not pause: $(get PlaybackStatus)"
wait_for 10 grep -q 'string "Paused"' "$TMP/signals.txt" || fail "no PropertiesChanged for the pause"
call $iface.PlayPause >/dev/null
wait_for 10 status_is Playing || fail "PlayPause did not resume: $(get PlaybackStatus)"
call $iface.Stop >/dev/null
wait_for 10 status_is Stopped || fail "Stop did not stop: $(get PlaybackStatus)"
call $iface.Play >/dev/null
wait_for 20 status_is Playing || fail "Play did not start again: $(get PlaybackStatus)"

call org.freedesktop.DBus.Properties.Set string:$iface string:Volume variant:double:0.3 >/dev/null ||
  fail "the volume could not be set"
get Volume | grep -q 'double 0.3' || fail "the volume is not 0.3: $(get Volume)"
wait_for 10 grep -q 'double 0.3' "$TMP/signals.txt" || fail "no PropertiesChanged for the volume"

# A channel from the panel: its name on the plate is the title.
update_channels
dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
wait_for 15 title_is 'ช่องหนึ่ง' || fail "the title is not the channel's name: $(get Metadata)"
wait_for 10 grep -qF 'string "ช่องหนึ่ง"' "$TMP/signals.txt" || fail "no PropertiesChanged for the title"
wait_for 20 status_is Playing || fail "the channel is not Playing: $(get PlaybackStatus)"
alive || fail "the program ended"
exit 0
