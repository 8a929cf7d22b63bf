# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""One function per figure. Each drives the real program (or its reference)
on the session's stage and returns the raw samples; run.py takes medians."""

import json
import os
import subprocess
import time

from harness import now_ns

MS = 1e6
SETTLE = 1.5  # after the first paint: the banner's web engine is up, the start-up stream plays
STRIP_HEIGHT = 24  # the player's control strip, below its picture (platform/qt/control_strip.h)


def launch(s, runs):
    """Exec to first paint of the program, and of a bare window of the same size;
    and, from the same launches, the start-up stream's URL set to its first frame."""
    program, bare, startup = [], [], []
    for _ in range(runs):
        p = s.start_telvane()
        program.append((p.point("first-paint", timeout=20) - p.started_ns) / MS)
        url_set = p.point("url-set")
        startup.append((p.point("frame-drawn", after=url_set, timeout=15) - url_set) / MS)
        s.stop(p)
        b = s.spawn([os.path.join(s.build, "bench", "bench_bare_window")], "bare")
        bare.append((b.point("first-paint", timeout=20) - b.started_ns) / MS)
        s.stop(b)
    return program, bare, startup


def picture_centre(s):
    """The centre of the player's picture at the start-up size, in the window."""
    player = s.points["WindowsMediaPlayer1"]
    return player["left"] + player["width"] // 2, player["top"] + (player["height"] - STRIP_HEIGHT) // 2


def select_row(s, wid, row):
    """Makes the panel's row the selection, as a user would: a click on the
    first row and the Down key. Returns where a double-click then plays it."""
    first, below = s.panel_rows()
    if row == 0:
        return first
    s.move_to(wid, *first)
    s.xdotool("click", 1)
    for _ in range(row):
        s.xdotool("key", "Down")
    time.sleep(0.1)
    return below


def update(s, p, wid):
    """A real click on the update button; returns the release's time point."""
    s.move_to(wid, *s.point("Image15"))
    before = now_ns()
    s.xdotool("click", 1)
    return p.point("release", after=before, timeout=10)


def make_big_list(path, count=250_000):
    """Thai and Latin names, CR LF, about 5 MB."""
    thai = ["ข่าว", "กีฬา", "บันเทิง", "สารคดี", "เพลง", "ละคร", "การ์ตูน"]
    latin = ["News", "Sport", "Movies", "Music", "Kids", "Docs", "Travel"]
    with open(path, "w", encoding="utf-8", newline="") as f:
        for i in range(count):
            word = thai[i % len(thai)] if i % 3 else latin[i % len(latin)]
            f.write(f"{word} {i}\r\n")
    return path


def big_list(s, runs, list_file):
    """A real click on the update button to the first paint after the update
    filled the panel (its last steps come back from other threads, not as a
    dispatched input); the same bytes split by wc -l; a plain QListWidget."""
    program = []
    for _ in range(runs):
        p = s.start_telvane()
        wid = s.window()
        time.sleep(SETTLE)
        release = update(s, p, wid)
        done = p.point("panel-filled", after=release, timeout=30)
        painted = p.point("paint-end", after=done, timeout=10)
        program.append((painted - release) / MS)
        s.stop(p)
    floor = []
    for _ in range(runs):
        before = now_ns()
        subprocess.run(["wc", "-l", list_file], check=True, stdout=subprocess.DEVNULL)
        floor.append((now_ns() - before) / MS)
    naive = []
    for _ in range(runs):
        n = s.spawn([os.path.join(s.build, "bench", "bench_naive_list"), list_file], "naive")
        start = n.point("load-start", timeout=20)
        naive.append((n.point("painted", after=start, timeout=60) - start) / MS)
        s.stop(n)
    return program, floor, naive


def sizing(s, clicks):
    """Each press and each release on the centre knob is one step: from the
    press's dispatch to the end of the first paint after the window's last
    resize that the step caused. A double-click on the title strip restores
    the size between clicks."""
    p = s.start_telvane()
    wid = s.window()
    time.sleep(SETTLE)
    knob, strip = s.point("Image5"), s.point("Image2")
    s.move_to(wid, *knob)
    actions = []
    for _ in range(clicks):
        s.move_to(wid, *knob)
        for button in ("mousedown", "mouseup"):
            actions.append(now_ns())
            s.xdotool(button, 1)
            time.sleep(0.25)
        s.move_to(wid, *strip)
        actions.append(now_ns())
        s.xdotool("click", "--repeat", 2, "--delay", 60, 1)
        time.sleep(0.3)
    actions.append(now_ns())
    time.sleep(0.2)
    points = p.points()
    s.stop(p)
    steps, before_paint, unresized = [], [], 0
    for i in range(0, len(actions) - 1, 3):
        for start, end in ((actions[i], actions[i + 1]), (actions[i + 1], actions[i + 2])):
            inside = [(n, t) for n, t in points if start <= t < end]
            begin = next((t for n, t in inside if n in ("press", "release")), None)
            resized = [t for n, t in inside if n == "resized"]
            if begin is None:
                continue
            if not resized:
                unresized += 1
                continue
            painting = next((t for n, t in inside if n == "paint-begin" and t > resized[-1]), None)
            painted = next((t for n, t in inside if n == "paint-end" and t > resized[-1]), None)
            if painting and painted:
                steps.append((painted - begin) / MS)
                before_paint.append((painting - begin) / MS)
    return steps, before_paint, unresized


def sizing_model(build):
    """Google Benchmark's figure for one step of the model: microseconds."""
    out = subprocess.run([os.path.join(build, "bench", "bench_sizing_model"), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    rows = json.loads(out)["benchmarks"]
    median = next(r for r in rows if r.get("aggregate_name") == "median")
    return median["per_step"] * 1e6


def playlist_read(build):
    """The playlist reader at its size cap: CPU ms of the slowest once-quadratic
    shape and of ordinary tags (the last benchmark), medians of three."""
    out = subprocess.run([os.path.join(build, "bench", "bench_playlist_read"), "--benchmark_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    medians = [r["cpu_time"] for r in json.loads(out)["benchmarks"] if r.get("aggregate_name") == "median"]
    return max(medians[:-1]), medians[-1]
