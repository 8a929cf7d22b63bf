#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Channel lists of the largest shapes the size cap lets through, through the
# real program: 63 MiB of empty lines (64 KB gzip-compressed on the wire),
# 63 MiB of one-letter names in the Thai code page, and 5 million short
# names. While each is stored, read back and listed the window follows a drag
# at once; the program's peak memory grows by a small multiple of the list's
# size; the list is stored byte for byte and the panel lists it to its end.
# The exit button meanwhile ends the program at once.
# Timed: the window answers each drag, and the program ends, within a second.
source "$(dirname "$0")/lib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$TELVANE_PID/status"; }
panel() { geometry; shot >/dev/null; convert "$TMP/last.png" -crop "90x40+$((WX + lstLines_L + 1))+$((WY + lstLines_T + 1))" -depth 8 txt:- | md5sum; }

# drag_answered WHAT: the title strip pressed, the pointer moved; the window
# must stand at its new place within a second. Prints the time it took in ms.
drag_answered() {
  geometry
  local x0=$WX y0=$WY x=$((WX + Image2_X)) y=$((WY + Image2_Y)) start took
  xdotool mousemove "$x" "$y" mousedown 1
  start=$(now_ms)
  xdotool mousemove $((x + 12)) $((y + 8))
  until geometry && [ "$WX,$WY" = "$((x0 + 12)),$((y0 + 8))" ]; do
    took=$(($(now_ms) - start))
    [ "$took" -lt 1000 ] || { xdotool mouseup 1; fail "$1: the window did not follow a drag within a second"; }
    sleep 0.01
  done
  xdotool mouseup 1
  echo $(($(now_ms) - start))
}

# shape NAME FILE ROUTE_EXTRA LAST_ROW: serves FILE as the list, updates, and checks.
shape() {
  local name=$1 file=$2 extra=$3 last=$4
  cat >"$TMP/routes.json" <<JSON
{"/tesmo/list.txt": {"body_file": "$file" $extra}}
JSON
  : >"$TMP/server.log"
  start_hostile "$TMP/routes.json"
  start_telvane
  geometry
  local empty size base probes=0 worst=0 took
  empty=$(panel)
  size=$(stat -c %s "$file")
  base=$(hwm_kb)
  click_on Image15
  # Drags until the list is stored and the panel lists it; each must be answered at once.
  filled() { cmp -s "$APPDIR/list.txt" "$file" && [ "$(panel)" != "$empty" ]; }
  local end=$((SECONDS + 60))
  until filled; do
    [ $SECONDS -lt $end ] || fail "$name: the panel did not fill within 60 s"
    # A screenshot takes longer than a drag: several drags between two looks.
    for _ in 1 2 3; do
      took=$(drag_answered "$name")
      probes=$((probes + 1))
      [ "$took" -gt "$worst" ] && worst=$took
    done
  done
  cmp -s "$APPDIR/list.txt" "$file" || fail "$name: list.txt is not the list as sent ($(stat -c %s "$APPDIR/list.txt") bytes of $(stat -c %s "$file"); $(ls "$APPDIR"))"
  local grown=$(($(hwm_kb) - base))
  echo "$name: $probes drags during the update, the slowest answered in $worst ms; peak memory grew by $((grown / 1024)) MiB for a list of $((size >> 20)) MiB"
  [ "$grown" -le $((size * 4 / 1024)) ] || fail "$name: peak memory grew by $((grown / 1024)) MiB, more than four times the list"
  took=$(drag_answered "$name, listed")
  echo "$name: a drag after the update answered in $took ms"
  # The last row is there: End selects it and a double-click below the rows plays it.
  if [ -n "$last" ]; then
    click_at "$lstLines_X" "$PANEL_FIRST_ROW_Y"
    local top
    top=$(panel)
    keys_in End
    wait_for 15 panel_shows_other "$top" || fail "$name: End did not go to the last row"
    dblclick_at "$lstLines_X" "$PANEL_BELOW_ROWS_Y"
    wait_for 15 server_saw "GET /tesmo/norvelasx/$last.asx" ||
      fail "$name: the last row did not play ($(grep norvelasx "$TMP/server.log" | tail -1))"
  fi
  alive || fail "$name: the program ended"
  stop_telvane
  stop_server
  echo "ok: $name"
}

python3 - "$TMP" <<'PY'
import sys
d = sys.argv[1]
with open(d + "/empty-lines.txt", "wb") as f:
    f.write(b"\n" * (63 << 20))
with open(d + "/code-page.txt", "wb") as f:
    f.write(b"\xa1\n" * (63 << 19))
with open(d + "/short-names.txt", "wb") as f:
    f.write(b"".join(b"c%d\r\n" % i for i in range(5_000_000)))
PY
shape "empty lines" "$TMP/empty-lines.txt" ', "gzip": true' ""
shape "code page" "$TMP/code-page.txt" ', "gzip": true' ""
shape "short names" "$TMP/short-names.txt" "" "c4999999"

# --- The exit button right after the update button, while the largest list
# is stored or listed: the program ends within a second, and list.txt is the
# old list or the new one whole, with nothing left beside it.
cat >"$TMP/routes.json" <<JSON
{"/tesmo/list.txt": {"body_file": "$TMP/empty-lines.txt", "gzip": true}}
JSON
start_hostile "$TMP/routes.json"
printf 'Old One\r\n' >"$APPDIR/list.txt"
launch_telvane
click_on Image15
wait_for 10 server_saw 'GET /tesmo/list.txt' || fail "exit: the request did not arrive"
move_on Image24
start=$(now_ms)
xdotool click 1
while alive && [ $(($(now_ms) - start)) -lt 10000 ]; do sleep 0.02; done
took=$(($(now_ms) - start))
alive && fail "exit: the program still runs 10 s later"
set +e; wait "$TELVANE_PID"; status=$?; set -e
echo "exit during the update: the program ended after $took ms, status $status"
[ "$status" = 0 ] || fail "exit: status $status"
[ "$took" -lt 1000 ] || fail "exit: the program took $took ms to end"
{ [ "$(cat "$APPDIR/list.txt")" = $'Old One\r' ] || cmp -s "$APPDIR/list.txt" "$TMP/empty-lines.txt"; } ||
  fail "exit: list.txt is neither the old list nor the new one ($(stat -c %s "$APPDIR/list.txt") bytes)"
[ -z "$(ls "$APPDIR" | grep -v -e '^telvane$' -e '^list.txt$' -e '\.so$' -e '^vlc-plugins$')" ] || fail "exit: files were left: $(ls "$APPDIR")"
stop_server
echo "ok: exit"
exit 0
