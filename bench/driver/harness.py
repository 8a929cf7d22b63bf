# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""The stage the benchmarks run on: a private X display with a window manager,
a null sound sink, the demo channel server, and the programs under test run
as the unprivileged user 'nobody' (VLC refuses root; the program then keeps
its web engine's sandbox, as for any user). Everything started here is
stopped by its process id when the session ends. The display starts as
scripts/lib/stage.sh starts it for the tests and the demo: Xvfb -displayfd
picks a free display itself, inside the private network namespace and X
socket folder that scripts/bench gives this driver."""

import contextlib
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
NOBODY_UID = 65534
TIMING = re.compile(r"telvane\.timing: (\S+) (\d+)")


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def wait_until(seconds, test, step=0.02):
    """Retries test() until it returns something true or the time runs out."""
    end = time.monotonic() + seconds
    while True:
        got = test()
        if got or time.monotonic() > end:
            return got
        time.sleep(step)


class Proc:
    """A started program, its standard error in a file and its launch time."""

    def __init__(self, popen, log, started_ns):
        self.popen, self.log, self.started_ns = popen, log, started_ns

    @property
    def pid(self):
        return self.popen.pid

    def points(self):
        """The time points printed so far, as (name, ns) in order."""
        with open(self.log, errors="replace") as f:
            return [(m[1], int(m[2])) for m in TIMING.finditer(f.read())]

    def point(self, name, after=0, timeout=10.0):
        """The first point called name at or after the given time, waiting for it."""
        def find():
            return next((t for n, t in self.points() if n == name and t >= after), None)
        return wait_until(timeout, find)

    def alive(self):
        return self.popen.poll() is None


def load_points(build):
    """Where the skin's elements lie at the default size, in window pixels, as
    the build generated it from the skin table and the layout."""
    with open(os.path.join(build, "skin-points", "points.json")) as f:
        return json.load(f)["elements"]


class Session:
    def __init__(self, build, media):
        self.build, self.media = build, media
        self.points = load_points(build)
        self.tmp = tempfile.mkdtemp(prefix="telvane-bench.")
        os.chmod(self.tmp, 0o755)
        self.home = self.folder("home")
        self.procs = []
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.folder("run", 0o700),
                        QT_LOGGING_RULES="telvane.timing.info=true")
        self.env.pop("SESSION_MANAGER", None)

    def folder(self, name, mode=0o755):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        os.chown(path, NOBODY_UID, -1)
        os.chmod(path, mode)
        return path

    def spawn(self, argv, name, env=None, as_nobody=True, pass_fds=()):
        log = os.path.join(self.tmp, f"{name}.{len(self.procs)}.log")
        out = open(log, "w")
        full = (AS_NOBODY if as_nobody else []) + argv
        started = now_ns()
        popen = subprocess.Popen(full, stdout=out, stderr=subprocess.STDOUT, env=env or self.env,
                                 stdin=subprocess.DEVNULL, cwd=self.tmp, pass_fds=pass_fds)
        out.close()
        proc = Proc(popen, log, started)
        self.procs.append(proc)
        return proc

    def stop(self, proc):
        """Ends the process and whatever it started (the web engine's helpers)."""
        below = descendants(proc.pid) if proc.alive() else []
        if proc.alive():
            proc.popen.terminate()
            try:
                proc.popen.wait(5)
            except subprocess.TimeoutExpired:
                proc.popen.kill()
                proc.popen.wait()
        for pid in below:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if proc in self.procs:
            self.procs.remove(proc)

    def close(self):
        for proc in reversed(list(self.procs)):
            self.stop(proc)
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- the stage -------------------------------------------------------

    def start_display(self):
        """Xvfb on the display number it reports through -displayfd once it
        listens, then openbox on it. -noreset: by default Xvfb starts over when
        its last client leaves, dropping whoever connects meanwhile."""
        read_end, write_end = os.pipe()
        # Kept: what a player's pictures cost the X server counts in its CPU.
        self.x_server = self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                                    "tcp", "-noreset"], "xvfb", as_nobody=False, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        end = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < end:
            if select.select([read_end], [], [], 0.5)[0]:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = f":{number.decode().strip()}"
        # The number comes as soon as the server listens; wait until it answers.
        if not wait_until(30, lambda: self.quiet(["xdpyinfo"])):
            raise RuntimeError("Xvfb does not answer")
        self.spawn(["openbox", "--sm-disable"], "openbox", as_nobody=False)
        # Ready once it has set up the desktop (_NET_WORKAREA comes last): a
        # window mapped before that is dropped by openbox's start-up.
        if not wait_until(30, lambda: b"=" in self.output(["xprop", "-root", "_NET_WORKAREA"])):
            raise RuntimeError("openbox did not start")

    def start_sound(self):
        """A null sink that both players send their sound to."""
        folder = os.path.join(self.tmp, "pulse")
        os.makedirs(folder, mode=0o755)
        socket = os.path.join(folder, "native")
        env = dict(self.env, HOME=self.tmp, XDG_RUNTIME_DIR=folder)
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                    "-L", "module-null-sink sink_name=bench",
                    "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}"],
                   "pulse", env=env, as_nobody=False)
        if not wait_until(10, lambda: os.path.exists(socket)):
            raise RuntimeError("pulseaudio did not start")
        os.chmod(socket, 0o777)
        self.env["PULSE_SERVER"] = f"unix:{socket}"

    @contextlib.contextmanager
    def without_sound(self):
        """Programs started meanwhile find no sound server where they look for
        one, and the client settings forbid them to start one of their own."""
        config = os.path.join(self.tmp, "no-sound-client.conf")
        with open(config, "w") as f:
            f.write("autospawn = no\n")
        os.chmod(config, 0o644)
        kept = {k: self.env.pop(k) for k in ("PULSE_SERVER", "PULSE_CLIENTCONFIG") if k in self.env}
        self.env["PULSE_CLIENTCONFIG"] = config
        try:
            yield
        finally:
            self.env.pop("PULSE_CLIENTCONFIG", None)
            self.env.update(kept)

    def start_server(self, media, list_file=None):
        argv = [os.path.join(self.build, "demo", "telvane-demo-server"), "--port", "8470", "--media", media,
                "--pace-all", "--log", os.path.join(self.tmp, "requests.log")]
        if list_file:
            argv += ["--list", list_file]
        server = self.spawn(argv, "server", as_nobody=False)
        if not wait_until(10, lambda: self.quiet(["bash", "-c", "exec 3<>/dev/tcp/127.0.0.1/8470"])):
            raise RuntimeError("the demo server did not start")
        return server

    def start_hls_server(self, root, startup, channels):
        """The bench's own HLS channel server (bench/driver/hls_server.py) on
        the program's port: the list names `channels` ({name: folder of
        root}), the start-up stream is the folder `startup`. Its live windows
        start from the first segment when it starts."""
        argv = ["python3", "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)), "hls_server.py"),
                "--port", "8470", "--log", self.hls_log(), "--startup", startup, root,
                *(f"{name}={folder}" for name, folder in channels.items())]
        server = self.spawn(argv, "hls-server", as_nobody=False)
        answers = lambda: server.alive() and self.quiet(["bash", "-c", "exec 3<>/dev/tcp/127.0.0.1/8470"])
        if not wait_until(100, answers):
            with open(server.log, errors="replace") as f:
                raise RuntimeError(f"the HLS server did not start: {f.read()[-2000:]}")
        return server

    def hls_log(self):
        return os.path.join(self.tmp, "hls-requests.log")

    def quiet(self, argv):
        return subprocess.run(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def output(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True).stdout

    # --- the programs ----------------------------------------------------

    def app_folder(self, banner):
        """A copy of the program in a folder of its own (where it writes list.txt);
        without the banner's library next to it the program runs without a web engine."""
        folder = self.folder("app-banner" if banner else "app-plain")
        # Copied aside and renamed over the last copy, which a process of the
        # last run that is still going away may hold open.
        shutil.copy2(os.path.join(self.build, "telvane"), os.path.join(folder, "telvane.new"))
        os.replace(os.path.join(folder, "telvane.new"), os.path.join(folder, "telvane"))
        for module in ("libtelvane-net.so", "libtelvane-source.so"):
            shutil.copy2(os.path.join(self.build, module), os.path.join(folder, module + ".new"))
            os.replace(os.path.join(folder, module + ".new"), os.path.join(folder, module))
        # The program's own video output, which libvlc finds in this folder.
        shutil.rmtree(os.path.join(folder, "vlc-plugins.new"), ignore_errors=True)
        shutil.copytree(os.path.join(self.build, "vlc-plugins"), os.path.join(folder, "vlc-plugins.new"))
        shutil.rmtree(os.path.join(folder, "vlc-plugins"), ignore_errors=True)
        os.replace(os.path.join(folder, "vlc-plugins.new"), os.path.join(folder, "vlc-plugins"))
        library = os.path.join(folder, "libtelvane-banner.so")
        if banner:
            shutil.copy2(os.path.join(self.build, "libtelvane-banner.so"), folder)
        elif os.path.exists(library):
            os.remove(library)
        listing = os.path.join(folder, "list.txt")
        if os.path.exists(listing):
            os.remove(listing)
        return folder

    def start_telvane(self, banner=True):
        return self.spawn([os.path.join(self.app_folder(banner), "telvane")], "telvane")

    def window(self, title="^Telvane$", timeout=20):
        """The X id of the visible window with this title."""
        def find():
            out = self.output(["xdotool", "search", "--onlyvisible", "--name", title]).split()
            return out[0].decode() if out else None
        wid = wait_until(timeout, find, 0.05)
        if not wid:
            raise RuntimeError(f"no window {title}")
        return wid

    def origin(self, wid):
        info = self.output(["xwininfo", "-id", wid]).decode()
        x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info)[1])
        y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)[1])
        return x, y

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def move_to(self, wid, px, py):
        x, y = self.origin(wid)
        self.xdotool("mousemove", x + px, y + py)
        time.sleep(0.05)

    def point(self, name):
        """Where a click reaches the element at the default size: (x, y)."""
        return self.points[name]["x"], self.points[name]["y"]

    def panel_rows(self):
        """Window pixels in the channel panel: one in its first row, one below
        its rows (4 pixels inside its top and bottom: a row holds a line of the
        panel's 9-pixel font, and the demo lists leave the lower half empty)."""
        panel = self.points["lstLines"]
        return (panel["x"], panel["top"] + 4), (panel["x"], panel["top"] + panel["height"] - 4)

    def requests(self):
        try:
            with open(os.path.join(self.tmp, "requests.log"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""


# --- what a process costs -------------------------------------------------

def cpu_seconds(pid):
    """utime + stime of one process, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def descendants(pid):
    """Every process below pid, by the parent ids in /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        children = [p for p, pp in parents.items() if pp == parent]
        found += children
        frontier += children
    return found


def pss_mb(pid):
    """The proportional set size of one process, in MB."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return sum(int(line.split()[1]) for line in f if line.startswith("Pss:")) / 1024
    except OSError:
        return 0.0
