#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# What `cmake --install` puts down: both modules and the video output in the
# folders the program looks in, libcurl linked by the network module only (so that the package's
# dependency scan sees it and the program's start does not load it).
#   installed_modules_test.sh BUILD_DIR BIN_DIR MODULE_DIR
set -euo pipefail
build=$1 bindir=$2 moduledir=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" >/dev/null

fail() { echo "installed_modules: $*" >&2; exit 1; }
for module in libtelvane-banner.so libtelvane-net.so; do
  test -f "$stage$moduledir/$module" || fail "no $moduledir/$module"
done
test -f "$stage$moduledir/vlc-plugins/libtelvane_output_plugin.so" || fail "no $moduledir/vlc-plugins/libtelvane_output_plugin.so"
program=$stage$bindir/telvane
test -x "$program" || fail "no $bindir/telvane"
if ldd "$program" | grep -q 'libcurl\.so'; then fail "the program links libcurl itself"; fi
ldd "$stage$moduledir/libtelvane-net.so" | grep -q 'libcurl\.so\.4' || fail "the network module does not link libcurl"
# The program looks for the module in the folder it was installed to.
grep -qaF "$moduledir" "$program" || fail "the program does not name $moduledir"
grep -qaF "$moduledir/vlc-plugins" "$program" || fail "the program does not name $moduledir/vlc-plugins"
echo "installed: $(cd "$stage$moduledir" && echo *)"
