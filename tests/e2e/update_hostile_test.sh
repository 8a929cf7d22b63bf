#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The channel list update against a hostile channel server, through the real
# program: a list that trickles in for longer than anyone waits (the window
# keeps moving, painting and playing, and the exit button or the window
# manager's close ends the program at once, writing nothing and showing nothing), an error whose reason phrase is
# markup (shown as the literal text, in a box that fits the screen), and a
# gzip-compressed list (stored and listed decoded).
# Timed: the window answers a drag, and the program ends, within a second.
source "$(dirname "$0")/lib.sh"

title='channel list update'
# serve LIST_ROUTE: the hostile server with a moving start-up picture and the given list route.
serve() {
  cat >"$TMP/routes.json" <<EOF
{"/tesmo/kestrix.asx": {"body": "<asx version=\"3.0\"><entry><ref href=\"http://127.0.0.1:8470/media/bench.ts\"/></entry></asx>"},
 "/media/bench.ts": {"body_file": "$E2E_MEDIA/bench-640x480.ts", "headers": {"Content-Type": "video/mp2t"}},
 "/tesmo/list.txt": $1}
EOF
  : >"$TMP/server.log"
  start_hostile "$TMP/routes.json"
}
old_list() { mkdir -p "$APPDIR"; printf 'Old One\r\nOld Two\r\n' >"$APPDIR/list.txt"; cp "$APPDIR/list.txt" "$TMP/old.txt"; }
player_area() { region 100 100 200 150; }
# banner_up N: the web engine has put the banner's page in place N times (it
# then asks for the page's icon): the program is past its start.
banner_up() { [ "$(grep -c 'GET /favicon.ico' "$TMP/server.log")" -ge "$1" ]; }

# --- A list that arrives one byte every half second, for 40 s.
serve '{"body": "Trickled One\r\nTrickled Two\r\nTrickled Three\r\n", "trickle": [1, 0.5]}'
old_list
place_telvane
launch_telvane
wait_for 30 banner_up 1 || fail "trickle: the banner's page was never asked for"
click_on Image15
wait_for 10 server_saw 'GET /tesmo/list.txt' || fail "trickle: the request did not arrive"
# The picture goes on changing while the list arrives.
before=$(player_area)
changed() { [ "$(player_area)" != "$before" ]; }
wait_for 10 changed || fail "trickle: the picture stood still during the download"
# The window follows a drag at once: each of its steps within a second.
geometry; x0=$WX; y0=$WY
DRAG_LIMIT=1 drag Image2 40 30
wait_for 1 at $((x0 + 40)) $((y0 + 30)) || { geometry; fail "trickle: the window is at $WX,$WY after the drag, expected $((x0 + 40)),$((y0 + 30))"; }
# ends_at_once ROW: the program ends within a second of now, with status 0,
# and the update has written nothing and said nothing.
ends_at_once() {
  local start took status
  start=$(now_ms)
  while alive && [ $(($(now_ms) - start)) -lt 10000 ]; do sleep 0.02; done
  took=$(($(now_ms) - start))
  alive && fail "$1: the program still runs 10 s later"
  set +e; wait "$TELVANE_PID"; status=$?; set -e
  echo "$1 during the download: the program ended after $took ms, status $status"
  [ "$status" = 0 ] || fail "$1: exit status $status"
  [ "$took" -lt 1000 ] || fail "$1: the program took $took ms to end"
  cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "$1: list.txt changed"
  [ -z "$(ls "$APPDIR" | grep -v -e '^telvane$' -e '^list.txt$' -e '\.so$' -e '^vlc-plugins$')" ] || fail "$1: files were left: $(ls "$APPDIR")"
  [ -z "$(message_window "$title")" ] || fail "$1: a message was shown"
}
# The exit button ends the program at once.
move_on Image24
xdotool click 1
ends_at_once exit
# So does the window manager's close (openbox: Alt+F4 on the focused window).
launch_telvane
wait_for 30 banner_up 2 || fail "close: the banner's page was never asked for"
click_on Image15
wait_for 10 sh -c "[ \$(grep -c 'GET /tesmo/list.txt' '$TMP/server.log') -ge 2 ]" || fail "close: the request did not arrive"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
keys_in alt+F4
ends_at_once close
stop_server
echo "ok: trickle"

# --- An error whose reason phrase is markup: large red text and a huge local image if it were taken as such.
serve '{"status": 404, "reason": "<b><font size=7 color=red>BIG RED</font></b><img src=\"/usr/share/pixmaps/debian-logo.png\" width=40000 height=40000>"}'
old_list
launch_telvane
click_on Image15
wait_for 15 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '$title')\" ]" || fail "reason: no message was shown"
box=$(message_window "$title")
# Placed and drawn: its place and its pixels the same in two looks.
box_look() { xwininfo -id "$box" | grep -E 'Absolute|Width|Height' | tr -d ' \n'; shot >/dev/null; convert "$TMP/last.png" -crop "$(xwininfo -id "$box" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print w "x" h "+" x "+" y}')" -depth 8 rgb:- | md5sum; }
box_drawn() { local a; a=$(box_look); [ "$(box_look)" = "$a" ]; }
wait_for 10 box_drawn || fail "reason: the message does not stand still"
info=$(xwininfo -id "$box")
bx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info"); by=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
bw=$(awk '/Width:/ {print $2}' <<<"$info"); bh=$(awk '/Height:/ {print $2}' <<<"$info")
[ "$bw" -le 1280 ] && [ "$bh" -le 1024 ] || fail "reason: the message is ${bw}x${bh}, larger than the screen"
shot >/dev/null
red=$(convert "$TMP/last.png" -crop "${bw}x${bh}+${bx}+${by}" -fuzz 20% -fill black +opaque red -fill white -opaque red \
  -format '%[fx:mean*w*h]' info:)
[ "${red%.*}" -lt 10 ] || fail "reason: the message shows red text ($red red pixels): the reason phrase was taken as markup"
close_message "$title" || fail "reason: the message did not close"
cmp -s "$APPDIR/list.txt" "$TMP/old.txt" || fail "reason: list.txt changed"
alive || fail "reason: the program ended"
stop_telvane
stop_server
echo "ok: reason phrase"

# --- A gzip-compressed list.
serve '{"body": "Gzip One\r\nGzip Two\r\n", "gzip": true, "headers": {"Content-Type": "text/plain"}}'
old_list
launch_telvane
geometry
empty=$(panel)
click_on Image15
printf 'Gzip One\r\nGzip Two\r\n' >"$TMP/decoded.txt"
stored() { cmp -s "$APPDIR/list.txt" "$TMP/decoded.txt"; }
wait_for 10 stored || fail "gzip: list.txt is not the decoded list ($(head -c 40 "$APPDIR/list.txt" | od -c | head -2))"
filled() { [ "$(panel)" != "$empty" ]; }
wait_for 10 filled || fail "gzip: the panel did not fill"
[ -z "$(message_window "$title")" ] || fail "gzip: a message was shown"
stop_telvane
echo "ok: gzip"
exit 0
