#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The window as a screen reader meets it, on the real AT-SPI bus: every control
# once, with its name, role and action, and each one working through its action
# (accessibility_probe.py has the checks).
source "$(dirname "$0")/lib.sh"

start_accessibility_bus

start_server
curl -s http://127.0.0.1:8470/tesmo/list.txt >"$TMP/list.txt"
start_telvane

/usr/bin/python3 "$(dirname "$0")/accessibility_probe.py" "$TMP/list.txt" "$WID" >"$TMP/probe.log" 2>&1 ||
  { cat "$TMP/probe.log"; fail "the accessible tree or an action is wrong"; }
cat "$TMP/probe.log"

# The probe pressed "window wider" twice and, last, "exit".
wait_for 10 sh -c "! kill -0 $TELVANE_PID" || fail "Exit pressed through its action did not end the program"
exit 0
