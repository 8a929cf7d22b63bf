#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""The fixture server for adaptive streams (HLS, DASH), for the tests.

    adaptive_server.py --port 8470 --log FILE ROOT [--routes ROUTES.json]
                       [--throttle PREFIX=BYTES_PER_SECOND[@AFTER_SECONDS] ...] [--times FILE]

Serves the files under ROOT (made by make-adaptive.sh, plus what a test
writes there), with byte ranges. FOLDER/live.m3u8 is a live playlist: a
window of four of FOLDER's 1 s segments (segN.ts) that moves on by one each
second from the server's start, and stays at the last ones. FILE.mp3 asked
for with "Icy-MetaData: 1" is a radio station: the file sent over and over,
near real time, with a StreamTitle block every 8192 bytes (icy-metaint). ROUTES.json maps a path to {"redirect": URL}. A
throttled prefix is sent at that rate (from AFTER_SECONDS after the start on). Every request is logged as
"METHOD PATH" before the answer; with --times, each body sent is logged when
it ended as "BEGAN ENDED whole|cut PATH" (seconds from the server's start).
Binds 127.0.0.1 only.
"""
import argparse
import http.server
import json
import os
import re
import threading
import time
import urllib.parse

TYPES = {".m3u8": "application/vnd.apple.mpegurl", ".mpd": "application/dash+xml", ".ts": "video/mp2t",
         ".m4s": "video/iso.segment", ".mp4": "video/mp4", ".asx": "video/x-ms-asf", ".txt": "text/plain"}
LIVE_WINDOW = 4


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    routes = {}
    throttles = []
    started = time.monotonic()
    log_file = None
    times_file = None
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        with Handler.lock:
            Handler.log_file.write(f"{self.command} {self.path}\n")
            Handler.log_file.flush()
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        route = Handler.routes.get(path)
        if route and "redirect" in route:
            self.send_response(302)
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.endswith("/live.m3u8"):
            folder = os.path.normpath(os.path.join(Handler.root, os.path.dirname(path).lstrip("/")))
            return self.send_body(self.live_playlist(folder), TYPES[".m3u8"], path)
        file = os.path.normpath(os.path.join(Handler.root, path.lstrip("/")))
        if not file.startswith(os.path.normpath(Handler.root) + os.sep) or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(file, "rb") as f:
            data = f.read()
        if file.endswith(".mp3") and self.headers.get("Icy-MetaData") == "1":
            return self.send_station(data)
        self.send_body(data, TYPES.get(os.path.splitext(file)[1], "application/octet-stream"), path)

    def send_station(self, data, interval=8192):
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("icy-metaint", str(interval))
        self.send_header("icy-name", "Fixture FM")
        self.end_headers()
        title = "StreamTitle='Song \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 - It's on';".encode()
        block = title + b"\0" * (-len(title) % 16)
        meta = bytes([len(block) // 16]) + block
        stream = data * 50
        try:
            for at in range(0, len(stream), interval):
                self.wfile.write(stream[at:at + interval] + meta)
                self.wfile.flush()
                time.sleep(0.5)  # 8 KiB of 64 kbit/s sound lasts 1 s: twice real time
        except (BrokenPipeError, ConnectionResetError):
            pass

    def live_playlist(self, folder):
        count = sum(1 for f in os.listdir(folder) if re.fullmatch(r"seg\d+\.ts", f)) if os.path.isdir(folder) else 0
        first = max(0, min(int(time.monotonic() - Handler.started), count - LIVE_WINDOW))
        lines = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:1", f"#EXT-X-MEDIA-SEQUENCE:{first}"]
        for n in range(first, first + LIVE_WINDOW):
            lines += ["#EXTINF:1.000000,", f"seg{n}.ts"]
        return ("\n".join(lines) + "\n").encode()

    def send_body(self, data, content_type, path):
        status, start, end = 200, 0, len(data)
        match = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", ""))
        if match:
            start = int(match.group(1))
            end = min(len(data), int(match.group(2)) + 1) if match.group(2) else len(data)
            status = 206
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(end - start))
        if status == 206:
            self.send_header("Content-Range", f"bytes {start}-{end - 1}/{len(data)}")
        self.end_headers()
        elapsed = time.monotonic() - Handler.started
        rate = next((r for prefix, r, after in Handler.throttles if path.startswith(prefix) and elapsed >= after), None)
        body = data[start:end]
        whole = False
        try:
            if rate is None:
                self.wfile.write(body)
            else:
                step = max(1, rate // 10)
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    self.wfile.flush()
                    time.sleep(0.1)
            whole = True
        except (BrokenPipeError, ConnectionResetError):
            pass
        if Handler.times_file:
            with Handler.lock:
                ended = time.monotonic() - Handler.started
                Handler.times_file.write(f"{elapsed:.3f} {ended:.3f} {'whole' if whole else 'cut'} {path}\n")
                Handler.times_file.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--routes")
    parser.add_argument("--throttle", action="append", default=[])
    parser.add_argument("--times")
    parser.add_argument("root")
    args = parser.parse_args()
    Handler.root = args.root
    if args.routes:
        with open(args.routes, encoding="utf-8") as f:
            Handler.routes = json.load(f)
    for t in args.throttle:
        prefix, rate = t.rsplit("=", 1)
        rate, _, after = rate.partition("@")
        Handler.throttles.append((prefix, int(rate), float(after or 0)))
    Handler.log_file = open(args.log, "a", encoding="utf-8")
    if args.times:
        Handler.times_file = open(args.times, "a", encoding="utf-8")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
