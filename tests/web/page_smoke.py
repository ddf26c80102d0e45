#!/usr/bin/python3
"""The browser build in headless Chromium, driven over DevTools with real touch events.

For each screen size: load the page, wait until the home scene is built (the host's
setLoadingHide line on the console), its first frame is drawn and its entering animation has
played, take a screenshot, hide the page (frames must stop) and show it again, then tap the
start button with Input.dispatchTouchEvent (a finger,
not the runner's injected touch) and check that the picture changed to the next scene. Prints
one line per size with the times from navigation to the home scene and to the first frame, and
the screenshots' paths.

  tests/web/page_smoke.py --site build-web/site --out build-web/shots
"""

import argparse
import base64
import contextlib
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from devtools import DevToolsSession  # noqa: E402
import web_server  # noqa: E402

from PIL import Image, ImageChops, ImageStat  # Debian's python3-pil

# Sizes in CSS pixels, the device's pixel ratio, whether it is a phone (touch, mobile viewport),
# and the centre of the home scene's start button there in CSS pixels: the native runner's dump
# of tests/scripts/home.txt at the same size puts menu_start's box at (534.6, 328.0) 252 x 252
# design units on 1024 x 768, and at (1280.1, 328.0) on the 1662 x 768 a phone's 844 x 390 fits;
# 390 / 768 CSS pixels a unit there, y down. A layout that moves the button fails the scene check.
SIZES = [
    ("tablet-1024x768", 1024, 768, 1.0, False, (660.7, 314.0)),
    ("phone-844x390", 844, 390, 3.0, True, (714.1, 159.5)),
]
ENTERING_S = 4.0        # the home scene's entering animation, with margin for a software GPU
HOME_TIMEOUT_S = 90.0   # download, compile and start-up under SwiftShader
STILL_S = 1.5           # how long a hidden page's picture must stand still


def serve(site, handler=web_server.SiteHandler):
    """`site` on a free loopback port, as ./run.sh --web serves it (compressed) unless another
    handler is given; from a thread, until shutdown()."""
    server = web_server.make_server(site, handler=handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_chromium(profile, extra_flags=()):
    flags = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-gpu-sandbox",
             "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--remote-debugging-port=0", f"--user-data-dir={profile}", *extra_flags, "about:blank"]
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")   # Chromium's sandbox refuses to run as root
    browser = subprocess.Popen(["chromium", *flags], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.time() + 30
    while time.time() < deadline:
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if lines:
                return browser, int(lines[0])
        time.sleep(0.1)
    browser.kill()
    raise RuntimeError("Chromium did not open its DevTools port")


def page_target(port):
    for target in json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list")):
        if target["type"] == "page":
            return target["webSocketDebuggerUrl"]
    raise RuntimeError("no page in Chromium")


def console_lines(session):
    for method, params in session.events:
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"])
            yield params["timestamp"], text
        elif method == "Runtime.exceptionThrown":
            yield params["timestamp"], "exception: " + params["exceptionDetails"].get("text", "")


def wait_for_console(session, wanted, timeout_s):
    """The timestamp of the first console line holding `wanted`; fails early when the page stops."""
    deadline = time.time() + timeout_s
    while time.time() < deadline:
        session.poll(0.25)
        for stamp, text in console_lines(session):
            if wanted in text:
                return stamp
            if "boltbrawl: stopped" in text or text.startswith("exception"):
                raise RuntimeError("the page stopped: " + text)
    raise RuntimeError(f"no console line '{wanted}' within {timeout_s:.0f} s")


def wait_for_home(session, timeout_s):
    return wait_for_console(session, "setLoadingHide", timeout_s)


def evaluate(session, expression):
    result = session.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
    if "exceptionDetails" in result:
        raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
    return result["result"].get("value")


def set_screen(session, width, height, ratio, phone, touch=True):
    """The page's window in CSS pixels at `ratio` device pixels each; a phone has a mobile
    viewport; with `touch` the screen takes fingers and its pointer is coarse."""
    session.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                 mobile=phone)
    session.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)


def screenshot(session, path):
    data = session.call("Page.captureScreenshot", format="png")["data"]
    with open(path, "wb") as out:
        out.write(base64.b64decode(data))
    return Image.open(path).convert("RGB")


def tap(session, x, y):
    point = {"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}
    session.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    session.poll(0.15)
    session.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


# The browser's page visibility, as a hidden tab would have it (headless Chromium is never hidden).
SET_VISIBILITY = """(hidden) => {
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => hidden ? 'hidden' : 'visible'});
  document.dispatchEvent(new Event('visibilitychange'));
}"""


def set_hidden(session, hidden):
    session.call("Runtime.evaluate", expression=f"({SET_VISIBILITY})({'true' if hidden else 'false'})")
    wanted = "page hidden" if hidden else "page shown"
    session.poll(0.3)
    if not any(wanted in text for _, text in console_lines(session)):
        raise RuntimeError(f"the game did not hear '{wanted}'")


def pictures_apart(session, out, stem, seconds):
    """Two screenshots `seconds` apart: whether any pixel differs."""
    first = screenshot(session, os.path.join(out, f"{stem}-a.png"))
    session.poll(seconds)
    second = screenshot(session, os.path.join(out, f"{stem}-b.png"))
    return ImageChops.difference(first, second).getbbox() is not None


def check_hidden_page_stops_frames(session, out, name):
    """Hidden: the game goes to the background and its picture stands still. The home scene
    moves on its own while it runs (the same wait on a shown page must see pixels change, or
    this check could not tell). Shown again: the tap that follows needs running frames."""
    if not pictures_apart(session, out, f"{name}-running", STILL_S):
        raise RuntimeError(f"{name}: the running home scene stood still for {STILL_S} s; cannot see frames stop")
    session.events.clear()
    set_hidden(session, True)
    session.poll(0.3)
    if pictures_apart(session, out, f"{name}-hidden", STILL_S):
        raise RuntimeError(f"{name}: frames went on in a hidden page")
    set_hidden(session, False)


def difference(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def run_size(session, url, out, name, width, height, ratio, phone, start):
    session.events.clear()
    set_screen(session, width, height, ratio, phone)
    # Each size is a fresh install: the page keeps its data folder in IndexedDB, and a second
    # visit may open with a promotion dialog over the home scene.
    session.call("Storage.clearDataForOrigin", origin=url.rstrip("/"), storageTypes="indexeddb")
    session.call("Page.navigate", url=url)
    home_stamp = wait_for_home(session, HOME_TIMEOUT_S)
    origin = session.call("Runtime.evaluate", expression="performance.timeOrigin", returnByValue=True)
    home_ms = home_stamp - origin["result"]["value"]
    session.poll(ENTERING_S)
    first_frame = session.call("Runtime.evaluate", expression="window.boltbrawlFirstFrameMs", returnByValue=True)
    first_frame_ms = first_frame["result"].get("value")
    if first_frame_ms is None:
        raise RuntimeError(f"{name}: the home scene was built but no frame was drawn")
    home_path = os.path.join(out, f"{name}-home.png")
    home = screenshot(session, home_path)
    if ImageStat.Stat(home.convert("L")).stddev[0] < 10:
        raise RuntimeError(f"{name}: the home picture is blank ({home_path})")
    check_hidden_page_stops_frames(session, out, name)
    tap(session, *start)
    session.poll(2.5)
    after_path = os.path.join(out, f"{name}-after-start.png")
    after = screenshot(session, after_path)
    changed = difference(home, after)
    errors = [text for _, text in console_lines(session) if text.startswith("exception")]
    print(f"{name}: home scene built {home_ms:.0f} ms, first frame {first_frame_ms:.0f} ms after navigation; screenshots {home_path} {after_path}; "
          f"a hidden page stood still; picture change after the tap {changed:.1f}")
    if errors:
        raise RuntimeError(f"{name}: " + "; ".join(errors))
    # A missed tap leaves the home scene, whose own motion changes about 7 on this scale; the
    # next scene changes 45 to 65.
    if changed < 20:
        raise RuntimeError(f"{name}: the tap on the start button changed nothing")


@contextlib.contextmanager
def served_page(site, handler=web_server.SiteHandler, flags=()):
    """`site` served on a free loopback port and a fresh headless Chromium (with `flags`): yields
    the DevTools session of its page and the site's URL; everything goes when the block ends."""
    server = serve(site, handler)
    profile = tempfile.mkdtemp(prefix="boltbrawl-chromium-")
    browser, port = start_chromium(profile, flags)
    try:
        session = DevToolsSession(page_target(port))
        session.call("Runtime.enable")
        session.call("Page.enable")
        yield session, f"http://127.0.0.1:{server.server_address[1]}/"
        session.close()
    finally:
        browser.terminate()
        browser.wait(10)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def page_file(session, path):
    """A file of the page's file system (emscripten's FS), as bytes; None when there is none."""
    answer = session.call("Runtime.evaluate", returnByValue=True, expression=f"""(() => {{
        let bytes;
        try {{ bytes = FS.readFile({path!r}); }} catch (e) {{ return null; }}
        let text = ''; for (const b of bytes) text += String.fromCharCode(b); return btoa(text);
    }})()""")
    data = answer["result"].get("value")
    return None if data is None else base64.b64decode(data)


def test_arguments(doc, name, **extra):
    """The web tests' command line: --site and --out, and `extra` options with their defaults;
    stops with one line when there is no web build to test."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default="build-web/site")
    parser.add_argument("--out", default="build-web/shots")
    for option, default in extra.items():
        parser.add_argument("--" + option, default=default)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "boltbrawl.wasm")):
        sys.exit(f"{name}: no web build in {args.site} (scripts/build-web.sh)")
    os.makedirs(args.out, exist_ok=True)
    return args


def run_test(name, main, failures=(RuntimeError,)):
    """Runs a web test's main; a failure ends the program with one line naming the test."""
    try:
        main()
    except failures as error:
        sys.exit(f"{name}: {error}")


def main():
    args = test_arguments(__doc__, "page_smoke")
    with served_page(args.site) as (session, url):
        for size in SIZES:
            run_size(session, url, args.out, *size)
    print("page_smoke: ok")


if __name__ == "__main__":
    run_test("page_smoke", main)
