"""The video frame path's cost, side by side in one run: CPU (user + sys) over
20 s of a live 25 fps stream at real-time pace (the demo server's start-up
channel), for the program without its banner, for cvlc with VLC's X11 output
in a window of the picture's own size and in one of the size our player
shows it at, and for cvlc --vout=dummy (decoding alone, the floor); and the
frames each player showed per second. (cvlc's default output under Xvfb is
OpenGL drawn by Mesa's software renderer, several times dearer than either.) Called inside a private network
namespace (bench/frame-path does that):
  frame_path.py BUILD_DIR MEDIA_DIR [RUNS] [SIZE ...]     SIZE: 1920x1080, 1280x720, 640x480"""

import os
import re
import socket
import statistics
import sys
import time

import figures
from harness import Session, cpu_seconds, now_ns

SECONDS = 20.0
STATS_FRAMES = re.compile(rb"frames displayed\s*:\s*(\d+)")


# The player's video area at the window's start-up size (figures.PICTURE is a 4:3 picture in it).
VIDEO_AREA = (541, 337)


def player_picture(w, h):
    """The picture's size in the player at the window's start-up size."""
    area_w, area_h = VIDEO_AREA
    if w * area_h > h * area_w:
        return area_w, area_w * h // w
    return area_h * w // h, area_h


def media_for(s, media, size):
    """The sample streams with bench-SIZE.ts as the start-up stream."""
    folder = s.folder(f"media-{size}")
    for name in os.listdir(media):
        if not os.path.exists(os.path.join(folder, name)):
            os.symlink(os.path.join(media, name), os.path.join(folder, name))
    os.remove(os.path.join(folder, "kestrix.ts"))
    os.symlink(os.path.join(media, f"bench-{size}.ts"), os.path.join(folder, "kestrix.ts"))
    return folder


def vlc_stats(path):
    """cvlc's count of displayed frames, asked through its remote control."""
    with socket.socket(socket.AF_UNIX) as c:
        c.settimeout(2)
        c.connect(path)
        c.sendall(b"stats\n")
        got, end = b"", time.monotonic() + 2
        while b"frames lost" not in got and time.monotonic() < end:
            try:
                got += c.recv(4096)
            except socket.timeout:
                break
    m = STATS_FRAMES.search(got)
    return int(m[1]) if m else None


def vlc_cost(s, extra, label):
    """Like figures._cost, for cvlc with a remote control to count frames."""
    control = os.path.join(s.folder("vlc-rc", 0o777), f"{label}-{now_ns()}")
    argv = ["cvlc", "--no-video-title-show", "--stats", "-I", "oldrc", "--rc-fake-tty", "--rc-unix", control] + extra + [
        figures.STARTUP]
    p = s.spawn(argv, "cvlc")
    time.sleep(2.0)
    first = vlc_stats(control)
    c0 = cpu_seconds(p.pid)
    time.sleep(SECONDS)
    cpu = cpu_seconds(p.pid) - c0
    last = vlc_stats(control)
    alive = p.alive()
    s.stop(p)
    if not alive:
        raise RuntimeError("cvlc ended during the playback run")
    fps = (last - first) / SECONDS if first is not None and last is not None else float("nan")
    return {"cpu": cpu, "fps": fps}


def main():
    build, media = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    sizes = sys.argv[4:] or ["1920x1080", "640x480"]
    s = Session(build, media)
    rows = []
    try:
        s.start_display()
        s.start_sound()
        for size in sizes:
            server = s.start_server(media_for(s, media, size))
            print(f"{size}: {runs} runs of {SECONDS:.0f} s each player ...", file=sys.stderr)
            w, h = map(int, size.split("x"))
            shown = player_picture(w, h)
            # Interleaved, so that a change in the machine's load falls on every player alike.
            got = {"Telvane": [], "cvlc": [], "cvlc small": [], "cvlc dummy": []}
            for _ in range(runs):
                got["Telvane"].append(figures._cost(s, lambda: s.start_telvane(banner=False), SECONDS))
                got["cvlc"].append(vlc_cost(s, ["--vout=xcb_x11"], "window"))
                got["cvlc small"].append(vlc_cost(s, ["--vout=xcb_x11", "--width", str(shown[0]), "--height",
                                                      str(shown[1])], "small"))
                got["cvlc dummy"].append(vlc_cost(s, ["--vout=dummy"], "dummy"))
            s.stop(server)
            rows.append((size, shown, got))
    finally:
        s.close()
    print(f"CPU (user+sys) for {SECONDS:.0f} s at real-time pace, medians of {runs}; frames shown per s (of 25):")
    for size, shown, got in rows:
        med = {k: statistics.median(x["cpu"] for x in v) for k, v in got.items()}
        fps = {k: statistics.median(x["fps"] for x in v) for k, v in got.items()}
        t = med["Telvane"]
        print(f"{size} (shown at {shown[0]}x{shown[1]}): Telvane {t:.2f} s, {fps['Telvane']:.1f} fps")
        for k, label in (("cvlc", f"cvlc, X11 window {size}"), ("cvlc small", f"cvlc, X11 window {shown[0]}x{shown[1]}"),
                         ("cvlc dummy", "cvlc --vout=dummy (decoding alone)")):
            print(f"  {label}: {med[k]:.2f} s ({t / med[k]:.2f}x), {fps[k]:.1f} fps")
        print("  runs: " + "; ".join(f"{k} " + " ".join(f"{x['cpu']:.2f}" for x in v) for k, v in got.items()))


if __name__ == "__main__":
    main()
