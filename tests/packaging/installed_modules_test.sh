#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# What `cmake --install` puts down: the modules and the video output in the
# folders the program looks in, libcurl linked by the network module only and
# libavformat by the adaptive reader's only (so that the package's dependency
# scan sees them and the program's start does not load them).
#   installed_modules_test.sh BUILD_DIR BIN_DIR MODULE_DIR
set -euo pipefail
build=$1 bindir=$2 moduledir=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" >/dev/null

fail() { echo "installed_modules: $*" >&2; exit 1; }
for module in libtelvane-banner.so libtelvane-net.so libtelvane-source.so; do
  test -f "$stage$moduledir/$module" || fail "no $moduledir/$module"
done
test -f "$stage$moduledir/vlc-plugins/libtelvane_output_plugin.so" || fail "no $moduledir/vlc-plugins/libtelvane_output_plugin.so"
program=$stage$bindir/telvane
test -x "$program" || fail "no $bindir/telvane"
if ldd "$program" | grep -q 'libcurl\.so'; then fail "the program links libcurl itself"; fi
ldd "$stage$moduledir/libtelvane-net.so" | grep -q 'libcurl\.so\.4' || fail "the network module does not link libcurl"
if ldd "$program" | grep -q 'libavformat\.so'; then fail "the program links libavformat itself"; fi
ldd "$stage$moduledir/libtelvane-source.so" | grep -q 'libavformat\.so' ||
  fail "the adaptive reader's module does not link libavformat"
# The program looks for the module in the folder it was installed to.
grep -qaF "$moduledir" "$program" || fail "the program does not name $moduledir"
grep -qaF "$moduledir/vlc-plugins" "$program" || fail "the program does not name $moduledir/vlc-plugins"
echo "installed: $(cd "$stage$moduledir" && echo *)"
