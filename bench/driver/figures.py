"""One function per figure. Each drives the real program (or its reference)
on the session's stage and returns the raw samples; run.py takes medians."""

import json
import os
import subprocess
import threading
import time
import urllib.parse

from harness import AS_NOBODY, cpu_seconds, descendants, now_ns, pss_mb, wait_until

MS = 1e6
SETTLE = 1.5  # after the first paint: the banner's web engine is up, the start-up stream plays
# The player's picture as the window draws it at the start-up size (541 x 337 px
# above the control strip, 4:3): VLC's window gets the same size.
PICTURE = (449, 337)
PLAYLIST = "http://127.0.0.1:8470/tesmo/norvelasx/{}.asx"
STARTUP = "http://127.0.0.1:8470/tesmo/kestrix.asx"
# The channels zapped to, by their row in the panel (the demo catalogue's order).
ZAP_CHANNELS = {"MPEG-TS from the panel": (0, "ช่องหนึ่ง"), "WMV from the panel": (3, "Retro WMV")}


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


def _select_row(s, wid, row):
    """Makes the panel's row the selection: a click on the first row and the
    Down key; returns where a double-click then plays it."""
    first, below = s.panel_rows()
    if row == 0:
        return first
    s.move_to(wid, *first)
    s.xdotool("click", 1)
    for _ in range(row):
        s.xdotool("key", "Down")
    time.sleep(0.1)
    return below


def _double_click(s, wid, at):
    s.move_to(wid, *at)
    s.xdotool("click", "--repeat", 2, "--delay", 60, 1)


def _update(s, p, wid):
    """A real click on the update button; returns the release's time point."""
    s.move_to(wid, *s.point("Image15"))
    before = now_ns()
    s.xdotool("click", 1)
    return p.point("release", after=before, timeout=10)


def zap(s, runs):
    """URL set to first frame drawn, per kind of stream, each zap a real
    double-click on the channel's row in the panel after an update."""
    got = {kind: [] for kind in ZAP_CHANNELS}
    p = s.start_telvane()
    wid = s.window()
    time.sleep(SETTLE)
    _update(s, p, wid)
    if not wait_until(10, lambda: os.path.exists(os.path.join(s.tmp, "app-banner", "list.txt"))):
        raise RuntimeError("the update did not store the list")
    time.sleep(0.5)
    for _ in range(runs):
        for kind, (row, name) in ZAP_CHANNELS.items():
            at = _select_row(s, wid, row)
            before = now_ns()
            _double_click(s, wid, at)
            url_set = p.point("url-set", after=before, timeout=5)
            frame = p.point("frame-drawn", after=url_set, timeout=15) if url_set else None
            if not frame:
                raise RuntimeError(f"no frame after zapping to {name}")
            if urllib.parse.quote(name) + ".asx" not in s.requests():
                raise RuntimeError(f"the double-click did not play {name}")
            got[kind].append((frame - url_set) / MS)
            time.sleep(0.7)
    s.stop(p)
    return got


def _vlc_argv(url):
    return ["cvlc", "--no-video-title-show", "--vout=xcb_x11", "--width", str(PICTURE[0]),
            "--height", str(PICTURE[1]), url]


def vlc_zap(s, runs):
    """VLC's own log, stamped as each line arrives: from creating the input
    for the playlist to its first picture. A fresh VLC for each stream."""
    got = {kind: [] for kind in ZAP_CHANNELS}
    got["start-up MPEG-TS"] = []
    for _ in range(runs):
        got["start-up MPEG-TS"].append(_vlc_first_picture(s, STARTUP) / MS)
        for kind, (_, name) in ZAP_CHANNELS.items():
            got[kind].append(_vlc_first_picture(s, PLAYLIST.format(urllib.parse.quote(name))) / MS)
    return got


def _vlc_first_picture(s, url):
    vlc = subprocess.Popen(AS_NOBODY + ["cvlc", "-vv"] + _vlc_argv(url)[1:], env=s.env, cwd=s.tmp,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    stamps = {}

    def read():
        for line in vlc.stdout:
            if b"Creating an input" in line:
                stamps.setdefault("input", now_ns())
            elif b"Received first picture" in line:
                stamps.setdefault("picture", now_ns())
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    wait_until(15, lambda: "picture" in stamps)
    vlc.terminate()
    try:
        vlc.wait(5)
    except subprocess.TimeoutExpired:
        vlc.kill()
        vlc.wait()
    reader.join(5)
    if "picture" not in stamps or "input" not in stamps:
        raise RuntimeError(f"VLC showed no picture of {url}")
    return stamps["picture"] - stamps["input"]


def _cost(s, start, seconds):
    """CPU seconds over `seconds` of steady playback and PSS at the end, of the
    process itself and of its children (the web engine's helpers)."""
    p = start()
    time.sleep(2.0)
    kids = descendants(p.pid)
    c0 = cpu_seconds(p.pid), {k: cpu_seconds(k) for k in kids}
    begin = now_ns()
    time.sleep(seconds)
    frames = sum(1 for n, t in p.points() if n == "frame-drawn" and t >= begin)
    kids = descendants(p.pid)
    own_cpu = cpu_seconds(p.pid) - c0[0]
    kids_cpu = 0.0
    for k in kids:
        try:
            kids_cpu += cpu_seconds(k) - c0[1].get(k, 0.0)
        except OSError:
            pass
    own_pss = pss_mb(p.pid)
    kids_pss = sum(pss_mb(k) for k in kids)
    alive = p.alive()
    s.stop(p)
    if not alive:
        raise RuntimeError("the player ended during the playback run")
    return {"cpu": own_cpu, "kids_cpu": kids_cpu, "pss": own_pss, "kids_pss": kids_pss, "fps": frames / seconds}


def playback(s, runs, seconds, banner_runs):
    """The 640x480 25 fps stream as the start-up stream, drawn in the window,
    without and with the banner's web engine; VLC into an X11 window of the
    picture's size. The program prints its time points, which counts the
    frames it draws (one short line per frame)."""
    plain = [_cost(s, lambda: s.start_telvane(banner=False), seconds) for _ in range(runs)]
    banner = [_cost(s, lambda: s.start_telvane(banner=True), seconds) for _ in range(banner_runs)]
    vlc = [_cost(s, lambda: s.spawn(_vlc_argv(STARTUP), "cvlc"), seconds) for _ in range(runs)]
    return plain, banner, vlc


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
    """A real click on the update button to the first paint after the handler
    filled the panel; the same bytes split by wc -l; a plain QListWidget."""
    program = []
    for _ in range(runs):
        p = s.start_telvane()
        wid = s.window()
        time.sleep(SETTLE)
        release = _update(s, p, wid)
        done = p.point("dispatched", after=release, timeout=30)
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
