# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# shellcheck shell=bash
# Phase times for scripts/test: each phase's wall time and the CPU time of the
# processes it ran, so that runs on machines under different loads compare.
#   phase NAME   ends the phase before (printing its times) and starts NAME
#   phase_end    ends the last one
PHASE_NAME=
PHASE_WALL=0
PHASE_TICKS=0
PHASE_HZ=$(getconf CLK_TCK)

phase_end() {
  local now stat
  now=$(date +%s.%N)
  # The finished children's user and system time, read in this shell: a
  # subshell would have none.
  read -ra stat </proc/$$/stat
  local ticks=$((stat[15] + stat[16]))
  if [ -n "$PHASE_NAME" ]; then
    awk -v n="$PHASE_NAME" -v w="$now" -v w0="$PHASE_WALL" -v t=$((ticks - PHASE_TICKS)) -v hz="$PHASE_HZ" \
      'BEGIN { printf "phase %-10s %7.1f s wall %8.1f s CPU\n", n, w - w0, t / hz }' >&2
  fi
  PHASE_NAME='' PHASE_WALL=$now PHASE_TICKS=$ticks
}

phase() {
  phase_end
  PHASE_NAME=$1
}
