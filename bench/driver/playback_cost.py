# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""What 20 s of steady playback costs, side by side: the program playing a
live 25 fps H.264 stream as its start-up stream (without and with the
banner's web engine), cvlc showing it in an X11 window of the size of the
program's picture, and cvlc decoding it into no window at all (the floor:
what decoding alone costs). CPU is user + system time of each process and
of its children (the web engine's helpers); frames shown are counted by the
program's time points and by cvlc's own statistics."""

import os
import time

from glass import Vlc
from harness import cpu_seconds, descendants, now_ns, pss_mb

STARTUP = "http://127.0.0.1:8470/tesmo/kestrix.asx"
# The player's area above its control strip at the window's start-up size:
# a picture is fitted into it, keeping its aspect ratio.
PLAYER_AREA = (540, 337)
STREAMS = {"640x480": "bench-640x480.ts", "1280x720": "bench-1280x720.ts", "1920x1080": "bench-1920x1080.ts"}
WARM_UP = 2.0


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
    """CPU of a process and of its children since this object was made."""

    def __init__(self, pid):
        self.pid = pid
        self.own = cpu_seconds(pid)
        self.kids = {k: cpu_seconds(k) for k in descendants(pid)}

    def since(self):
        kids = 0.0
        for k in descendants(self.pid):
            try:
                kids += cpu_seconds(k) - self.kids.get(k, 0.0)
            except OSError:
                pass
        return cpu_seconds(self.pid) - self.own, kids


def _memory(pid):
    return pss_mb(pid), sum(pss_mb(k) for k in descendants(pid))


def telvane(s, seconds, banner):
    p = s.start_telvane(banner=banner)
    try:
        time.sleep(WARM_UP)
        usage, begin = _Usage(p.pid), now_ns()
        time.sleep(seconds)
        own, kids = usage.since()
        points = p.points()
        frames = sum(1 for n, t in points if n == "frame-drawn" and t >= begin)
        gpu = any(n == "picture-path-gpu" for n, _ in points)
        pss, kids_pss = _memory(p.pid)
        if not p.alive():
            raise RuntimeError("the program ended during the playback run")
    finally:
        s.stop(p)
    return {"cpu": own, "kids_cpu": kids, "pss": pss, "kids_pss": kids_pss, "fps": frames / seconds, "gpu": gpu}


def vlc(s, seconds, stream, window=True):
    """cvlc in an X11 window of the program's picture size, or (window=False)
    with no video output: decoding alone."""
    v = Vlc(s, ["--vout=xcb_x11"] if window else ["--vout=dummy"])
    try:
        v.send("add " + STARTUP)
        if window:
            v.window(picture_size(stream))
        time.sleep(WARM_UP)
        usage, shown = _Usage(v.proc.pid), v.frames_displayed()
        time.sleep(seconds)
        own, kids = usage.since()
        shown = v.frames_displayed() - shown
        pss, kids_pss = _memory(v.proc.pid)
    finally:
        v.close()
    return {"cpu": own + kids, "kids_cpu": kids, "pss": pss + kids_pss, "fps": shown / seconds}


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
