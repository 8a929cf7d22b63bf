# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Where the launch's time goes: the program's time points from exec to its
first paint (main entered, the application object made, the session bus
name claimed, the player and the handlers made, the window and its parts
made, shown, painted), beside the bare window's main and application."""

import os
import statistics

MS = 1e6
STAGES = ("main", "application-made", "bus-claimed", "player-made", "window-made", "shown", "first-paint")


def stages(s, runs):
    """Medians in ms from exec: {stage: ms}, with the reference's as "bare ..."."""
    got = {name: [] for name in STAGES + ("bare main", "bare application-made")}
    for _ in range(runs):
        p = s.start_telvane()
        p.point("first-paint", timeout=20)
        for name in STAGES:
            got[name].append((p.point(name) - p.started_ns) / MS)
        s.stop(p)
        b = s.spawn([os.path.join(s.build, "bench", "bench_bare_window")], "bare")
        b.point("first-paint", timeout=20)
        for name in ("main", "application-made"):
            got["bare " + name].append((b.point(name) - b.started_ns) / MS)
        s.stop(b)
    return {name: statistics.median(xs) for name, xs in got.items()}
