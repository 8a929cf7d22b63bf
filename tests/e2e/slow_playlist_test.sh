#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# Playlists at the size cap in the shapes that once took minutes to read: the
# start-up playlist does not hold up an address typed after it, and Exit
# while a playlist and the twenty it refers to are being fetched and read
# ends the process at once.
# Timed: the process ends within a second of the click on Exit.
source "$(dirname "$0")/lib.sh"
unset BANNER_LIB  # the web engine's own shutdown plays no part here

python3 - "$TMP" <<'EOF_PY'
import sys
out = sys.argv[1]
cap = 4 << 20
there = '<base href="a/"/>' * ((cap - 256) // 35)
back = '<base href="../"/>' * ((cap - 256) // 35)
amps = '<asx><entry><ref href="http://127.0.0.1:1/' + "&" * (cap - 256) + '"/></entry></asx>'
with open(f"{out}/start.asx", "w") as f:
    f.write(amps)
with open(f"{out}/nested.asx", "w") as f:
    f.write("<asx>" + there + back + '<entry><ref href="http://127.0.0.1:1/x.ts"/></entry></asx>')
with open(f"{out}/typed.asx", "w") as f:
    f.write("<asx>" + "".join(f'<entryref href="/n/{i}.asx"/>' for i in range(20)) + "</asx>")
EOF_PY
{
  echo '{"/tesmo/kestrix.asx": {"body_file": "'"$TMP/start.asx"'"},'
  echo ' "/typed.asx": {"body_file": "'"$TMP/typed.asx"'"},'
  for i in $(seq 0 19); do echo ' "/n/'"$i"'.asx": {"body_file": "'"$TMP/nested.asx"'"},'; done
  echo ' "/later.asx": {"body": "<asx></asx>"}}'
} >"$TMP/routes.json"
start_hostile "$TMP/routes.json"
start_telvane

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# type_address TEXT: opens the address box, enters TEXT and presses play.
type_address() {
  click_on Picture1
  click_on Texturl
  keys_in ctrl+a BackSpace
  type_in "$1"
  click_on Picture2
}

wait_for 30 server_saw "GET /tesmo/kestrix.asx" || fail "the start-up playlist was not requested"
type_address "http://127.0.0.1:8470/typed.asx"
wait_for 15 server_saw "GET /typed.asx" || fail "the typed address was not requested while the start-up playlist was read"
echo "ok: a typed address is requested at once"

wait_for 15 server_saw "GET /n/0.asx" || fail "the typed playlist's first ENTRYREF was not fetched"
move_on Image3
start=$(now_ms)
xdotool click 1
wait_for 15 sh -c "! kill -0 $TELVANE_PID" || fail "Exit did not end the program"
took=$(($(now_ms) - start))
wait "$TELVANE_PID" || fail "exit status $?"
[ "$took" -le 1000 ] || fail "the process ended ${took} ms after Exit"
echo "ok: ended ${took} ms after Exit, $(grep -c 'GET /n/' "$TMP/server.log") of 20 ENTRYREFs fetched"
exit 0
