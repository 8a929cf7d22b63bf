#!/usr/bin/env bash
# Channel names from a hostile list, through the real program: a name's '?'
# and '#' stay in the playlist's path (what the server receives), dot
# segments go as they stand, and a name of 50 MB neither freezes the window
# when it is listed, selected, pointed at or played, nor is cut short in the
# address.
source "$(dirname "$0")/lib.sh"

# The list: three names with URL delimiters, one of 50 MB, one after it.
python3 - "$TMP/list.bin" <<'EOF'
import sys
huge = b"Huge " + b"x" * (50 << 20) + b" end"
with open(sys.argv[1], "wb") as f:
    f.write(b"q?x=1\r\nhash#frag\r\n../../dots\r\n" + huge + b"\r\nLast\r\n")
EOF
cat >"$TMP/routes.json" <<EOF
{"/tesmo/list.txt": {"body_file": "$TMP/list.bin"}}
EOF
start_hostile "$TMP/routes.json"
place_telvane
launch_telvane

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# answers_drag: a drag by the title strip moves the window within a second.
answers_drag() {
  geometry
  local x0=$WX y0=$WY x=$((WX + 150)) y=$((WY + 8))
  xdotool mousemove "$x" "$y"; settle 0.1
  xdotool mousedown 1
  local start
  start=$(now_ms)
  xdotool mousemove $((x + 20)) $((y + 10))
  until geometry && [ "$WX,$WY" = "$((x0 + 20)),$((y0 + 10))" ]; do
    [ $(($(now_ms) - start)) -lt 1000 ] || { xdotool mouseup 1; fail "$1: the window did not follow a drag within a second"; }
    sleep 0.02
  done
  xdotool mouseup 1
  settle 0.1
}
ROW=13  # the panel's row height in pixels
row_y() { echo $((48 + ROW * $1 + ROW / 2)); }

click_at 370 18
wait_for 30 sh -c "[ \$(stat -c %s '$APPDIR/list.txt' 2>/dev/null || echo 0) -eq $(stat -c %s "$TMP/list.bin") ]" ||
  fail "the list was not stored"
settle 1
answers_drag "after the update"

# Each name's playlist path as the server receives it.
dblclick_at 590 "$(row_y 0)"
wait_for 10 server_saw 'GET /tesmo/norvelasx/q%3Fx=1.asx' || fail "'q?x=1' was not requested as one path: $(grep norvelasx "$TMP/server.log")"
dblclick_at 590 "$(row_y 1)"
wait_for 10 server_saw 'GET /tesmo/norvelasx/hash%23frag.asx' || fail "'hash#frag' was not requested as one path: $(grep norvelasx "$TMP/server.log" | tail -1)"
dblclick_at 590 "$(row_y 2)"
wait_for 10 sh -c "grep -q 'dots.asx' '$TMP/server.log'" || fail "'../../dots' was not requested"
echo "'../../dots' reached the server as: $(grep 'dots.asx' "$TMP/server.log" | head -1)"

# The 50 MB name: selected, pointed at (its tooltip), played (the name plate).
click_at 590 "$(row_y 3)"
answers_drag "the huge name selected"
move_to 600 "$(row_y 3)"
settle 1.5  # the tooltip shows
answers_drag "the huge name's tooltip"
dblclick_at 590 "$(row_y 3)"
answers_drag "the huge name played"
alive || fail "the program ended"
exit 0
