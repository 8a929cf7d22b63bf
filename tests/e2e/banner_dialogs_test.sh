#!/usr/bin/env bash
# A banner page that answers the user's press in it by clicking its colour
# field, which would open a colour dialog over the window: no window but the
# program's own is ever shown, and the window goes on taking the pointer.
source "$(dirname "$0")/lib.sh"

cat >"$TMP/routes.json" <<'JSON'
{"/first.html": {"headers": {"Content-Type": "text/html; charset=utf-8"},
  "body": "<html><body style='margin:0;background:#00ff00'><input id='c' type='color'><script>document.addEventListener('mousedown', function () { new Image().src = '/pressed'; document.getElementById('c').click(); });</script></body></html>"}}
JSON
start_hostile "$TMP/routes.json"
start_telvane
field=a1b7de
banner_shown() { shot >/dev/null; ! near "$(pixel 480 355)" $field 12; }
wait_for 30 banner_shown || fail "the banner page did not show"

# Other windows, by id: none may be mapped.
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$WID" || true; }
# Pressed until the page takes a press: the web engine ignores the first
# half second of input after a page is shown.
for _ in $(seq 20); do
  click_at 480 355
  wait_for 1 server_saw 'GET /pressed' && break
done
server_saw 'GET /pressed' || fail "the banner took no press"
# A dialog shows within a few hundred milliseconds of the press.
for _ in $(seq 20); do
  [ -z "$(others)" ] || fail "a window opened over the program: $(for w in $(others); do xdotool getwindowname "$w"; done)"
  sleep 0.1
done

# The window still follows a drag by its title strip.
geometry
x0=$WX y0=$WY
move_to 150 8
xdotool mousedown 1
xdotool mousemove_relative 30 20
settle 0.2
xdotool mouseup 1
moved() { geometry; [ "$WX,$WY" = "$((x0 + 30)),$((y0 + 20))" ]; }
wait_for 2 moved || { geometry; fail "the window is at $WX,$WY after a drag, expected $((x0 + 30)),$((y0 + 20))"; }
alive || fail "the program ended"
echo "ok: no dialog"
exit 0
