#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# A banner page that answers the user's press in it by clicking its colour
# field, which would open a colour dialog over the window: no window but the
# program's own is ever shown, and the window goes on taking the pointer.
source "$(dirname "$0")/lib.sh"

cat >"$TMP/routes.json" <<'JSON'
{"/first.html": {"headers": {"Content-Type": "text/html; charset=utf-8"},
  "body": "<html><body style='margin:0;background:#00ff00'><input id='c' type='color'><script>document.addEventListener('mousedown', function () { new Image().src = '/pressed'; document.getElementById('c').click(); }); var pulse = 0; setInterval(function () { new Image().src = '/beat?' + pulse++; }, 100);</script></body></html>"}}
JSON
start_hostile "$TMP/routes.json"
start_telvane
field=a1b7de
banner_shown() { shot >/dev/null; ! near "$(pixel $(point Scriptlet1))" $field 12; }
wait_for 30 banner_shown || fail "the banner page did not show"

# Other windows, by id: none may be mapped.
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$WID" || true; }
# Pressed until the page takes a press: the web engine ignores the first
# half second of input after a page is shown.
for _ in $(seq 20); do
  click_on Scriptlet1
  wait_for 1 server_saw 'GET /pressed' && break
done
server_saw 'GET /pressed' || fail "the banner took no press"
# A dialog would show within a few hundred milliseconds of the press: none
# may while the page beats ten times more (it asks for /beat ten times a second).
beats() { grep -c 'GET /beat' "$TMP/server.log" || true; }
first=$(beats)
beaten() { [ "$(beats)" -ge $((first + 10)) ]; }
end=$((SECONDS + 30))
until beaten; do
  [ -z "$(others)" ] || fail "a window opened over the program: $(for w in $(others); do xdotool getwindowname "$w"; done)"
  [ $SECONDS -lt $end ] || fail "the page stopped beating"
done

# The window still follows a drag by its title strip.
geometry
x0=$WX y0=$WY
move_on Image2
xdotool mousedown 1
xdotool mousemove_relative 30 20
moved() { geometry; [ "$WX,$WY" = "$((x0 + 30)),$((y0 + 20))" ]; }
wait_for 10 moved || true
xdotool mouseup 1
wait_for 10 moved || { geometry; fail "the window is at $WX,$WY after a drag, expected $((x0 + 30)),$((y0 + 20))"; }
alive || fail "the program ended"
echo "ok: no dialog"
exit 0
