# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""What 20 s of steady playback costs, side by side: the program playing a
live 25 fps H.264 stream as its start-up stream (without and with the
banner's web engine), cvlc showing it scaled to the size of the program's
picture in its X11 window, and cvlc decoding it into no window at all (the
floor: what decoding alone costs). CPU is user + system time of each
process and of its children (the web engine's helpers), and apart from it
the X server's over the same seconds: a player that leaves work to the X
server would otherwise look cheaper. Frames shown are counted by the
program's time points and by cvlc's own statistics."""

import collections
import os
import re
import time

import figures
from glass import Vlc
from harness import cpu_seconds, descendants, now_ns, pss_mb

STARTUP = "http://127.0.0.1:8470/tesmo/kestrix.asx"
# The player's area above its control strip at the window's start-up size:
# a picture is fitted into it, keeping its aspect ratio.
PLAYER_AREA = (540, 337)
STREAMS = {"640x480": "bench-640x480.ts", "1280x720": "bench-1280x720.ts", "1920x1080": "bench-1920x1080.ts"}
WARM_UP = 2.0
# Full screen is asked for once the window is up; the step to the variant
# that fits comes at a key frame (2 s apart in bench/make-hls's channels).
FULL_SCREEN_WARM_UP = 5.0
HLS_SEGMENT = re.compile(r"GET /hls/[^/]+/(v\d+)/seg\d+\.ts")


def picture_size(stream):
    """The program's picture for a stream of this size ("WxH")."""
    w, h = map(int, stream.split("x"))
    scale = min(PLAYER_AREA[0] / w, PLAYER_AREA[1] / h)
    return round(w * scale), round(h * scale)


def start_up_media(s, media, stream):
    """The demo's streams with the given one as the start-up stream."""
    folder = s.folder(f"media-{stream}")
    for name in os.listdir(media):
        target = STREAMS[stream] if name == "kestrix.ts" else name
        os.symlink(os.path.join(media, target), os.path.join(folder, name))
    return folder


class _Usage:
    """CPU of a process, of its children and of the X server since this
    object was made."""

    def __init__(self, s, pid):
        self.pid, self.x_pid = pid, s.x_server.pid
        self.own, self.x = cpu_seconds(pid), cpu_seconds(self.x_pid)
        self.kids = {k: cpu_seconds(k) for k in descendants(pid)}

    def since(self):
        kids = 0.0
        for k in descendants(self.pid):
            try:
                kids += cpu_seconds(k) - self.kids.get(k, 0.0)
            except OSError:
                pass
        return cpu_seconds(self.pid) - self.own, kids, cpu_seconds(self.x_pid) - self.x


def _memory(pid):
    return pss_mb(pid), sum(pss_mb(k) for k in descendants(pid))


def telvane(s, seconds, banner, full_screen=False):
    p = s.start_telvane(banner=banner)
    try:
        if full_screen:
            # A double-click on the picture, as a viewer asks for it.
            wid = s.window()
            p.point("first-paint", timeout=20)
            s.move_to(wid, *figures.picture_centre(s))
            s.xdotool("click", "--repeat", 2, "--delay", 60, 1)
        time.sleep(FULL_SCREEN_WARM_UP if full_screen else WARM_UP)
        usage, begin = _Usage(s, p.pid), now_ns()
        time.sleep(seconds)
        own, kids, x = usage.since()
        points = p.points()
        frames = sum(1 for n, t in points if n == "frame-drawn" and t >= begin)
        gpu = any(n == "picture-path-gpu" for n, _ in points)
        pss, kids_pss = _memory(p.pid)
        if not p.alive():
            raise RuntimeError("the program ended during the playback run")
    finally:
        s.stop(p)
    return {"cpu": own, "kids_cpu": kids, "x_cpu": x, "pss": pss, "kids_pss": kids_pss, "fps": frames / seconds,
            "gpu": gpu}


def zoom(stream):
    """cvlc's --zoom that sizes its window to the program's picture: cvlc sets
    its window to the video's size at the first picture (undoing a resize from
    outside made before it) and scales the picture to the window only then.
    Just under a pixel over, as cvlc truncates the scaled width."""
    return (picture_size(stream)[0] + 0.9) / int(stream.split("x")[0])


def vlc(s, seconds, stream, window=True, full_screen=False, sized=True):
    """cvlc in an X11 window of the program's picture size (or full screen),
    or (window=False) with no video output: decoding alone. sized=False
    resizes the window from outside instead of by --zoom, for a stream whose
    size is not known (the HLS variants); "window" says what it was at the end."""
    vout = ["--vout=xcb_x11", "--fullscreen"] if full_screen else ["--vout=xcb_x11"] if window else ["--vout=dummy"]
    if window and not full_screen and sized:
        vout.append(f"--zoom={zoom(stream)}")
    v = Vlc(s, vout)
    try:
        v.send("add " + STARTUP)
        wid = v.window(picture_size(stream), resize=not sized) if window and not full_screen else None
        time.sleep(FULL_SCREEN_WARM_UP if full_screen else WARM_UP)
        usage, shown = _Usage(s, v.proc.pid), v.frames_displayed()
        time.sleep(seconds)
        own, kids, x = usage.since()
        shown = v.frames_displayed() - shown
        size = v.size(wid) if wid else None
        pss, kids_pss = _memory(v.proc.pid)
    finally:
        v.close()
    # cvlc derives its height from the scaled width, rounding down: a pixel short.
    if wid and sized and any(abs(a - b) > 1 for a, b in zip(size, picture_size(stream))):
        raise RuntimeError(f"cvlc's window was {size[0]}x{size[1]}, not the program's picture size")
    return {"cpu": own + kids, "kids_cpu": kids, "x_cpu": x, "pss": pss + kids_pss, "fps": shown / seconds,
            "window": "x".join(map(str, size)) if size else None}


def forced_cpu(s, seconds, start_server, stream="1920x1080"):
    """The program at one size (its media folder made by run()) with its
    pictures forced onto the CPU's path: beside a run that took the GPU's,
    what the GPU saves."""
    server = start_server(s.folder(f"media-{stream}"))
    try:
        s.env["TELVANE_PICTURE_PATH"] = "cpu"
        return telvane(s, seconds, banner=False)
    finally:
        s.env.pop("TELVANE_PICTURE_PATH", None)
        s.stop(server)


def run(s, media, rounds, seconds, start_server, banner_pairs=2):
    """Every stream in turn, each player once a round; then the banner's
    share at 640x480 from pairs of runs without and with it, side by side.
    Returns {stream: {"telvane": [...], "cvlc": [...], "floor": [...]}} and
    {"plain": [...], "banner": [...]}."""
    got = {stream: {"telvane": [], "cvlc": [], "floor": []} for stream in STREAMS}
    folders = {stream: start_up_media(s, media, stream) for stream in STREAMS}
    for _ in range(rounds):
        for stream in STREAMS:
            server = start_server(folders[stream])
            try:
                runs = got[stream]
                runs["telvane"].append(telvane(s, seconds, banner=False))
                runs["cvlc"].append(vlc(s, seconds, stream))
                runs["floor"].append(vlc(s, seconds, stream, window=False))
            finally:
                s.stop(server)
    pairs = {"plain": [], "banner": []}
    server = start_server(folders["640x480"])
    try:
        for _ in range(banner_pairs):
            pairs["plain"].append(telvane(s, seconds, banner=False))
            pairs["banner"].append(telvane(s, seconds, banner=True))
    finally:
        s.stop(server)
    return got, pairs


def _variants_fetched(s, since):
    """The variants whose segments the HLS server sent after byte `since` of
    its log, most fetched first: which one a player played."""
    with open(s.hls_log(), errors="replace") as f:
        f.seek(since)
        counts = collections.Counter(m[1] for m in HLS_SEGMENT.finditer(f.read()))
    return " ".join(f"{v}:{n}" for v, n in counts.most_common())


def hls_run(s, root, rounds, seconds):
    """A three-variant live HLS channel (bench/make-hls's cpu: 360p, 720p,
    1080p) as the start-up stream, in the window and in full screen, each
    player once a round on a fresh server (so each run starts at the same
    place of the live window). Returns {place: {"telvane": [...], "cvlc": [...]}};
    each run also says which variants it fetched."""
    got = {place: {"telvane": [], "cvlc": []} for place in ("window", "full screen")}
    for _ in range(rounds):
        for place, runs in got.items():
            full = place == "full screen"
            for who, play in (("telvane", lambda: telvane(s, seconds, banner=False, full_screen=full)),
                              ("cvlc", lambda: vlc(s, seconds, "1280x720", full_screen=full, sized=False))):
                server = s.start_hls_server(root, "cpu", {})
                try:
                    since = os.path.getsize(s.hls_log())
                    result = play()
                    result["variants"] = _variants_fetched(s, since)
                    runs[who].append(result)
                finally:
                    s.stop(server)
    return got
