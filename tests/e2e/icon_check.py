#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""icon_check.py XPROP_OUTPUT HICOLOR_DIR: the images of a window's
_NET_WM_ICON (xprop -notype -f _NET_WM_ICON 32c '=$0+\\n') are the icon the
artwork program drew, size for size and pixel for pixel, smallest first.
Exits 1 and says what differs otherwise."""
import os
import subprocess
import sys

WANTED = [16, 22, 24, 32, 48, 64, 128, 256]


def icon_images(text):
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
    images, i = [], 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        images.append((w, h, values[i + 2:i + 2 + w * h]))
        i += 2 + w * h
    return images


def reference(hicolor, size):
    path = os.path.join(hicolor, f"{size}x{size}", "apps", "telvane.png")
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return [tuple(raw[j:j + 4]) for j in range(0, len(raw), 4)]


def differs(argb, rgba):
    a = argb >> 24
    got = [(argb >> 16) & 255, (argb >> 8) & 255, argb & 255]
    # Colour under low alpha is poorly defined: compare what shows, premultiplied.
    return abs(a - rgba[3]) > 1 or any(abs(g * a - w * rgba[3]) > 2 * 255 for g, w in zip(got, rgba[:3]))


def main():
    with open(sys.argv[1]) as f:
        images = icon_images(f.read())
    sizes = [w for w, h, _ in images]
    if sizes != WANTED or any(w != h for w, h, _ in images):
        print(f"icon sizes {[(w, h) for w, h, _ in images]}, expected {WANTED} square, smallest first")
        return 1
    for w, _, pixels in images:
        ref = reference(sys.argv[2], w)
        bad = sum(differs(p, r) for p, r in zip(pixels, ref))
        if len(ref) != len(pixels) or bad:
            print(f"{w}x{w}: {bad} of {len(pixels)} pixels differ from the artwork's icon")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
