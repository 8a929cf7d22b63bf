#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# What the Orca screen reader itself says, read from its speech log ("SPEECH
# OUTPUT" lines of --debug-file), with keys alone: the channel panel's row by
# name and position, each new status of the player once after Enter plays the
# row while the focus stays on the panel, then volume, mute and full screen.
source "$(dirname "$0")/lib.sh"
# A failure keeps Orca's log beside the screenshot.
fail() {
  echo "FAIL: $*" >&2
  cp "$TMP/orca.log" /tmp/screen_reader_test-orca.log 2>/dev/null && echo "Orca's log: /tmp/screen_reader_test-orca.log"
  shot >/dev/null || true
  exit 1
}

start_accessibility_bus
export HOME=$TMP/home
mkdir -p "$HOME" "$XDG_DATA_HOME/orca"

# The speech server Orca talks to, started here rather than spawned by Orca,
# which at times waits for ever on a server it failed to spawn. Its voice goes
# to libao's null device; Orca's own log holds every word.
mkdir -p "$TMP/speechd"
printf 'default_driver=null\n' >"$HOME/.libao"
printf 'AudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy"\nDefaultModule dummy\n' >"$TMP/speechd/speechd.conf"
speech-dispatcher -s -t 0 -C "$TMP/speechd" -L "$TMP/speechd" >"$TMP/speechd.out" 2>&1 &
stage_track $!
wait_for 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" || fail "the speech server did not start"

# Orca as a user sets it to say where in a list an item is (its "speak
# position" preference; off in a fresh profile), with no braille display to look for.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'JSON'
{"general": {"enablePositionSpeaking": true, "enableBraille": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
JSON

start_server
# In a process namespace of its own: Orca refuses to start beside any other
# Orca of the same user on the machine (another test's), which it finds by
# name. Its log is written in blocks; each line is flushed here as it is
# written, so that the test reads what was said when it was said.
cat >"$TMP/orca-flushed.py" <<'PY'
import runpy, sys
import orca.debug as debug
write = debug.println
def println(*args, **kwargs):
    write(*args, **kwargs)
    if debug.debugFile:
        debug.debugFile.flush()
debug.println = println
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
PY
unshare --pid --fork --mount-proc /usr/bin/python3 "$TMP/orca-flushed.py" --debug-file="$TMP/orca.log" >"$TMP/orca.out" 2>&1 &
stage_track $!
spoken() { grep -o "SPEECH OUTPUT: '[^']*'" "$TMP/orca.log" | sed "s/^SPEECH OUTPUT: '//; s/'\$//"; }
said() { spoken | grep -qF -- "$1"; }
wait_for 30 said "Screen reader on" || { cat "$TMP/orca.out"; fail "Orca did not start"; }
start_telvane
xdotool windowactivate --sync "$WID"
wait_for 20 said "player panel" || fail "Orca did not hear the player take the focus"

# press KEY WORDS: a real key press, then waits until Orca says WORDS after
# it (Orca may lag behind the keys on a loaded machine).
heard_since() { spoken | tail -n +$(($1 + 1)) | grep -qF -- "$2"; }
press() {
  local n
  n=$(spoken | wc -l)
  xdotool key "$1"
  wait_for 20 heard_since "$n" "$2" || fail "after $1 Orca did not say \"$2\": $(spoken | tail -n +$((n + 1)) | tr '\n' '|')"
}
# Shift+Tab round the title strip to the update button; Space fills the panel.
for heard in "exit push button" "minimise push button" "show channel check box" "window wider and taller" \
  "window taller" "window wider push" "window shorter" "window narrower" "always on top" "update channel push button"; do
  press shift+Tab "$heard"
done
xdotool key space
wait_for 20 server_saw 'GET /tesmo/list.txt 200' || fail "Space on the update button downloaded no list"
wait_for 15 test -s "$APPDIR/list.txt" || fail "the list was not stored"
for heard in "always on top" "window narrower" "window shorter" "window wider push" "window taller" \
  "window wider and taller" "show channel check box" "minimise push button" "exit push button" "player panel"; do
  press Tab "$heard"
done
# The panel, then its first row, by name and position; the next rows as the keys move.
press Tab "List with 7 items"
wait_for 10 said "ช่องหนึ่ง" || fail "the first row was not spoken: $(spoken | tail -5 | tr '\n' '|')"
wait_for 10 said "1 of 7" || fail "the first row's position was not spoken: $(spoken | tail -5 | tr '\n' '|')"
press Down "ข่าวเช้า"
press Down "Night Movies"
wait_for 10 said "3 of 7" || fail "the row's position was not spoken: $(spoken | tail -5 | tr '\n' '|')"

# Enter plays the row; the focus stays on the panel, and the new status is spoken anyway, once each.
before=$(spoken | wc -l)
xdotool key Return
wait_for 20 server_saw 'GET /tesmo/norvelasx/Night%20Movies.asx' || fail "Enter on the panel did not play its row"
after() { spoken | tail -n +$((before + 1)) | grep '^notification '; }
playing_told() { after | grep -q '^notification Playing'; }
wait_for 30 playing_told || fail "the new status was not spoken: $(after | tr '\n' '|')"

# On the player: volume, mute, full screen on and off.
press shift+Tab "player panel"
# Each state once: never the same words twice in a row.
[ -z "$(after | uniq -d)" ] || fail "a status was spoken twice: $(after | tr '\n' '|')"
press Up "notification volume 55%"
press m "notification muted"
press f "notification full screen"
press Escape "notification full screen off"
alive || fail "the program ended"
exit 0
