#!/usr/bin/python3
"""The page around the game, in headless Chromium with real touch events:

- a phone held upright shows the "turn me" picture and starts the game only once turned (then
  laid out for the landscape screen); a phone on its side, a tablet upright and a narrow
  desktop window (a mouse, no touch) show no such picture;
- the first touch asks for the whole screen and for landscape;
- a finger's drag and a two-finger pinch neither scroll nor zoom the page (the same touches on a
  plain page do both, so the touches are real);
- a download of the program that fails is tried again, the bar says so, and the game starts;
- a browser without WebGL 2 shows its picture and one console line and downloads nothing more.

  tests/web/page_rules.py --site build-web/site --out build-web/shots
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_smoke import (console_lines, evaluate, run_test, screenshot, served_page, set_screen, tap,  # noqa: E402
                        test_arguments, wait_for_console)
import web_server  # noqa: E402  (scripts/, put on the path by page_smoke)

from PIL import ImageStat  # Debian's python3-pil

HOME_TIMEOUT_S = 90.0   # download, compile and start-up under SwiftShader
HOME = "setLoadingHide"  # the host's line once the home scene is built


def finger(x, y, finger_id):
    return {"x": x, "y": y, "id": finger_id, "radiusX": 4, "radiusY": 4, "force": 1}


def wait_until(session, expression, timeout_s, what):
    deadline = time.time() + timeout_s
    while time.time() < deadline:
        if evaluate(session, expression):
            return
        session.poll(0.1)
    raise RuntimeError(f"{what} within {timeout_s:.0f} s")


def shown(session, element_id):
    return evaluate(session, f"getComputedStyle(document.getElementById('{element_id}')).display") != "none"


def check_not_blank(picture, path):
    if ImageStat.Stat(picture.convert("L")).stddev[0] < 10:
        raise RuntimeError(f"the picture is blank ({path})")


# Screens in CSS pixels, pixel ratio, mobile viewport, touch; whether "turn me" shows.
SCREENS = [
    ("phone-upright-390x844", 390, 844, 3.0, True, True, True),
    ("phone-on-its-side-844x390", 844, 390, 3.0, True, True, False),
    ("tablet-upright-768x1024", 768, 1024, 2.0, True, True, False),
    ("desktop-narrow-390x844", 390, 844, 1.0, False, False, False),
]


def check_turn_me(session, url, out):
    for name, width, height, ratio, phone, touch, turn_me in SCREENS:
        session.events.clear()
        set_screen(session, width, height, ratio, phone, touch)
        # A fresh install each time: the page keeps its data folder in IndexedDB.
        session.call("Storage.clearDataForOrigin", origin=url.rstrip("/"), storageTypes="indexeddb")
        session.call("Page.navigate", url=url)
        wait_until(session, "!!window.Module", HOME_TIMEOUT_S, f"{name}: the program did not download")
        path = os.path.join(out, f"page-{name}.png")
        picture = screenshot(session, path)
        if shown(session, "turn-me") != turn_me:
            raise RuntimeError(f"{name}: the turn-me picture is {'missing' if turn_me else 'shown'} ({path})")
        if turn_me:
            check_not_blank(picture, path)
            session.poll(2.0)
            if evaluate(session, "!!Module.calledRun"):
                raise RuntimeError(f"{name}: the game started on a phone held upright")
            set_screen(session, height, width, ratio, phone, touch)   # the child turns the phone
        wait_for_console(session, HOME, HOME_TIMEOUT_S)
        size = evaluate(session, "Module.arguments[Module.arguments.indexOf('--size') + 1]")
        wide, high = (height, width) if turn_me else (width, height)
        if size != f"{wide}x{high}":
            raise RuntimeError(f"{name}: the game was laid out for {size}, not the {wide}x{high} it is shown on")
        print(f"{name}: turn-me picture {'shown, then the game on turning' if turn_me else 'not shown'}; {path}")


def check_first_touch(session):
    """On the phone on its side left by check_turn_me, home scene running."""
    evaluate(session, """(() => {
      const lock = screen.orientation.lock.bind(screen.orientation);
      screen.orientation.lock = (to) => { window.lockedTo = to; return lock(to); };
    })()""")
    session.events.clear()
    tap(session, 20, 20)   # the sky in a corner of the home scene: no button
    session.poll(1.0)
    if not evaluate(session, "document.fullscreenElement === document.documentElement"):
        raise RuntimeError("the first touch did not ask for the whole screen")
    if evaluate(session, "window.lockedTo") != "landscape":
        raise RuntimeError("the first touch did not ask for landscape")
    errors = [text for _, text in console_lines(session) if text.startswith("exception")]
    if errors:
        raise RuntimeError("the first touch: " + "; ".join(errors))
    print("first touch: whole screen and landscape asked for, nothing reported")


def drag(session, x, y, dy):
    session.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[finger(x, y, 1)])
    for step in range(1, 11):
        session.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[finger(x, y + dy * step / 10, 1)])
        session.poll(0.016)
    session.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def pinch(session, x, y, spread):
    session.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[finger(x - 20, y, 1), finger(x + 20, y, 2)])
    for step in range(1, 11):
        d = 20 + spread * step / 10
        session.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[finger(x - d, y, 1), finger(x + d, y, 2)])
        session.poll(0.016)
    session.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


VIEW = "[visualViewport.scale, scrollX, scrollY]"
PLAIN_PAGE = ("data:text/html,<meta name=viewport content='width=device-width'>"
              "<div style='height:3000px;background:linear-gradient(red,blue)'></div>")


def gestures_move(session):
    """Whether a drag, then a pinch, changed the page's zoom or scroll."""
    moved = []
    for gesture in (lambda: drag(session, 400, 300, -200), lambda: pinch(session, 420, 200, 150)):
        before = evaluate(session, VIEW)
        gesture()
        session.poll(0.5)
        moved.append(evaluate(session, VIEW) != before)
    return moved


def check_no_scroll_or_zoom(session, url):
    """On the phone on its side; the game's page first, then the plain one."""
    session.call("Page.navigate", url=url)
    wait_for_console(session, HOME, HOME_TIMEOUT_S)
    game = gestures_move(session)
    view = evaluate(session, VIEW)
    if any(game) or view != [1, 0, 0]:
        raise RuntimeError(f"a drag or a pinch moved the game's page (scale, scroll: {view})")
    session.call("Page.navigate", url=PLAIN_PAGE)
    session.poll(0.5)
    plain = gestures_move(session)
    if plain != [True, True]:
        raise RuntimeError(f"the same touches did not scroll and zoom a plain page ({plain}): the check sees nothing")
    print("gestures: a drag and a pinch left the game's page unscrolled and unzoomed (a plain page moved)")


class FlakyHandler(web_server.SiteHandler):
    """Fails every download of the program while `failing` is set; records every path asked for."""
    failing = False
    asked = []

    def do_GET(self):
        FlakyHandler.asked.append(self.path)
        if FlakyHandler.failing and self.path.startswith("/boltbrawl.wasm"):
            self.send_error(503)
            return
        super().do_GET()


def check_retry(site, out):
    FlakyHandler.failing = True
    with served_page(site, FlakyHandler) as (session, url):
        set_screen(session, 844, 390, 3.0, True)
        session.call("Page.navigate", url=url)
        wait_for_console(session, "boltbrawl.wasm did not download", 30)
        session.poll(0.3)
        path = os.path.join(out, "page-retrying.png")
        screenshot(session, path)
        if not evaluate(session, "document.getElementById('loading').classList.contains('retrying')"):
            raise RuntimeError(f"a failed download does not show on the bar ({path})")
        FlakyHandler.failing = False
        wait_for_console(session, HOME, HOME_TIMEOUT_S)
        if shown(session, "loading"):
            raise RuntimeError("the bar stayed after the game started")
        tries = sum(p.startswith("/boltbrawl.wasm") for p in FlakyHandler.asked)
        print(f"retry: the program was asked for {tries} times, the bar showed the retry ({path}), the game started")


def check_no_webgl(site, out):
    FlakyHandler.asked = []
    with served_page(site, FlakyHandler, flags=["--disable-webgl", "--disable-webgl2"]) as (session, url):
        set_screen(session, 844, 390, 3.0, True)
        session.call("Page.navigate", url=url)
        session.poll(3.0)
        path = os.path.join(out, "page-no-webgl.png")
        check_not_blank(screenshot(session, path), path)
        if not shown(session, "no-webgl") or shown(session, "loading"):
            raise RuntimeError(f"no picture for a browser without WebGL 2 ({path})")
        lines = [text for _, text in console_lines(session) if "boltbrawl" in text or text.startswith("exception")]
        if len(lines) != 1 or "WebGL 2" not in lines[0]:
            raise RuntimeError(f"wanted one console line naming WebGL 2, got {lines}")
        fetched = [p for p in FlakyHandler.asked if p.startswith("/boltbrawl")]
        if fetched:
            raise RuntimeError(f"a browser that cannot play downloaded {fetched}")
        print(f"no WebGL 2: its picture ({path}), one console line, nothing downloaded")


def main():
    args = test_arguments(__doc__, "page_rules")
    with served_page(args.site) as (session, url):
        check_turn_me(session, url, args.out)
        check_first_touch(session)
        check_no_scroll_or_zoom(session, url)
    check_retry(args.site, args.out)
    check_no_webgl(args.site, args.out)
    print("page_rules: ok")


if __name__ == "__main__":
    run_test("page_rules", main)
