#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The sound server lists the program's stream as Telvane, and the exit button
# ends it at once: the stream is gone with the window, and the process within
# 300 ms of the click. The sound goes to a PulseAudio null sink of the test's own.
# Timed: the program ends within 300 ms of the exit button.
source "$(dirname "$0")/lib.sh"

pulse=$TMP/pulse
mkdir -p -m 700 "$pulse"
HOME=$TMP XDG_RUNTIME_DIR=$pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L "module-null-sink sink_name=test" -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" \
  >"$TMP/pulse.log" 2>&1 &
stage_track $!
wait_for 10 test -S "$pulse/native" || fail "pulseaudio did not start: $(tail -3 "$TMP/pulse.log")"
export PULSE_SERVER=unix:$pulse/native
streams() { pactl list sink-inputs 2>/dev/null; }
playing() { streams | grep -q 'application.process.id = "'"$TELVANE_PID"'"'; }

start_server
start_telvane "http://127.0.0.1:8470/tesmo/norvelasx/ช่องหนึ่ง.asx"  # a channel with a tone
wait_for 30 playing || fail "no stream of the program's at the sound server: $(streams)"
streams >"$TMP/streams.txt"
for property in 'application.name = "Telvane"' 'application.id = "org.telvane.Telvane"' \
  'application.icon_name = "telvane"'; do
  grep -qF "$property" "$TMP/streams.txt" || fail "the mixer does not show $property: $(cat "$TMP/streams.txt")"
done

# The banner's web engine runs in processes of its own, which must end too.
wait_for 30 pgrep -P "$TELVANE_PID" || fail "no web engine process"
helpers=$(pgrep -P "$TELVANE_PID" | tr '\n' ' ')

# The pointer on the button first: it lights up, then acts on the click.
exit_button() { region "$Image3_L" "$Image3_T" "$Image3_W" "$Image3_H"; }
unlit=$(exit_button)
move_on Image3
wait_for 15 sh -c '[ "$1" != "$2" ]' lit "$unlit" "$(exit_button)" || true
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# The button acts on the release; xdotool's click would wait on its own after it.
xdotool mousedown 1
clicked=$(now_ms)
xdotool mouseup 1
window_gone="" sound_gone="" ended=""
deadline=$((clicked + 10000))
while [ -z "$ended" ] || [ -z "$window_gone" ] || [ -z "$sound_gone" ]; do
  t=$(now_ms)
  [ "$t" -lt "$deadline" ] || fail "after 10 s: window gone ${window_gone:-no}, sound gone ${sound_gone:-no}, ended ${ended:-no}"
  [ -z "$sound_gone" ] && ! playing && sound_gone=$t
  [ -z "$window_gone" ] && ! xwininfo -id "$WID" 2>/dev/null | grep -q IsViewable && window_gone=$t
  [ -z "$ended" ] && ! kill -0 "$TELVANE_PID" 2>/dev/null && ended=$t
done
echo "from the click: window gone $((window_gone - clicked)), sound gone $((sound_gone - clicked)), ended $((ended - clicked)) ms"
[ $((sound_gone - window_gone)) -le 100 ] || fail "the sound went on $((sound_gone - window_gone)) ms after the window"
[ $((ended - clicked)) -le 300 ] || fail "the program ended $((ended - clicked)) ms after the click"
wait_for 10 sh -c "! kill -0 $helpers 2>/dev/null" || fail "the web engine's processes outlived the program: $(ps -o pid,args -p "${helpers// /,}")"
exit 0
