#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Writes playlists at the reader's size cap (4 MiB) in the shapes that once
took minutes to read, as fuzzing seeds: a time-out catches any that becomes
slow again. Generated, not kept in the tree.

    playlist_seeds.py OUTDIR
"""
import os
import sys

CAP = 4 << 20


def fill(unit, room):
    return unit * (room // len(unit))


def shapes():
    ref = '<asx><entry><ref href="http://h/{}"/></entry></asx>'
    yield "ampersands.asx", ref.format("&" * (CAP - 64))
    yield "hex_references.asx", ref.format(fill("&#x", CAP - 64))
    yield "named_without_end.asx", ref.format(fill("&amp", CAP - 64))
    half = fill('<base href="a/"/>', (CAP - 64) // 35 * 17)
    yield "base_there_and_back.asx", "<asx>" + half + '<base href="../"/>' * (len(half) // 17) + '<ref href="x"/></asx>'
    yield "base_grows.asx", "<asx>" + fill('<base href="a/"/><ref href="x"/>', CAP - 16) + "</asx>"
    yield "dot_bases.asx", "<asx>" + fill('<base href="a/b/../"/>', CAP // 2) + '<base href="' + fill("../", CAP // 2 - 64) + '"/><ref href="x"/></asx>'
    yield "entry_bases.asx", "<asx><entry>" + fill('<base href="e/"/><ref href="x"/>', CAP - 32) + "</entry></asx>"
    yield "attributes.asx", "<asx><ref " + fill("a=b ", CAP - 32) + 'href="x"/></asx>'
    yield "unterminated_quotes.asx", "<asx>" + fill('<ref href="x', CAP - 16)
    yield "lines.m3u", "#EXTM3U" + "\n" * (CAP - 16) + "x\n"
    yield "numbered.pls", "[playlist]\n" + "".join(f"File{n}=u\n" for n in range(400000, 0, -1))[: CAP - 16]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in shapes():
        data = text.encode()
        assert len(data) <= CAP, name
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
