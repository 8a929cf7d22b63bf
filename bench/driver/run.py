# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Runs every benchmark on one private stage and prints one table:
figure | Telvane | reference | ratio | goal | met?  (medians of the runs).
Called by scripts/bench inside a private network namespace:
  run.py BUILD_DIR MEDIA_DIR [RUNS [ROUNDS]]  (ROUNDS: of the 20-second playback runs)"""

import os
import statistics
import sys

import figures
import glass
import launch_stages
import playback_cost
from harness import Session


# CPU of the program against cvlc's, per stream size.
CPU_GOALS = {"640x480": 1.1, "1920x1080": 1.0}


def med(xs):
    return statistics.median(xs) if xs else float("nan")


def table(rows):
    head = ("figure", "Telvane", "reference", "ratio", "goal", "met?")
    cells = [head] + [tuple(r) for r in rows]
    widths = [max(len(c[i]) for c in cells) for i in range(len(head))]
    line = lambda c: "| " + " | ".join(x.ljust(w) for x, w in zip(c, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in cells[1:]:
        print(line(r))


def samples(xs, digits=0):
    return " ".join(f"{x:.{digits}f}" for x in sorted(xs))


def yes(ok):
    return "yes" if ok else "NO"


def zap_rows(s, runs, notes, sound):
    """Both players zapping between the same two live channels, on the glass,
    with the same sound server (`sound` names it) or none for both."""
    ours = glass.telvane(s, runs, figures.update, figures.select_row, figures.picture_centre(s))
    vlc = glass.vlc(s, runs, playback_cost.picture_size("640x480"))
    rows = []
    for kind, goal in (("MPEG-TS", 0.8), ("ASF", 1.0)):
        notes.append(f"zap {kind} on the glass, {sound}: Telvane {samples(ours[kind])}; cvlc {samples(vlc[kind])} ms")
        t, r = med(ours[kind]), med(vlc[kind])
        rows.append((f"zap {kind} 640x480 on the glass, {sound}, ms", f"{t:.0f}", f"{r:.0f} cvlc",
                     f"{t / r:.2f}x ({t - r:+.0f} ms)", f"<= {goal}x", yes(t <= goal * r)))
    return rows


def hls_zap_rows(s, runs, notes, sound, root):
    """Both players zapping between two live HLS channels of three variants
    each, on a fresh server of the bench's own (its live windows from the start)."""
    ours, vlc = {}, {}
    for who in ("telvane", "cvlc"):
        server = s.start_hls_server(root, "red", {"Red": "red", "Green": "green"})
        try:
            if who == "telvane":
                ours = glass.telvane(s, runs, figures.update, figures.select_row, figures.picture_centre(s),
                                     glass.HLS_CHANNELS)
            else:
                vlc = glass.vlc(s, runs, playback_cost.picture_size("1280x720"), glass.HLS_CHANNELS)
        finally:
            s.stop(server)
    notes.append(f"zap HLS live on the glass, {sound}: Telvane {samples(ours['HLS'])}; cvlc {samples(vlc['HLS'])} ms")
    t, r = med(ours["HLS"]), med(vlc["HLS"])
    return [(f"zap HLS live, 3 variants, on the glass, {sound}, ms", f"{t:.0f}", f"{r:.0f} cvlc",
             f"{t / r:.2f}x ({t - r:+.0f} ms)", "<= 0.8x", yes(t <= 0.8 * r))]


def hls_cpu_rows(got, notes):
    """CPU of 20 s of the three-variant HLS channel, in the window and full screen."""
    rows = []
    for place, goal in (("window", 0.5), ("full screen", 1.0)):
        runs = got[place]
        cpu = lambda who: med([x["cpu"] + x["kids_cpu"] for x in runs[who]])
        fps = lambda who: med([x["fps"] for x in runs[who]])
        t, v = cpu("telvane"), cpu("cvlc")
        notes.append(f"CPU HLS 360p/720p/1080p, {place}: Telvane {samples([x['cpu'] for x in runs['telvane']], 2)}; "
                     f"cvlc {samples([x['cpu'] for x in runs['cvlc']], 2)} s; segments fetched per variant "
                     f"(v0 360p, v1 720p, v2 1080p): Telvane {'; '.join(x['variants'] for x in runs['telvane'])}, "
                     f"cvlc {'; '.join(x['variants'] for x in runs['cvlc'])}"
                     + (f"; cvlc's window at the end {', '.join(x['window'] for x in runs['cvlc'])}"
                        if place == "window" else ""))
        rows.append((f"CPU, 20 s of HLS 360p/720p/1080p, {place}, s", f"{t:.2f}", f"{v:.2f} cvlc", f"{t / v:.2f}x",
                     f"<= {goal}x", yes(t <= goal * v)))
        rows.append(("  frames shown per second (of 25)", f"{fps('telvane'):.1f}", f"{fps('cvlc'):.1f} cvlc", "-",
                     ">= 24", yes(fps("telvane") >= 24)))
    return rows


def playback_rows(measured, notes):
    """CPU and frames shown per stream size, the banner's share, memory."""
    got, pairs = measured
    rows = []
    for stream, runs in got.items():
        # The player's processes and the X server's work for them, which is
        # where a player that has the server put its pictures up spends.
        total = lambda x: x["cpu"] + x["kids_cpu"] + x["x_cpu"]
        cpu = lambda who: med([total(x) for x in runs[who]])
        xcpu = lambda who: med([x["x_cpu"] for x in runs[who]])
        fps = lambda who: med([x["fps"] for x in runs[who]])
        t, v, f = cpu("telvane"), cpu("cvlc"), cpu("floor")
        notes.append(f"CPU {stream} with the X server's: Telvane {samples([total(x) for x in runs['telvane']], 2)}; "
                     f"cvlc {samples([total(x) for x in runs['cvlc']], 2)}; "
                     f"decoding alone {samples([total(x) for x in runs['floor']], 2)} s; of it the X server's: Telvane "
                     f"{samples([x['x_cpu'] for x in runs['telvane']], 2)}; cvlc "
                     f"{samples([x['x_cpu'] for x in runs['cvlc']], 2)} s; cvlc's window "
                     f"{', '.join(x['window'] for x in runs['cvlc'])}")
        goal = CPU_GOALS.get(stream)
        w, h = playback_cost.picture_size(stream)
        rows.append((f"CPU, 20 s of {stream} 25 fps shown at {w}x{h}, s (no banner)", f"{t:.2f}", f"{v:.2f} cvlc",
                     f"{t / v:.2f}x", f"<= {goal}x" if goal else "-", yes(t <= goal * v) if goal else "-"))
        rows.append(("  of it the X server's (Xvfb), s", f"{xcpu('telvane'):.2f}", f"{xcpu('cvlc'):.2f} cvlc", "-",
                     "-", "-"))
        rows.append(("  decoding alone (cvlc --vout=dummy), s", "-", f"{f:.2f}", f"{t / f:.2f}x of it", "-", "-"))
        rows.append(("  frames shown per second (of 25)", f"{fps('telvane'):.1f}", f"{fps('cvlc'):.1f} cvlc",
                     "-", ">= 24", yes(fps("telvane") >= 24)))
    runs = got["640x480"]
    plain, banner = pairs["plain"], pairs["banner"]
    notes.append("banner pairs, CPU without / with (program + web engine): "
                 + "; ".join(f"{p['cpu']:.2f} / {b['cpu']:.2f} + {b['kids_cpu']:.2f}" for p, b in zip(plain, banner))
                 + " s")
    own = med([x["cpu"] for x in banner]) - med([x["cpu"] for x in plain])
    web = med([x["kids_cpu"] for x in banner])
    rows.append(("banner's added CPU per 20 s: program + web engine, s", f"{own + web:.2f}",
                 f"{own:.2f} + {web:.2f}", "-", "<= 1.0 s", yes(own + web <= 1.0)))
    pss = med([x["pss"] + x["kids_pss"] for x in plain])
    vpss = med([x["pss"] for x in runs["cvlc"]])
    rows.append(("PSS after 20 s of 640x480, MB (no banner)", f"{pss:.0f}", f"{vpss:.0f} cvlc",
                 f"{pss - vpss:+.0f} MB", "<= cvlc + 40 MB", yes(pss <= vpss + 40)))
    bpss, wpss = med([x["pss"] + x["kids_pss"] for x in banner]), med([x["kids_pss"] for x in banner])
    rows.append(("PSS with banner, all processes, MB", f"{bpss:.0f}", f"{vpss:.0f} cvlc", f"{bpss - vpss:+.0f} MB",
                 "-", "-"))
    rows.append(("  web engine's share (with - without banner), MB", f"{bpss - pss:.0f}",
                 f"{wpss:.0f} in its helper processes", "-", "-", "-"))
    return rows


def gpu_rows(s, measured, notes):
    """Where the program took the GPU's picture path (hardware OpenGL), its
    1920x1080 cost beside the same run forced onto libyuv's."""
    runs = measured[0]["1920x1080"]["telvane"]
    if not any(x["gpu"] for x in runs):
        return [("GPU picture path", "-", "no hardware OpenGL", "-", "-", "-")]
    cpu = playback_cost.forced_cpu(s, 20.0, s.start_server)
    g, c = med([x["cpu"] for x in runs]), cpu["cpu"]
    notes.append(f"GPU path at 1920x1080: {samples([x['cpu'] for x in runs], 2)}; libyuv path {c:.2f} s")
    return [("CPU, 20 s of 1920x1080, GPU picture path, s", f"{g:.2f}", f"{c:.2f} libyuv path", f"{g / c:.2f}x",
             "-", "-")]


def main():
    build, media = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    long_runs = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    hls = sys.argv[5] if len(sys.argv) > 5 else os.path.join(build, "bench-hls")
    only = os.environ.get("TELVANE_BENCH_ONLY")
    s = Session(build, media)
    rows, notes = [], []
    try:
        s.start_display()
        s.start_sound()
        if only == "window":
            window_rows(s, media, runs, rows, notes)
        elif only == "cpu":
            playback_figures(s, media, long_runs, rows, notes)
        else:
            if only != "hls":
                everything_but_hls(s, media, runs, long_runs, rows, notes)
            print(f"HLS zap on the glass ({runs} per channel) ...", file=sys.stderr)
            rows += hls_zap_rows(s, runs, notes, "PulseAudio null sink", hls)
            with s.without_sound():
                rows += hls_zap_rows(s, runs, notes, "no sound server", hls)
            print(f"HLS playback cost ({long_runs} round(s) of 20 s per player, window and full screen) ...",
                  file=sys.stderr)
            rows += hls_cpu_rows(playback_cost.hls_run(s, hls, long_runs, 20.0), notes)
    finally:
        s.close()
    report(rows, notes)


def report(rows, notes):
    print()
    table(rows)
    for n in notes:
        print(n)


def window_rows(s, media, runs, rows, notes):
    """The window's own figures: launch to first paint and the sizing step."""
    server = s.start_server(media)
    print(f"launch ({2 * runs} runs) ...", file=sys.stderr)
    program, bare, startup = figures.launch(s, 2 * runs)
    notes.append(f"launch: Telvane {samples(program)}; bare window {samples(bare)} ms")
    notes.append(f"start-up stream, the program's URL set to its first frame drawn: {samples(startup)} ms")
    stages = launch_stages.stages(s, runs)
    notes.append("launch stages, ms from exec: " + ", ".join(f"{k} {v:.1f}" for k, v in stages.items()))
    t, r = med(program), med(bare)
    rows.append(("launch to first paint, ms", f"{t:.1f}", f"{r:.1f} bare window", f"{t / r:.2f}x", "<= 1.5x",
                 yes(t <= 1.5 * r)))

    print(f"sizing ({runs * 5} clicks) ...", file=sys.stderr)
    steps, before_paint, unresized = figures.sizing(s, runs * 5)
    t = med(steps)
    rows.append(("sizing step, real window, ms", f"{t:.2f}", "-", "-", "<= 2 ms", yes(t <= 2.0)))
    model = figures.sizing_model(s.build)
    rows.append(("sizing step, model alone, us", f"{model:.2f}", "-", "-", "-", "-"))
    notes.append(f"sizing: {len(steps)} steps measured, {unresized} without a resize seen; min {min(steps):.2f}, "
                 f"max {max(steps):.2f} ms; the window's paint began {med(before_paint):.2f} ms after the press"
                 if steps else "sizing: no steps")
    s.stop(server)


def everything_but_hls(s, media, runs, long_runs, rows, notes):
    """Every figure before the HLS ones, each beside its reference."""
    window_rows(s, media, runs, rows, notes)
    slowest, ordinary = figures.playlist_read(s.build)
    rows.append(("playlist at the 4 MiB cap, slowest shape, CPU ms", f"{slowest:.0f}",
                 f"{ordinary:.0f} ordinary tags", f"{slowest / ordinary:.1f}x", "<= 10x",
                 yes(slowest <= 10 * ordinary)))

    list_file = figures.make_big_list(os.path.join(s.tmp, "big-list.txt"))
    server = s.start_server(media, list_file)
    size_mb = os.path.getsize(list_file) / 1e6
    print(f"big list ({size_mb:.1f} MB, {runs} runs) ...", file=sys.stderr)
    program, floor, naive = figures.big_list(s, runs, list_file)
    t, f, n = med(program), med(floor), med(naive)
    rows.append(("250 000-name update to panel painted, ms", f"{t:.0f}", f"{f:.1f} wc -l", f"{t / f:.0f}x",
                 "<= 150 ms", yes(t <= 150)))
    rows.append(("  same list, plain QListWidget, ms", "-", f"{n:.0f}", f"{t / n:.2f}x", "-", "-"))
    s.stop(server)

    server = s.start_server(glass.zap_media(s, media))
    print(f"zap on the glass ({runs} per stream) ...", file=sys.stderr)
    rows += zap_rows(s, runs, notes, "PulseAudio null sink")
    with s.without_sound():
        rows += zap_rows(s, runs, notes, "no sound server")
    s.stop(server)

    playback_figures(s, media, long_runs, rows, notes)


def playback_figures(s, media, long_runs, rows, notes):
    """CPU, frames and memory of steady playback beside cvlc's."""
    print(f"playback cost ({long_runs} round(s) of 20 s per player and stream, 2 banner pairs) ...",
          file=sys.stderr)
    measured = playback_cost.run(s, media, long_runs, 20.0, s.start_server)
    rows += playback_rows(measured, notes)
    rows += gpu_rows(s, measured, notes)


if __name__ == "__main__":
    main()
