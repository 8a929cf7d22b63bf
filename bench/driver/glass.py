# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Zaps as a viewer sees them, for the program and for VLC alike: from the
input that asks for the channel (a real double-click on its row for the
program, VLC's remote-control `add` for cvlc) to the moment the new channel's
colour is in the X server's pixels, read about every millisecond by
bench_glass_probe. Both players zap between the same two live channels of a
solid colour, each zap to the colour the picture does not show yet."""

import os
import re
import socket
import subprocess
import time

from harness import now_ns, wait_until

MS = 1e6
# (kind, the channel's name in the demo catalogue, its row in the panel, its colour)
CHANNELS = (("MPEG-TS", "Red", 4, "ff0000"), ("ASF", "Green WMV", 5, "008000"))
# The bench's HLS server's two live channels (bench/make-hls, bench/driver/hls_server.py):
# one kind, so both colours' zaps make one figure.
HLS_CHANNELS = (("HLS", "Red", 0, "ff0000"), ("HLS", "Green", 1, "008000"))
PLAYLIST = "http://127.0.0.1:8470/tesmo/norvelasx/{}.asx"
# The solid-colour streams at the size of a real channel, served under the
# catalogue's names of the two channels.
ZAP_MEDIA = {"red.ts": "bench-red.ts", "green.wmv": "bench-green.wmv"}


def zap_media(s, media):
    """The demo's streams with the two zap channels at 640x480."""
    folder = s.folder("media-zap")
    for name in os.listdir(media):
        os.symlink(os.path.join(media, ZAP_MEDIA.get(name, name)), os.path.join(folder, name))
    return folder


def _url(name):
    return PLAYLIST.format(name.replace(" ", "%20"))


class Probe:
    """bench_glass_probe watching one screen pixel for one colour."""

    def __init__(self, s, x, y, colour, seconds=20):
        argv = [os.path.join(s.build, "bench", "bench_glass_probe"), str(x), str(y), colour, "48", str(seconds)]
        self.popen = subprocess.Popen(argv, env=s.env, stdout=subprocess.PIPE, text=True)
        line = self.popen.stdout.readline()
        if not line.startswith("ready"):
            raise RuntimeError(f"the glass probe did not start: {line!r}")

    def hit(self):
        """The time the colour showed, in ns, or None."""
        line = self.popen.stdout.readline()
        self.popen.wait()
        return int(line.split()[1]) if line.startswith("hit") else None


def _zaps(s, runs, centre, ask, channels):
    """One uncounted zap to the second channel, then `runs` rounds of a zap to
    each; ask(channel) sends the request and returns its time."""
    got = {kind: [] for kind, *_ in channels}
    x, y = centre

    def zap(channel):
        probe = Probe(s, x, y, channel[3])
        asked = ask(channel)
        shown = probe.hit()
        if shown is None:
            raise RuntimeError(f"{channel[1]} never showed on the screen")
        time.sleep(0.8)
        return (shown - asked) / MS

    zap(channels[-1])
    for _ in range(runs):
        for channel in channels:
            got[channel[0]].append(zap(channel))
    return got


def telvane(s, runs, update, select_row, picture_centre, channels=CHANNELS):
    """The program with its list updated; each zap a real double-click that
    plays the channel's row (select_row(s, wid, row) selects it and says where
    in the window), timed from the second click, whose press is the double-click."""
    p = s.start_telvane(banner=False)
    wid = s.window()
    time.sleep(1.5)
    update(s, p, wid)
    if not wait_until(10, lambda: os.path.exists(os.path.join(s.tmp, "app-plain", "list.txt"))):
        raise RuntimeError("the update did not store the list")
    time.sleep(0.5)
    ox, oy = s.origin(wid)

    def ask(channel):
        s.move_to(wid, *select_row(s, wid, channel[2]))
        s.xdotool("click", 1)
        asked = now_ns()
        s.xdotool("click", 1)
        return asked

    try:
        return _zaps(s, runs, (ox + picture_centre[0], oy + picture_centre[1]), ask, channels)
    finally:
        s.stop(p)


class Vlc:
    """cvlc with its remote-control interface on a socket and its X11 video
    window; the window is sized to the picture the program shows."""

    def __init__(self, s, extra=()):
        folder = s.folder("vlc-rc")
        path = os.path.join(folder, f"rc.{len(s.procs)}")
        self.s = s
        self.proc = s.spawn(["cvlc", "-I", "oldrc", "--rc-fake-tty", "--rc-unix", path, "--no-video-title-show",
                             *extra], "cvlc")
        if not wait_until(10, lambda: os.path.exists(path)):
            raise RuntimeError("cvlc's remote control did not start")
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.sock.settimeout(5)
        self.buffer = ""

    def send(self, command):
        self.sock.sendall((command + "\n").encode())
        return now_ns()

    def answer(self, until):
        """What cvlc printed up to the line that matches `until`."""
        while not re.search(until, self.buffer):
            self.buffer += self.sock.recv(65536).decode(errors="replace")
        text, self.buffer = self.buffer, ""
        return text

    def frames_displayed(self):
        self.buffer = ""
        self.send("stats")
        text = self.answer(r"end of statistical info")
        return int(re.search(r"frames displayed\s*:\s*(\d+)", text)[1])

    def window(self, size, resize=True):
        """The video window, resized to `size`; returns its X id."""
        def find():
            out = self.s.output(["xdotool", "search", "--onlyvisible", "--name", "^VLC media player$"]).split()
            return out[0].decode() if out else None
        wid = wait_until(20, find, 0.05)
        if not wid:
            raise RuntimeError("cvlc showed no window")
        if resize:
            self.s.xdotool("windowsize", wid, *size)
        # Within a pixel: cvlc rounds its scaled height down.
        wait_until(5, lambda: all(abs(a - b) <= 1 for a, b in zip(self.size(wid), size)))
        return wid

    def size(self, wid):
        """The window's size now: (w, h)."""
        geometry = re.search(r"Geometry: (\d+)x(\d+)", self.s.output(["xdotool", "getwindowgeometry", wid]).decode())
        return int(geometry[1]), int(geometry[2])

    def close(self):
        self.sock.close()
        self.s.stop(self.proc)


def vlc(s, runs, size, channels=CHANNELS):
    """cvlc, one instance for all zaps, its window the size of the program's picture."""
    v = Vlc(s)
    try:
        v.send("add " + _url(channels[-1][1]))
        wid = v.window(size)
        ox, oy = s.origin(wid)
        return _zaps(s, runs, (ox + size[0] // 2, oy + size[1] // 2),
                     lambda channel: v.send("add " + _url(channel[1])), channels)
    finally:
        v.close()
