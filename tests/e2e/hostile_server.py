#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
"""A channel server that misbehaves on purpose, for the end-to-end tests.

    hostile_server.py --port 8470 --log FILE ROUTES.json

ROUTES.json maps a request path (without the query) to a route:
  {"status": 200,              # HTTP status (default 200)
   "reason": "OK",             # reason phrase sent with the status
   "headers": {"K": "V"},      # extra response headers
   "body": "text",             # body as text (UTF-8) ...
   "body_file": "/path",       # ... or the bytes of a file ...
   "body_repeat": [text, n],   # ... or text repeated n times (built once)
   "gzip": false,              # send the body gzip-compressed (Content-Encoding)
   "trickle": [bytes, secs],   # chunked: send `bytes` bytes every `secs` seconds
   "stall_after": n,           # send n bytes, then keep the connection open, silent
   "chunked": false,           # with stall_after: chunked, no length (a live stream)
   "length": "-5",             # the Content-Length sent, whatever the body's size
   "header_bytes": n,          # one extra header line of n bytes before the end of the headers
   "lying_range": false,       # a Range request gets 206 with the body from its start
   "redirect": "URL"}          # 302 to URL (with the body given, if any)
A path not in the table answers 404. Every request is logged as
"METHOD PATH" (the path as received, query included) before any body is sent.
Binds 127.0.0.1 only and stops on SIGTERM.
"""
import argparse
import gzip
import http.server
import json
import signal
import sys
import threading
import time
import urllib.parse


def load_routes(path):
    with open(path, encoding="utf-8") as f:
        routes = json.load(f)
    for route in routes.values():
        if "body_file" in route:
            with open(route["body_file"], "rb") as b:
                route["_bytes"] = b.read()
        elif "body_repeat" in route:
            text, count = route["body_repeat"]
            route["_bytes"] = text.encode("utf-8") * int(count)
        else:
            route["_bytes"] = route.get("body", "").encode("utf-8")
        if route.get("gzip"):
            route["_bytes"] = gzip.compress(route["_bytes"])
    return routes


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    routes = {}
    log_file = None
    lock = threading.Lock()

    def log_message(self, *args):  # keep stderr quiet
        pass

    def log_request_line(self):
        with Handler.lock:
            Handler.log_file.write(f"{self.command} {self.path}\n")
            Handler.log_file.flush()

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.log_request_line()
        route = Handler.routes.get(urllib.parse.urlsplit(self.path).path)
        if route is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = route["_bytes"]
        if "redirect" in route:
            self.send_response(route.get("status", 302))
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)
            return
        status = route.get("status", 200)
        if route.get("lying_range") and self.headers.get("Range"):
            status = 206
            self.send_response(206)
            self.send_header("Content-Range", "bytes 0-%d/%d" % (len(body) - 1, len(body)))
        else:
            self.send_response(status, route.get("reason"))
        if "header_bytes" in route:
            self.send_header("X-Padding", "a" * route["header_bytes"])
        for key, value in route.get("headers", {}).items():
            self.send_header(key, value)
        if route.get("gzip"):
            self.send_header("Content-Encoding", "gzip")
        try:
            if "trickle" in route:
                step, secs = route["trickle"]
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for i in range(0, len(body), step):
                    part = body[i:i + step]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                    self.wfile.flush()
                    time.sleep(secs)
                self.wfile.write(b"0\r\n\r\n")
                return
            if "stall_after" in route:
                head = body[:route["stall_after"]]
                if route.get("chunked"):
                    self.send_header("Transfer-Encoding", "chunked")
                    self.end_headers()
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(head), head))
                else:
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(head)
                self.wfile.flush()
                time.sleep(3600)
                return
            self.send_header("Content-Length", route.get("length", str(len(body))))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8470)
    parser.add_argument("--log", required=True)
    parser.add_argument("routes")
    args = parser.parse_args()
    Handler.routes = load_routes(args.routes)
    Handler.log_file = open(args.log, "a", encoding="utf-8")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
