#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""Writes a valid MPEG-TS whose first bytes are also an archive's header.

    archive_headed.py tar|lha IN.ts OUT.ts

The TS gains three null packets in front (which every TS reader skips); their
bytes are also a ustar header with a valid checksum (tar) or an LHA level-0
header ("-lh0-" at byte 2). An archive reader that probes the stream takes it
for an archive; a TS reader plays it.
"""
import struct
import sys

PACKET = 188


def null_packets(count):
    return bytearray((b"\x47\x1f\xff\x10" + b"\xff" * (PACKET - 4)) * count)


def tar_headed(head):
    # Byte 0, 188 and 376 stay sync bytes; the tar fields lie around them.
    def put(at, data):
        head[at:at + len(data)] = data
        assert all(head[i] == 0x47 for i in (0, PACKET, 2 * PACKET)), "a field covers a sync byte"

    put(4, b"clip.ts\0")
    put(100, b"0000644\0")  # mode
    put(108, b"0000000\0")  # uid
    put(116, b"0000000\0")  # gid
    put(124, b"00000000000\0")  # size: an empty member
    put(136, b"14000000000\0")  # mtime
    put(156, b"0")  # a regular file
    put(257, b"ustar\x0000")
    head[265:376] = bytes(376 - 265)  # no owner names, no path prefix
    head[380:512] = bytes(512 - 380)
    put(148, b"        ")
    checksum = sum(head[:512])
    put(148, b"%06o\0 " % checksum)
    return head


def lha_headed(head):
    # Level-0 header: size, sum, "-lh0-", sizes, time, attribute, level, name.
    name = b"clip.ts"
    body = b"-lh0-" + struct.pack("<IIIBB", 0, 0, 0, 0x20, 0) + bytes([len(name)]) + name + b"\0\0"
    # Byte 0 must stay the sync byte 0x47: it is also the header's size field.
    head[2:2 + len(body)] = body
    head[1] = sum(head[2:2 + 0x47]) & 0xFF
    return head


def main():
    kind, src, dst = sys.argv[1:4]
    with open(src, "rb") as f:
        ts = f.read()
    head = null_packets(3)
    head = tar_headed(head) if kind == "tar" else lha_headed(head)
    with open(dst, "wb") as f:
        f.write(bytes(head) + ts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
