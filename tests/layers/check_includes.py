#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""check_includes.py ROOT TABLE: every #include of every C++ file under ROOT
against the table of allowed pairs (layers.txt). Prints each include against
the direction and exits 1 if there is one; a file in a folder the table does
not name fails too, so that a new folder gets its place in the layers."""

import os
import re
import sys

SOURCES = (".h", ".hpp", ".cpp", ".cc", ".in")
SKIPPED = {".git", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The libraries a folder must be allowed to use, by the include's spelling.
LIBRARIES = [
    ("webengine", re.compile(r"QtWebEngine|QWebEngine")),
    ("qt", re.compile(r"Q[A-Za-z]*$|Qt[A-Za-z]*/")),
    ("vlc", re.compile(r"vlc/")),
    ("curl", re.compile(r"curl/")),
    ("x11", re.compile(r"xcb/|X11/")),
    ("yuv", re.compile(r"libyuv")),
    ("avformat", re.compile(r"libav(format|codec|util)/")),
    ("httplib", re.compile(r"httplib\.h$")),
    ("gtest", re.compile(r"gtest/|gmock/")),
    ("benchmark", re.compile(r"benchmark/")),
    ("fuzzer", re.compile(r"fuzzer/")),
]


def read_table(path):
    rows = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, folders, libraries = (cell.strip() for cell in line.split("|"))
            words = lambda cell: set() if cell == "-" else set(cell.split())
            rows[folder] = (words(folders), words(libraries))
    return rows


def folder_of(path, rows):
    """The longest folder of the table that holds path (relative, '/'-separated)."""
    best = None
    for folder in rows:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def library_of(name):
    return next((lib for lib, pattern in LIBRARIES if pattern.match(name)), None)


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def main():
    root, table = sys.argv[1], sys.argv[2]
    rows = read_table(table)
    faults = []
    for path in sources(root):
        here = folder_of(os.path.dirname(path), rows)
        if here is None:
            faults.append(f"{path}: its folder has no row in {os.path.basename(table)}")
            continue
        folders, libraries = rows[here]
        with open(os.path.join(root, path), errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{path}:{number}: {here}"
                if kind == "<":
                    lib = library_of(name)
                    if lib and "*" not in libraries and lib not in libraries:
                        faults.append(f"{where} may not use {lib} (<{name}>)")
                    continue
                # A name beside the file, or one without a folder (generated
                # into the target's own build folder), is the folder's own.
                if "/" not in name or os.path.exists(os.path.join(root, os.path.dirname(path), name)):
                    continue
                there = folder_of(os.path.dirname(name), rows)
                if there is None:
                    faults.append(f'{where} includes "{name}", which lies in no folder of the table')
                elif there != here and "*" not in folders and there not in folders:
                    faults.append(f'{where} may not include {there} ("{name}")')
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
