#!/usr/bin/python3
"""The promotion in the browser page, through the browser's fetch against a loopback server.

The page asks the promotion servers of its settings (web/config.plist keeps the defaults,
https://promo.boltbrawl.invalid/). Chromium's DevTools send each such request on to a server
on 127.0.0.1 instead (Fetch.continueRequest with another URL, unseen by the page), which
serves tests/promotion/site's catalogue and the packaged promotion pictures, with the CORS
header a promotion server needs for a page of another origin. One picture is larger than the
game's 4 MiB cap for pictures (a real picture, which would decode and be kept) and is sent
without a declared length, so only counting the bytes as they arrive can stop it. The test waits until the page has saved the catalogue and
the pictures in its data folder, and checks that every picture but the oversized one is there.

  tests/web/page_promotion.py --site build-web/site --resources build/Resources --out build-web/shots
"""

import http.server
import io
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PIL import Image  # noqa: E402  Debian's python3-pil
from page_smoke import QuietHandler, console_lines, run_test, screenshot, served_page, test_arguments  # noqa: E402

PROMOTION_URL = "https://promo.boltbrawl.invalid/"
OVERSIZED = "app_bakery_picture.png"
OVERSIZED_SIDE = 1300   # random pixels: a PNG of about 5 MiB
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAVED_TIMEOUT_S = 60.0


class PromotionHandler(QuietHandler):
    """The catalogue with its pictures' URLs on the promotion server, and the pictures."""

    def do_GET(self):
        if self.path == "/android/morphbot.json":
            with open(os.path.join(SOURCE, "tests", "promotion", "site", "android", "morphbot.json")) as source:
                self.answer(source.read().replace("{{base}}", PROMOTION_URL).encode(), length=True)
        elif self.path == "/images/" + OVERSIZED:
            self.answer(self.server.oversized, length=False)
        elif self.path.startswith("/images/") and "/" not in self.path[len("/images/"):]:
            with open(os.path.join(self.server.resources, "diffusex", self.path[len("/images/"):]), "rb") as source:
                self.answer(source.read(), length=True)
        else:
            self.send_error(404)

    def answer(self, body, length):
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.close_connection = True   # the body ends with the connection
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass   # the page stopped reading, as it should past its cap


def promotion_server(resources):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PromotionHandler)
    server.resources = resources
    noise = Image.frombytes("RGB", (OVERSIZED_SIDE, OVERSIZED_SIDE), os.urandom(OVERSIZED_SIDE * OVERSIZED_SIDE * 3))
    picture = io.BytesIO()
    noise.save(picture, format="PNG")
    server.oversized = picture.getvalue()
    if len(server.oversized) <= 4 << 20:
        raise RuntimeError("the oversized picture came out within the cap")
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def send_on(session, loopback, handled):
    """Every request the page made to the promotion server goes to the loopback one."""
    for method, params in list(session.events):
        if method != "Fetch.requestPaused" or params["requestId"] in handled:
            continue
        handled.add(params["requestId"])
        url = params["request"]["url"]
        session.call("Fetch.continueRequest", requestId=params["requestId"],
                     url=loopback + url[len(PROMOTION_URL):])


def saved_files(session):
    answer = session.call("Runtime.evaluate", expression="JSON.stringify(FS.readdir('/data'))", returnByValue=True)
    value = answer["result"].get("value")
    return json.loads(value) if value else []


def play_promotion(session, loopback, pictures):
    """Until the page has saved the catalogue and every picture within the cap; the names saved."""
    handled = set()
    wanted = {"morphbot.json", *[name for name in pictures if name != OVERSIZED]}
    deadline = time.time() + SAVED_TIMEOUT_S
    while True:
        session.poll(0.2)
        send_on(session, loopback, handled)
        saved = saved_files(session) if any("setLoadingHide" in t for _, t in console_lines(session)) else []
        # Pictures are saved under a tag of their URL: "<tag>-<name>".
        names = {name.split("-", 1)[-1] for name in saved}
        asked_oversized = any(OVERSIZED in text for _, text in console_lines(session))
        if wanted <= names and asked_oversized:
            break
        if time.time() > deadline:
            raise RuntimeError(f"the page saved {sorted(names)}, not all of {sorted(wanted)}")
    session.poll(2.0)   # time for the oversized picture to be refused, and not saved
    send_on(session, loopback, handled)
    return handled, {name.split("-", 1)[-1] for name in saved_files(session)}


def main():
    args = test_arguments(__doc__, "page_promotion", resources="build/Resources")
    pictures = sorted(name for name in os.listdir(os.path.join(args.resources, "diffusex")) if name.startswith("app_"))
    promotion = promotion_server(args.resources)
    loopback = f"http://127.0.0.1:{promotion.server_address[1]}/"
    try:
        with served_page(args.site) as (session, url):
            session.call("Fetch.enable", patterns=[{"urlPattern": PROMOTION_URL + "*"}])
            session.call("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1,
                         mobile=False)
            session.call("Page.navigate", url=url)
            handled, names = play_promotion(session, loopback, pictures)
            shot = os.path.join(args.out, "promotion-home.png")
            screenshot(session, shot)
            errors = [text for _, text in console_lines(session) if text.startswith("exception") or "stopped" in text]
    finally:
        promotion.shutdown()
    print(f"page_promotion: {len(handled)} requests through the browser's fetch; saved {sorted(names)}; {shot}")
    if OVERSIZED in names:
        raise RuntimeError("a picture over the 4 MiB cap was saved")
    if errors:
        raise RuntimeError("; ".join(errors))
    print("page_promotion: ok")


if __name__ == "__main__":
    run_test("page_promotion", main)
