#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""The benchmarks' channel server for HLS: the program's channel list and
playlists at the paths the demo server uses, leading to live HLS channels.

    hls_server.py --port 8470 --log FILE --startup FOLDER ROOT CHANNEL=FOLDER ...

ROOT holds the folders bench/make-hls made. /tesmo/list.txt names the
channels in order; /tesmo/norvelasx/CHANNEL.asx and the start-up
/tesmo/kestrix.asx lead to /hls/FOLDER/live-master.m3u8. Each variant's
live.m3u8 is a window of five of its index.m3u8's segments that moves on by
one each target duration from the server's start, and stays at the last
ones. Every request is logged as "METHOD PATH". Binds 127.0.0.1 only."""

import argparse
import errno
import http.server
import os
import re
import time
import urllib.parse

TYPES = {".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/mp2t", ".asx": "video/x-ms-asf"}
WINDOW = 5


def asx(port, folder):
    return (f'<asx version="3.0"><entry><ref href="http://127.0.0.1:{port}/hls/{folder}/live-master.m3u8"/>'
            "</entry></asx>\n").encode()


def live(index, elapsed):
    """The window of the on-demand playlist `index` (its text) at this time."""
    target = int(re.search(r"#EXT-X-TARGETDURATION:(\d+)", index)[1])
    segments = re.findall(r"(#EXTINF:[^\n]*)\n([^#\n][^\n]*)", index)
    first = max(0, min(int(elapsed // target), len(segments) - WINDOW))
    lines = ["#EXTM3U", "#EXT-X-VERSION:3", f"#EXT-X-TARGETDURATION:{target}", f"#EXT-X-MEDIA-SEQUENCE:{first}"]
    for info, uri in segments[first:first + WINDOW]:
        lines += [info, uri]
    return ("\n".join(lines) + "\n").encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root, port, startup, channels, log = ".", 8470, "", {}, None
    started = time.monotonic()

    def log_message(self, *args):
        pass

    def do_GET(self):
        Handler.log.write(f"{self.command} {self.path}\n")
        Handler.log.flush()
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == "/tesmo/list.txt":
            return self.send(200, "".join(f"{name}\r\n" for name in Handler.channels).encode(), "text/plain")
        if path == "/tesmo/kestrix.asx":
            return self.send(200, asx(Handler.port, Handler.startup), TYPES[".asx"])
        match = re.fullmatch(r"/tesmo/norvelasx/(.+)\.asx", path)
        if match and match[1] in Handler.channels:
            return self.send(200, asx(Handler.port, Handler.channels[match[1]]), TYPES[".asx"])
        if not path.startswith("/hls/"):
            return self.send(404, b"", "text/plain")
        file = os.path.normpath(os.path.join(Handler.root, path[len("/hls/"):]))
        if not file.startswith(os.path.normpath(Handler.root) + os.sep):
            return self.send(404, b"", "text/plain")
        if file.endswith("/live.m3u8"):
            index = os.path.join(os.path.dirname(file), "index.m3u8")
            if os.path.isfile(index):
                with open(index) as f:
                    return self.send(200, live(f.read(), time.monotonic() - Handler.started), TYPES[".m3u8"])
        if not os.path.isfile(file):
            return self.send(404, b"", "text/plain")
        with open(file, "rb") as f:
            self.send(200, f.read(), TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))

    def send(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8470)
    parser.add_argument("--log", required=True)
    parser.add_argument("--startup", required=True)
    parser.add_argument("root")
    parser.add_argument("channels", nargs="*")
    args = parser.parse_args()
    Handler.root, Handler.port, Handler.startup = args.root, args.port, args.startup
    Handler.channels = dict(c.split("=", 1) for c in args.channels)
    Handler.log = open(args.log, "a", encoding="utf-8")
    # The demo server that had the port just before may leave its closed
    # connections bound to it for a while after it ended.
    end = time.monotonic() + 90
    while True:
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
            break
        except OSError as e:
            if e.errno != errno.EADDRINUSE or time.monotonic() > end:
                raise
            time.sleep(0.2)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
