#!/usr/bin/python3
"""Serves the browser build's folder (build-web/site/) until Ctrl-C:

  scripts/web_server.py SITE [--port N] [--bind ADDRESS]

Loopback only unless --bind names another address (a phone on the same network, say). Files
go out compressed where the build left a gzip copy beside them (FILE.gz) and the browser takes
gzip, with the MIME type of the file itself (application/wasm for the program: browsers compile
it only under that type). Every answer says "no-cache", so a rebuilt page is never played from
an old copy. The tests serve through SiteHandler too, so they download what a player does.
"""

import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
    ".plist": "application/xml",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {"": "application/octet-stream", **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if os.path.isfile(path) and os.path.isfile(packed) and self._takes_gzip():
            return self._send_packed(path, packed)
        return super().send_head()

    def _takes_gzip(self):
        codings = self.headers.get("Accept-Encoding", "")
        return any(c.split(";")[0].strip() == "gzip" for c in codings.split(","))

    def _send_packed(self, path, packed):
        source = open(packed, "rb")
        stat = os.fstat(source.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", email.utils.formatdate(os.stat(path).st_mtime, usegmt=True))
        self.end_headers()
        return source

    def log_message(self, *args):
        pass


def make_server(site, port=0, bind="127.0.0.1", handler=SiteHandler):
    """A threading server of `site` on bind:port (0: a free port), not yet serving."""
    return http.server.ThreadingHTTPServer((bind, port), functools.partial(handler, directory=site))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"web_server: no page in {args.site} (scripts/build-web.sh)")
    try:
        server = make_server(args.site, args.port, args.bind)
    except OSError as error:
        sys.exit(f"web_server: cannot serve on {args.bind}:{args.port}: {error.strerror}")
    print(f"serving the game on http://{args.bind}:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
