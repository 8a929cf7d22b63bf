# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The end-to-end harness: the real telvane binary under its own Xvfb and
# openbox, with a demo channel server, all inside a private network namespace
# so that each test has the loopback port the program was built for to itself.
# Sourced by each test; needs TELVANE_BIN, DEMO_SERVER and E2E_MEDIA.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/stage.sh"

if [ -z "${TV_E2E_INSIDE:-}" ]; then
  export TV_E2E_INSIDE=1
  # One Telvane per session bus: tests side by side must never meet on the
  # caller's bus. A test that wants one starts its own (dbus-run-session).
  unset DBUS_SESSION_BUS_ADDRESS
  stage_isolated bash "$0" "$@"
fi
# A test that talks to the program over D-Bus sets E2E_OWN_BUS=1 before it
# sources this file: inside the namespace it runs under a session bus of its own.
if [ -n "${E2E_OWN_BUS:-}" ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- bash "$0" "$@"
fi

TMP=$(mktemp -d /tmp/telvane-e2e.XXXXXX)
APPDIR=$TMP/app
cleanup() {
  local rc=$?
  stage_stop
  if [ $rc -ne 0 ]; then
    echo "--- telvane output"; cat "$TMP/telvane.log" 2>/dev/null | tail -30 || true
    echo "--- server log"; tail -30 "$TMP/server.log" 2>/dev/null || true
    [ -f "$TMP/last.png" ] && cp "$TMP/last.png" "/tmp/$(basename "$0" .sh)-failure.png" &&
      echo "screenshot: /tmp/$(basename "$0" .sh)-failure.png"
  fi
  rm -rf "$TMP"
  exit $rc
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; shot >/dev/null || true; exit 1; }
check() { local what=$1; shift; "$@" || fail "$what"; }

# Where to click: the places the build generated beside the program.
stage_points "$(dirname "$TELVANE_BIN")"

# start_server [server options...]: the demo channel server on the program's port.
start_server() { stage_server "$DEMO_SERVER" "$TMP" "$E2E_MEDIA" "$@" || fail "server did not start"; }
# start_hostile ROUTES.json: the misbehaving channel server on the program's port.
start_hostile() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/hostile_server.py" --port "$STAGE_PORT" --log "$TMP/server.log" "$1" >"$TMP/server.out" 2>&1 &
  SERVER_PID=$!
  stage_track "$SERVER_PID"
  stage_listening || fail "hostile server did not start"
}
# start_adaptive [server options...]: the fixture server of HLS and DASH
# streams on the program's port, serving $WWW (made by adaptive_www).
start_adaptive() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/adaptive_server.py" --port "$STAGE_PORT" --log "$TMP/server.log" "$@" "$WWW" \
    >"$TMP/server.out" 2>&1 &
  SERVER_PID=$!
  stage_track "$SERVER_PID"
  stage_listening || fail "the fixture server did not start"
}
# adaptive_www [FOLDERS...]: $WWW, the folder start_adaptive serves, with every
# stream the media step made and the given folders of its own.
adaptive_www() {
  WWW=$TMP/www
  mkdir -p "$WWW" "${@/#/$WWW/}"
  local d
  for d in "$E2E_MEDIA"/adaptive/*/; do ln -s "$d" "$WWW/$(basename "$d")"; done
}
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
}

# start_telvane [ARGS...]: a copy of the program in a folder of its own, which is where it writes list.txt.
start_telvane() {
  place_telvane
  launch_telvane "$@"
}
# place_telvane: copies the program, its network and adaptive-reader modules and its video output (built beside it) and
# its banner library into $APPDIR.
place_telvane() {
  mkdir -p "$APPDIR"
  cp "$TELVANE_BIN" "$APPDIR/telvane"
  # Not over a copy that a program still going away may have mapped.
  local module
  for module in libtelvane-net.so libtelvane-source.so; do
    [ -f "$APPDIR/$module" ] || cp "$(dirname "$TELVANE_BIN")/$module" "$APPDIR/"
  done
  [ -d "$APPDIR/vlc-plugins" ] || cp -r "$(dirname "$TELVANE_BIN")/vlc-plugins" "$APPDIR/"
  [ -n "${BANNER_LIB:-}" ] && [ -f "$BANNER_LIB" ] && cp "$BANNER_LIB" "$APPDIR/"
  return 0
}
# launch_telvane [ARGS...]: runs the program already in $APPDIR with ARGS and waits for its window.
# TELVANE_WRAP, when set, is a command line the program runs under (strace ...).
launch_telvane() {
  ${TELVANE_WRAP:-} "$APPDIR/telvane" "$@" >"$TMP/telvane.log" 2>&1 &
  TELVANE_PID=$!
  stage_track "$TELVANE_PID"
  WID=""
  local end=$((SECONDS + 30))
  while [ -z "$WID" ]; do
    WID=$(xdotool search --onlyvisible --name '^Telvane$' 2>/dev/null | head -n1 || true)
    [ $SECONDS -lt $end ] || fail "the window did not appear"
    [ -n "$WID" ] || sleep 0.1
  done
}

# start_traced CALLS: start_telvane under strace -f, which writes the CALLS the
# program makes to $TMP/strace.log; PROGRAM_PID is the program beneath strace.
start_traced() {
  # Without a session bus Qt would start one, which strace would then follow and wait for.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  TELVANE_WRAP="strace -f -qq -e trace=$1 -o $TMP/strace.log" start_telvane
  PROGRAM_PID=$(pgrep -P "$TELVANE_PID")
  stage_track "$PROGRAM_PID"
}
# watch_file FILE: inotify writes each open of FILE to $TMP/inotify.log.
watch_file() {
  WATCHED=$1
  inotifywait -m -e open,access --format '%e %w' "$WATCHED" >"$TMP/inotify.log" 2>"$TMP/inotify.err" &
  stage_track $!
  wait_for 10 grep -q 'Watches established' "$TMP/inotify.err" || fail "inotifywait did not start"
}
# stop_traced: ends the traced program (strace ends with it); neither inotify
# nor strace saw the watched file opened, and strace did follow the program.
stop_traced() {
  kill "$PROGRAM_PID"
  wait "$TELVANE_PID" 2>/dev/null || true
  [ ! -s "$TMP/inotify.log" ] || fail "the local file was opened: $(head -3 "$TMP/inotify.log")"
  grep -q 'list.txt' "$TMP/strace.log" || fail "strace saw nothing (it did not follow the program)"
  ! grep -F "$WATCHED" "$TMP/strace.log" || fail "the program opened the local file"
}

# log_player: the program logs each new status of the player ("telvane.player:
# status TEXT") to $TMP/telvane.log, beside whatever else is logged already.
log_player() { export QT_LOGGING_RULES="${QT_LOGGING_RULES:+$QT_LOGGING_RULES;}telvane.player.info=true"; }
# log_lines: how many lines the program has logged so far.
log_lines() { wc -l <"$TMP/telvane.log"; }
# status_after LINE TEXT: a status starting with TEXT was logged after line LINE.
status_after() { tail -n +"$(($1 + 1))" "$TMP/telvane.log" | grep -qF "telvane.player: status $2"; }

stop_telvane() {
  kill "$TELVANE_PID" 2>/dev/null || true
  wait "$TELVANE_PID" 2>/dev/null || true
}

# message_window PATTERN: the id of a visible window whose title matches (case-insensitive).
message_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
# close_message PATTERN: answers the message with Return and waits until it is gone.
close_message() {
  local id
  id=$(message_window "$1")
  [ -n "$id" ] || return 1
  # Real key input to the focused message: a key sent to one window can be
  # pressed and, as the window closes on the press, never released, and the
  # held key then repeats into whatever comes next.
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key Return
  wait_for 15 sh -c "! xdotool search --onlyvisible --name '$1' | grep -q ."
}

# The window's place and size on the screen: sets WX WY WW WH.
geometry() {
  local info
  info=$(xwininfo -id "$WID")
  WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WW=$(awk '/Width:/ {print $2}' <<<"$info")
  WH=$(awk '/Height:/ {print $2}' <<<"$info")
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Real X input at window pixel X, Y. The whole skin is one X window and the
# program takes its input in order, so one input needs no pause before the
# next; what a test checks afterwards, it waits for (a window property, the
# server log, the status log, a screenshot that changed).
move_to() { geometry; xdotool mousemove $((WX + $1)) $((WY + $2)); }
click_at() { move_to "$1" "$2"; apart "$1 $2 ${3:-1}"; xdotool click "${3:-1}"; }
dblclick_at() { move_to "$1" "$2"; apart "$1 $2 ${3:-1}"; xdotool click --repeat 2 --delay 60 "${3:-1}"; }
# apart SPOT: two presses on one spot with one button within the toolkit's
# double-click interval (400 ms) would be one double-click; a press on the spot
# of the last one waits until the interval has passed.
LAST_PRESS="" LAST_PRESS_MS=0
apart() {
  local wait=$((LAST_PRESS_MS + 500 - $(now_ms)))
  [ "$1" != "$LAST_PRESS" ] || [ $wait -le 0 ] || sleep "0.$(printf %03d $wait)"
  LAST_PRESS=$1 LAST_PRESS_MS=$(now_ms)
}
# at X Y: the window stands at X, Y.
at() { geometry; [ "$WX,$WY" = "$1,$2" ]; }
# drag ELEMENT DX DY [BUTTON]: the button (the left one unless named) pressed
# on the element, the pointer moved by DX, DY in four steps, the button
# released. The window follows each step before the next comes, as a hand
# waits for it: within DRAG_LIMIT seconds (15 unless set).
drag() {
  geometry
  local x y i x0=$WX y0=$WY
  read -r x y <<<"$(point "$1")"
  x=$((WX + x)) y=$((WY + y))
  xdotool mousemove "$x" "$y"
  xdotool mousedown "${4:-1}"
  for i in 1 2 3 4; do
    xdotool mousemove $((x + $2 * i / 4)) $((y + $3 * i / 4))
    wait_for "${DRAG_LIMIT:-15}" at $((x0 + $2 * i / 4)) $((y0 + $3 * i / 4)) || break
  done
  xdotool mouseup "${4:-1}"
}
# Keys go where the window system's focus is: the window must hold it, which
# the window manager gives on a click or a map in its own time.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "${1:-$WID}" ]; }
has_focus() { wait_for 15 focused || fail "the window does not have the keyboard focus ($(xdotool getwindowfocus 2>&1), not $WID)"; }
type_in() { has_focus; xdotool type --delay 15 "$1"; }
keys_in() { has_focus; xdotool key "$@"; }
# play_row N: plays the channel panel's row N (from 0) as a user would: a
# double-click on the first row, or a click on it, the Down key N times and a
# double-click below the rows, which plays the selection.
play_row() {
  if [ "$1" = 0 ]; then
    dblclick_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
    return
  fi
  click_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
  local i
  for ((i = 0; i < $1; i++)); do keys_in Down; done
  dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
}
# point NAME: where a click reaches the element at the default size, "X Y".
point() { local x=${1}_X y=${1}_Y; echo "${!x} ${!y}"; }
# The same input on a named element.
move_on() { move_to $(point "$1"); }
click_on() { click_at $(point "$1") "${2:-1}"; }
dblclick_on() { dblclick_at $(point "$1") "${2:-1}"; }

# Screenshot of the window; prints the file name.
shot() {
  import -window root "$TMP/last.png" 2>/dev/null
  echo "$TMP/last.png"
}
# region X Y W H: a digest of the window's pixels in that rectangle, from a new screenshot.
region() {
  shot >/dev/null
  geometry
  convert "$TMP/last.png" -crop "${3}x${4}+$((WX + $1))+$((WY + $2))" -depth 8 rgb:- | md5sum
}
# panel: the digest of the channel panel's top rows; panel_shows_other DIGEST:
# the panel no longer shows what DIGEST was taken of.
panel() { region $((lstLines_L + 1)) $((lstLines_T + 1)) 90 40; }
panel_shows_other() { [ "$(panel)" != "$1" ]; }
# update_channels: the update button clicked; the list lands beside the
# program and fills the channel panel.
update_channels() {
  local empty
  empty=$(panel)
  click_on Image15
  wait_for 15 test -s "$APPDIR/list.txt" || fail "the update did not run"
  wait_for 15 panel_shows_other "$empty" || fail "the channel panel did not fill"
}
# tooltip_shown: a tooltip of the program's is on the screen.
tooltip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$TELVANE_PID" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
  done
  return 1
}
# pixel X Y: the colour at window pixel X, Y of the last screenshot, as RRGGBB.
pixel() {
  geometry
  convert "$TMP/last.png" -crop "1x1+$((WX + $1))+$((WY + $2))" -depth 8 txt:- | awk 'NR==2 {print $3}' | tr -d '#' | cut -c1-6
}
# near RRGGBB RRGGBB [tolerance]: two colours within a tolerance per channel.
near() {
  local a=$1 b=$2 tol=${3:-40} i
  for i in 0 2 4; do
    local x=$((16#${a:i:2})) y=$((16#${b:i:2}))
    local d=$((x > y ? x - y : y - x))
    [ $d -le $tol ] || return 1
  done
}
expect_pixel() {
  local x=$1 y=$2 want=$3 tol=${4:-40} got
  got=$(pixel "$x" "$y")
  near "$got" "$want" "$tol" || fail "pixel $x,$y is $got, expected about $want"
}
# start_accessibility_bus: a session bus and the accessibility bus, as a
# desktop session has them, with Qt's accessibility on.
start_accessibility_bus() {
  eval "$(dbus-launch --sh-syntax)"
  stage_track "$DBUS_SESSION_BUS_PID"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$TMP/at-spi.log" 2>&1 &
  stage_track $!
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
alive() { kill -0 "$TELVANE_PID" 2>/dev/null; }
server_saw() { grep -qF -- "$1" "$TMP/server.log"; }
# set_clipboard TEXT: owns the clipboard with TEXT, once it can be read back.
# xclip takes the selection in a child it forks, and the request reaches the
# server only when that child next talks to it, after the command returned.
set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard
  wait_for 15 sh -c 'xclip -o -selection clipboard | grep -qxF -- "$1"' clip "$1"
}

stage_display "$TMP" || fail "no display"
# The program's fallback place for list.txt: never the real home.
export XDG_DATA_HOME=$TMP/data
