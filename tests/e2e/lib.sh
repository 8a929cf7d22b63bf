# The end-to-end harness: the real telvane binary under its own Xvfb and
# openbox, with a demo channel server, all inside a private network namespace
# so that each test has the loopback port the program was built for to itself.
# Sourced by each test; needs TELVANE_BIN, DEMO_SERVER and E2E_MEDIA.
set -euo pipefail

if [ -z "${TV_E2E_INSIDE:-}" ]; then
  export TV_E2E_INSIDE=1
  exec unshare --net bash "$0" "$@"
fi
ip link set lo up

TMP=$(mktemp -d /tmp/telvane-e2e.XXXXXX)
APPDIR=$TMP/app
PIDS=()
cleanup() {
  local rc=$?
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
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
# wait_for SECONDS COMMAND...: retries the command until it succeeds.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

start_display() {
  local n
  for n in $(seq $((100 + $$ % 400)) 600); do [ -e /tmp/.X$n-lock ] || break; done
  export DISPLAY=:$n
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 xdpyinfo || fail "Xvfb did not start"
  export XDG_RUNTIME_DIR=$TMP/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The program's fallback place for list.txt: never the real home.
  export XDG_DATA_HOME=$TMP/data
  openbox --sm-disable >"$TMP/openbox.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"
}

# start_server [server options...]: the demo channel server on the program's port.
start_server() {
  "$DEMO_SERVER" --port 8470 --media "$E2E_MEDIA" --log "$TMP/server.log" "$@" >"$TMP/server.out" 2>&1 &
  SERVER_PID=$!
  PIDS+=($SERVER_PID)
  wait_for 10 bash -c 'exec 3<>/dev/tcp/127.0.0.1/8470' || fail "server did not start"
}
# start_hostile ROUTES.json: the misbehaving channel server on the program's port.
start_hostile() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/hostile_server.py" --port 8470 --log "$TMP/server.log" "$1" >"$TMP/server.out" 2>&1 &
  SERVER_PID=$!
  PIDS+=($SERVER_PID)
  wait_for 10 bash -c 'exec 3<>/dev/tcp/127.0.0.1/8470' || fail "hostile server did not start"
}
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
}

# start_telvane: a copy of the program in a folder of its own, which is where it writes list.txt.
start_telvane() {
  place_telvane
  launch_telvane
}
# place_telvane: copies the program (and its banner library) into $APPDIR.
place_telvane() {
  mkdir -p "$APPDIR"
  cp "$TELVANE_BIN" "$APPDIR/telvane"
  [ -n "${BANNER_LIB:-}" ] && [ -f "$BANNER_LIB" ] && cp "$BANNER_LIB" "$APPDIR/"
  return 0
}
# launch_telvane: runs the program already in $APPDIR and waits for its window.
# TELVANE_WRAP, when set, is a command line the program runs under (strace ...).
launch_telvane() {
  ${TELVANE_WRAP:-} "$APPDIR/telvane" >"$TMP/telvane.log" 2>&1 &
  TELVANE_PID=$!
  PIDS+=($TELVANE_PID)
  WID=""
  local end=$((SECONDS + 20))
  while [ -z "$WID" ]; do
    WID=$(xdotool search --onlyvisible --name '^Telvane$' 2>/dev/null | head -n1 || true)
    [ $SECONDS -lt $end ] || fail "the window did not appear"
    [ -n "$WID" ] || sleep 0.1
  done
  settle
}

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
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '$1' | grep -q ."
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

# Lets the program handle what is queued and repaint.
settle() { sleep "${1:-0.3}"; }

# Real X input at window pixel X, Y (twips / 15).
move_to() { geometry; xdotool mousemove $((WX + $1)) $((WY + $2)); settle 0.1; }
click_at() { move_to "$1" "$2"; xdotool click "${3:-1}"; settle; }
dblclick_at() { move_to "$1" "$2"; xdotool click --repeat 2 --delay 60 "${3:-1}"; settle; }

# Screenshot of the window; prints the file name.
shot() {
  import -window root "$TMP/last.png" 2>/dev/null
  echo "$TMP/last.png"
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
alive() { kill -0 "$TELVANE_PID" 2>/dev/null; }
server_saw() { grep -qF -- "$1" "$TMP/server.log"; }

start_display
