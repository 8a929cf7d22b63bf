# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Reads the running program's accessible tree over AT-SPI, as a screen reader
does, and operates it through the actions alone.

    accessibility_probe.py LIST_FILE X_WINDOW_ID

LIST_FILE is the channel list the server hands out. Exits non-zero with a
message at the first thing that is wrong; presses "exit" last.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LIST_FILE, WINDOW_ID = sys.argv[1], sys.argv[2]

# What a person meets beside the player's strip: name -> (role, actions).
CONTROLS = {
    "always on top": ("check box", ["Press"]),
    "window narrower": ("push button", ["Press"]),
    "window shorter": ("push button", ["Press"]),
    "window wider": ("push button", ["Press"]),
    "window taller": ("push button", ["Press"]),
    "window wider and taller": ("push button", ["Press"]),
    "update channel": ("push button", ["Press"]),
    "minimise": ("push button", ["Press"]),
    "exit": ("push button", ["Press"]),
    "Telvane": ("label", []),  # the name plate
    "show channel": ("check box", ["Press"]),
    "open the address box": ("push button", ["Press"]),
    "channel panel": ("list", []),
    "banner": ("filler", []),
    "player": ("panel", []),
}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        pyatspi.clearCache()
        try:
            value = condition()
            if value:
                return value
        except Exception:  # an object may go away while it is read
            pass
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def act(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    fail(f"{acc.name!r} has no action {name!r}")


def shown_named(parent, name):
    found = [c for c in children(parent) if c.name == name and showing(c)]
    return found[0] if len(found) == 1 else None


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def width(frame):
    return frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width


# Listening from the start, so that the program knows of the listener long before it matters.
heard = []
pyatspi.Registry.registerEventListener(lambda e: heard.append(e.source.name),
                                       "object:property-change:accessible-name")
app = wait_for("the program on the accessibility bus",
               lambda: next(a for a in children(pyatspi.Registry.getDesktop(0)) if a and a.name == "telvane"))
frames = [c.name for c in children(app)]
if frames != ["Telvane"]:
    fail(f"the application's windows are {frames}, not just the main window")
frame = children(app)[0]
player = wait_for("the player", lambda: shown_named(frame, "player"))

# The tree: each control once, no hidden twin or decoration, names, roles, actions.
seen = {}
for c in children(frame):
    if showing(c):
        if c.name in seen:
            fail(f"{c.name!r} is in the tree twice")
        seen[c.name] = (c.getRoleName(), actions(c))
for name, (role, acts) in CONTROLS.items():
    if name not in seen:
        fail(f"no {name!r} in the tree: {sorted(seen)}")
    if seen[name][0] != role or any(a not in seen[name][1] for a in acts):
        fail(f"{name!r} is {seen[name]}, expected the role {role!r} with {acts}")
extra = set(seen) - set(CONTROLS)
if extra:
    fail(f"shown but not a control: {sorted(extra)}")
if not checked(shown_named(frame, "show channel")) or checked(shown_named(frame, "always on top")):
    fail("the toggles do not start as the panel shown and the window not on top")

strip = {c.name: c for c in children(player) if showing(c)}
for name, role in (("stop", "push button"), ("mute", "check box"), ("volume", "slider"), ("full screen", "push button")):
    if name not in strip or strip[name].getRoleName() != role or not actions(strip[name]):
        fail(f"the player has no {role} {name!r} with an action: {sorted(strip)}")
if strip["volume"].queryValue().currentValue != 50:
    fail("the volume slider does not read 50")
status = next((c for c in children(player) if c.getRoleName() == "label"), None)
if status is None:
    fail("the player has no status label")

# Play/pause through its action pauses, and the status says so to listeners.
wait_for("the start-up stream to play", lambda: status.name == "Playing", 40)
pause = wait_for("a pause button", lambda: shown_named(player, "pause"))
act(pause, "Press")
wait_for("the status to read Paused", lambda: status.name == "Paused")
wait_for("the button to read play", lambda: shown_named(player, "play"))
wait_for("the status change to be announced", lambda: "Paused" in heard)

# "update channel" through its action fills the channel panel.
with open(LIST_FILE, encoding="utf-8") as f:
    expected = [line.strip() for line in f if line.strip()]
act(shown_named(frame, "update channel"), "Press")
panel = shown_named(frame, "channel panel")
wait_for("the channel panel to fill", lambda: panel.childCount == len(expected))
names = [c.name for c in children(panel)]
if names != expected:
    fail(f"the panel lists {names}, the server sent {expected}")
# Done, it does nothing more: unavailable, under the same name.
wait_for("the button to say it is done",
         lambda: not shown_named(frame, "update channel").getState().contains(pyatspi.STATE_ENABLED))

# An item's activate plays it, as a double-click does.
red = next(c for c in children(panel) if c.name == "Red")
if "activate" not in actions(red):
    fail(f"a channel's actions are {actions(red)}")
act(red, "activate")
wait_for("the name plate to read Red", lambda: shown_named(frame, "Red"))
wait_for("the channel to play", lambda: status.name in ("Opening…", "Playing"))

# The sizing pad's pair states stay right: each press (press and release) is
# two steps, and the next press still finds the button's active element.
before = width(frame)
for step in (1, 2):
    act(shown_named(frame, "window wider"), "Press")
    wait_for(f"press {step} of window wider", lambda: width(frame) == before + 20 * step)

# The toggles say their state.
act(shown_named(frame, "always on top"), "Press")
wait_for("always on top to be checked", lambda: checked(shown_named(frame, "always on top")))
wm_state = subprocess.run(["xprop", "-id", WINDOW_ID, "_NET_WM_STATE"], capture_output=True, text=True).stdout
if "_NET_WM_STATE_ABOVE" not in wm_state:
    fail(f"the window is not kept on top: {wm_state.strip()}")
act(shown_named(frame, "show channel"), "Press")
wait_for("the panel to be hidden", lambda: not showing(panel) and not checked(shown_named(frame, "show channel")))

act(shown_named(frame, "exit"), "Press")
print("accessible tree and actions: ok")
