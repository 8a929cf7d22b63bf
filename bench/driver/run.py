"""Runs every benchmark on one private stage and prints one table:
figure | Telvane | reference | ratio | goal | met?  (medians of the runs).
Called by scripts/bench inside a private network namespace:
  run.py BUILD_DIR MEDIA_DIR [RUNS]"""

import os
import statistics
import sys

import figures
from harness import Session


def med(xs):
    return statistics.median(xs) if xs else float("nan")


def bench_media(s, media):
    """The sample streams with the 640x480 one as the start-up stream."""
    folder = s.folder("media-640x480")
    for name in os.listdir(media):
        os.symlink(os.path.join(media, name), os.path.join(folder, name))
    os.remove(os.path.join(folder, "kestrix.ts"))
    os.symlink(os.path.join(media, "bench-640x480.ts"), os.path.join(folder, "kestrix.ts"))
    return folder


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


def main():
    build, media = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    long_runs = max(1, min(runs, 3))
    s = Session(build, media)
    rows, notes = [], []
    try:
        s.start_display()
        s.start_sound()

        server = s.start_server(media)
        print(f"launch ({2 * runs} runs) ...", file=sys.stderr)
        program, bare, startup = figures.launch(s, 2 * runs)
        notes.append(f"launch: Telvane {samples(program)}; bare window {samples(bare)} ms")
        t, r = med(program), med(bare)
        rows.append(("launch to first paint, ms", f"{t:.1f}", f"{r:.1f} bare window", f"{t / r:.2f}x", "<= 1.5x",
                     yes(t <= 1.5 * r)))

        print(f"zap ({runs} per stream) ...", file=sys.stderr)
        ours, vlc = figures.zap(s, runs), figures.vlc_zap(s, runs)
        ours["start-up MPEG-TS"] = startup
        for kind in ours:
            notes.append(f"zap {kind}: Telvane {samples(ours[kind])}; cvlc {samples(vlc[kind])} ms")
            t, r = med(ours[kind]), med(vlc[kind])
            rows.append((f"zap {kind}, URL to first frame, ms", f"{t:.0f}", f"{r:.0f} cvlc",
                         f"{t / r:.2f}x ({t - r:+.0f} ms)", "<= 1.1x, <= +50 ms", yes(t <= 1.1 * r and t - r <= 50)))

        print(f"sizing ({runs * 5} clicks) ...", file=sys.stderr)
        steps, before_paint, unresized = figures.sizing(s, runs * 5)
        t = med(steps)
        rows.append(("sizing step, real window, ms", f"{t:.2f}", "-", "-", "<= 2 ms", yes(t <= 2.0)))
        model = figures.sizing_model(build)
        rows.append(("sizing step, model alone, us", f"{model:.2f}", "-", "-", "-", "-"))
        notes.append(f"sizing: {len(steps)} steps measured, {unresized} without a resize seen; min {min(steps):.2f}, "
                     f"max {max(steps):.2f} ms; the window's paint began {med(before_paint):.2f} ms after the press"
                     if steps else "sizing: no steps")
        s.stop(server)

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

        server = s.start_server(bench_media(s, media))
        print(f"playback cost ({long_runs} runs of 20 s each) ...", file=sys.stderr)
        plain, banner, vlc = figures.playback(s, long_runs, 20.0, max(1, long_runs - 1))
        cpus = [x["cpu"] for x in plain]
        vcpus = [x["cpu"] + x["kids_cpu"] for x in vlc]
        notes.append(f"playback CPU per run: Telvane {samples(cpus, 2)}; cvlc {samples(vcpus, 2)} s")
        cpu, vcpu = med(cpus), med(vcpus)
        rows.append(("CPU, 20 s of 640x480 25 fps, s (no banner)", f"{cpu:.2f}", f"{vcpu:.2f} cvlc",
                     f"{cpu / vcpu:.2f}x", "<= 1.2x", yes(cpu <= 1.2 * vcpu)))
        notes.append(f"playback: Telvane drew {med([x['fps'] for x in plain]):.1f} frames/s of the 25 fps stream")
        bcpu, wcpu = med([x["cpu"] for x in banner]), med([x["kids_cpu"] for x in banner])
        rows.append(("  with banner: program / web engine, s", f"{bcpu:.2f} / {wcpu:.2f}", "-", "-", "-", "-"))
        pss = med([x["pss"] + x["kids_pss"] for x in plain])
        vpss = med([x["pss"] + x["kids_pss"] for x in vlc])
        rows.append(("PSS after 20 s, MB (no banner)", f"{pss:.0f}", f"{vpss:.0f} cvlc", f"{pss - vpss:+.0f} MB",
                     "<= cvlc + 40 MB", yes(pss <= vpss + 40)))
        bpss, wpss = med([x["pss"] + x["kids_pss"] for x in banner]), med([x["kids_pss"] for x in banner])
        rows.append(("PSS with banner, all processes, MB", f"{bpss:.0f}", f"{vpss:.0f} cvlc", f"{bpss - vpss:+.0f} MB",
                     "-", "-"))
        rows.append(("  web engine's share (with - without banner), MB", f"{bpss - pss:.0f}",
                     f"{wpss:.0f} in its helper processes", "-", "-", "-"))
        s.stop(server)
    finally:
        s.close()
    print()
    table(rows)
    for n in notes:
        print(n)


if __name__ == "__main__":
    main()
