#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The program as the desktop starts it: `telvane URL` plays the address, a
# second start hands its address to the first window (one window, one MPRIS
# name), --version answers without a window; over MPRIS, OpenUri plays as if
# typed, a change of channel never reads Stopped, and Quit ends the program.
# The session bus is private and runs inside the test's network namespace.
E2E_OWN_BUS=1
source "$(dirname "$0")/lib.sh"

dest=org.mpris.MediaPlayer2.telvane
path=/org/mpris/MediaPlayer2
iface=org.mpris.MediaPlayer2.Player
base=http://127.0.0.1:8470/tesmo/norvelasx
call() { dbus-send --session --print-reply --dest=$dest $path "$@"; }
get() { call org.freedesktop.DBus.Properties.Get string:"${2:-$iface}" "string:$1"; }
status_is() { get PlaybackStatus | grep -q "string \"$1\""; }
windows() { xdotool search --onlyvisible --name '^Telvane$' 2>/dev/null | wc -l; }
names() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
    grep -c 'org.mpris.MediaPlayer2.telvane' || true
}

place_telvane
# --version and --help answer and end, with no window and no bus name.
version=$("$APPDIR/telvane" --version) || fail "--version did not exit 0"
[[ $version == "Telvane "[0-9]* ]] || fail "--version printed \"$version\""
"$APPDIR/telvane" --help | grep -q -- '--version' || fail "--help does not list --version"
"$APPDIR/telvane" --no-such-option 2>"$TMP/bad.txt" && fail "an unknown option was accepted"
grep -q 'no-such-option' "$TMP/bad.txt" || fail "an unknown option was not named: $(cat "$TMP/bad.txt")"
[ "$(windows)" = 0 ] || fail "a window appeared for --version or --help"
[ "$(names)" = 0 ] || fail "--version or --help took the MPRIS name"

# The player's own status says when a picture plays (MPRIS reads Playing from
# the moment a stream starts to open).
log_player
plays() { [ "$(grep -c '^telvane.player: status Playing' "$TMP/telvane.log")" -ge "$1" ]; }
start_server
dbus-monitor --session "type='signal',path='$path',interface='org.freedesktop.DBus.Properties'" \
  >"$TMP/signals.txt" 2>&1 &
stage_track $!
launch_telvane "$base/Red.asx"
wait_for 15 server_saw 'GET /tesmo/norvelasx/Red.asx' || fail "telvane URL did not play the address"
wait_for 20 plays 1 || fail "the address does not play"
status_is Playing || fail "the address is not Playing over MPRIS: $(get PlaybackStatus)"
server_saw 'GET /tesmo/kestrix.asx' && fail "the start-up stream played besides the address given"
get Metadata | grep -qF "\"$base/Red.asx\"" || fail "no xesam:url for the address: $(get Metadata)"
get Metadata | grep -A1 '"xesam:title"' | grep -qF "Red.asx" || fail "a typed address is not its title: $(get Metadata)"

# A second start: its address plays in the first window, which comes up, and it ends.
first=$TELVANE_PID
viewable() { xwininfo -id "$WID" | grep -q IsViewable; }
xdotool windowminimize "$WID"
wait_for 10 sh -c "! xwininfo -id $WID | grep -q IsViewable" || fail "the window could not be minimised"
timeout 20 "$APPDIR/telvane" "$base/Night Movies.asx" >"$TMP/second.log" 2>&1 ||
  fail "the second start did not end well: $(cat "$TMP/second.log")"
wait_for 15 server_saw 'GET /tesmo/norvelasx/Night%20Movies.asx' || fail "the second start's address did not play"
alive || fail "the first Telvane ended"
wait_for 10 viewable || fail "the second start did not raise the window"
[ "$(windows)" = 1 ] || fail "$(windows) windows, not one"
[ "$(names)" = 1 ] || fail "$(names) MPRIS names for Telvane, not one"
for can in CanRaise CanQuit; do
  get $can org.mpris.MediaPlayer2 | grep -q 'true' || fail "$can is not true"
done

# OpenUri plays as typed; going from one channel to another reads Playing throughout.
wait_for 30 plays 2 || fail "the second address does not play"
: >"$TMP/signals.txt"
morning='ข่าวเช้า.asx'
morning_wire='%E0%B8%82%E0%B9%88%E0%B8%B2%E0%B8%A7%E0%B9%80%E0%B8%8A%E0%B9%89%E0%B8%B2.asx'
call $iface.OpenUri "string:$base/$morning" >/dev/null || fail "OpenUri was refused"
wait_for 15 server_saw "GET /tesmo/norvelasx/$morning_wire" || fail "OpenUri did not play"
wait_for 15 grep -qF "$morning_wire" "$TMP/signals.txt" || fail "no new Metadata (xesam:url) for OpenUri"
wait_for 20 plays 3 || fail "the address given to OpenUri does not play"
call $iface.OpenUri "string:$base/Red.asx" >/dev/null
wait_for 15 sh -c "grep -c 'norvelasx/Red.asx' '$TMP/server.log' | grep -qx 2" || fail "the second OpenUri did not play"
wait_for 20 plays 4 || fail "the last address does not play"
status_is Playing || fail "not Playing after the change: $(get PlaybackStatus)"
grep -qF 'string "Stopped"' "$TMP/signals.txt" && fail "a change of channel said Stopped: $(grep -B3 Stopped "$TMP/signals.txt")"

# Muted is volume 0 to the desktop.
call org.freedesktop.DBus.Properties.Set string:$iface string:Volume variant:double:0.4 >/dev/null
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key XF86AudioMute
wait_for 10 sh -c "dbus-send --session --print-reply --dest=$dest $path org.freedesktop.DBus.Properties.Get \
  string:$iface string:Volume | grep -q 'double 0$'" || fail "muted, the volume is not 0: $(get Volume)"

call org.mpris.MediaPlayer2.Quit >/dev/null || fail "Quit was refused"
wait_for 10 sh -c "! kill -0 $first 2>/dev/null" || fail "Quit did not end the program"
exit 0
