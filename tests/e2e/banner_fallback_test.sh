#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# The banner without its page: while the page has not come (a server that
# never answers) and when it fails (404), the banner shows the skin's colour,
# never the web engine's white.
source "$(dirname "$0")/lib.sh"

field=a1b7de
banner_is() { shot >/dev/null; near "$(pixel 353 355)" "$1" 12; }

# 404 for everything: the start-up stream cannot play and the banner page is empty.
echo '{}' >"$TMP/routes-404.json"
start_hostile "$TMP/routes-404.json"
start_telvane
# The web engine asks for the page's icon once the page is in place.
wait_for 30 server_saw 'GET /favicon.ico' || fail "404: the banner page was never asked for"
wait_for 10 banner_is $field || fail "404: the banner is $(pixel 353 355), not the skin's colour"
stop_telvane
stop_server
echo "ok: 404"

# The page's server accepts and never answers.
cat >"$TMP/routes-stall.json" <<'JSON'
{"/first.html": {"body": "<html><body style='background:#ff00ff'></body></html>", "stall_after": 0}}
JSON
: >"$TMP/server.log"
start_hostile "$TMP/routes-stall.json"
launch_telvane
wait_for 30 server_saw 'GET /first.html' || fail "stall: the banner page was never asked for"
# The web view shows itself as it asks; white would come at once.
if wait_for 3 banner_is ffffff; then fail "stall: the banner turned white"; fi
banner_is $field || fail "stall: the banner is $(pixel 353 355), not the skin's colour"
alive || fail "the program ended"
echo "ok: stall"
exit 0
