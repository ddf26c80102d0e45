#!/usr/bin/python3
"""The browser build's figures, in headless Chromium (SwiftShader) on loopback, served as a player
gets it (scripts/web_server.py, compressed):

  web_download_kb      everything the page downloaded before its first frame, as sent (compressed,
                       headers included); median of the cold loads
  web_first_frame_ms   navigation start to the first frame drawn, cold loads (no browser cache)
  web_frame_ms_battle  the battle's mean frame at 1024 x 768 (the game's own work in the frame
                       callback, 9 s of it, each weapon held in turn), reached with real touches
  web_frame_ms_battle_over_native  that over the native runner's mean frame of the same 9 s
                       (Release, every frame drawn, offscreen)

The way into the battle is bench/web/battle_route.txt. The native runner plays it first, with a
dump before every touch: the dumps give the points to touch in the browser.

  bench/web/web_figures.py --site build-web/site --boltbrawl build-release/boltbrawl --out build-release/web
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from page_smoke import console_lines, evaluate, screenshot, served_page, set_screen, wait_for_home  # noqa: E402

ROUTE = os.path.join(HERE, "battle_route.txt")
WIDTH, HEIGHT = 1024, 768      # the design size: one world unit is one CSS pixel
COLD_LOADS = 3
TOUCHES = ("tap", "press", "release", "drag")
# The runner's clock counts frames; the page's counts the wall, which also runs while a scene
# loads its pictures. Each wait on the way to the battle gets this much more.
SLACK_S = 1.5
# The route's one request goes to a name that cannot resolve: the browser's fetch fails at once.
NETWORK_S = 2.0

# Every pass of the game's frame loop, timed from the browser: emscripten's loop calls these
# around the game's frame each time it runs.
TIME_FRAMES = """(() => {
  window.benchFrames = { count: 0, ms: 0 };
  let began = 0;
  Module.preMainLoop = () => { began = performance.now(); };
  Module.postMainLoop = () => { benchFrames.count += 1; benchFrames.ms += performance.now() - began; };
})()"""

# What the page had downloaded by its first frame (the page's own document included).
DOWNLOADED_BYTES = """(() => {
  const first = window.boltbrawlFirstFrameMs;
  const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
  return entries.filter((e) => e.responseEnd <= first).reduce((sum, e) => sum + e.transferSize, 0);
})()"""


def route_lines():
    return [line.strip() for line in open(ROUTE) if line.strip() and not line.startswith("#")]


def battle_seconds():
    """The route's waits from the first press on: the battle that is timed."""
    lines = route_lines()
    first = next(n for n, line in enumerate(lines) if line.startswith("press"))
    return sum(float(line.split()[1]) for line in lines[first:] if line.startswith("wait"))


def native_script(path, with_battle):
    """The route with a dump before every touch (step_N.json), the battle's hold left out unless
    `with_battle`; returns the path."""
    lines = []
    for n, line in enumerate(route_lines()):
        if not with_battle and line.startswith("press"):
            break
        if line.split()[0] in TOUCHES:
            lines.append(f"dump step_{n}.json")
        lines.append(line)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


def play_native(boltbrawl, out, with_battle):
    """Plays the route natively in a fresh data folder; returns the wall seconds it took."""
    shutil.rmtree(out, ignore_errors=True)   # no dump of an earlier route left to touch by
    os.makedirs(os.path.join(out, "data"))
    script = native_script(os.path.join(out, "route.txt"), with_battle)
    args = [boltbrawl, "--headless", "--script", script, "--data-dir", os.path.join(out, "data"),
            "--size", f"{WIDTH}x{HEIGHT}", "--epoch", "1767225600", "--draw-every-frame",
            "--config", os.path.join(ROOT, "web", "config.plist")]   # the page's settings
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    began = time.monotonic()
    run = subprocess.run(args, cwd=out, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"the native runner failed on {script}: {run.stderr.strip()}")
    return time.monotonic() - began


def native_battle_frame_ms(boltbrawl, out):
    """The battle's seconds as the difference of two runs, one without them (each best of two)."""
    with_battle = min(play_native(boltbrawl, os.path.join(out, "native-battle"), True) for _ in range(2))
    without = min(play_native(boltbrawl, os.path.join(out, "native-route"), False) for _ in range(2))
    return 1000 * (with_battle - without) / (battle_seconds() * 60)


def shown_nodes(node, name, found):
    if not node.get("visible", True):
        return
    if node.get("name") == name and node.get("box") and None not in node["box"]:
        found.append(node["box"])
    for child in node.get("children", []):
        shown_nodes(child, name, found)


def point_of(dump_path, name):
    """The centre of the last drawn shown node of that name, in CSS pixels (y down)."""
    found = []
    shown_nodes(json.load(open(dump_path)), name, found)
    if not found:
        raise RuntimeError(f"no shown node '{name}' in {dump_path}")
    x, y, w, h = found[-1]
    return x + w / 2, HEIGHT - (y + h / 2)


def finger(point):
    return {"x": point[0], "y": point[1], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}


def touch(session, kind, point=None):
    session.call("Input.dispatchTouchEvent", type=kind, touchPoints=[finger(point)] if point else [])


def play_in_browser(session, dumps):
    """Plays the route with real touches at the native dumps' points; times the battle's frames."""
    in_battle = False
    for n, line in enumerate(route_lines()):
        words = line.split()
        dump = os.path.join(dumps, f"step_{n}.json")
        if words[0] == "wait":
            session.poll(float(words[1]) + (0 if in_battle else SLACK_S))
        elif words[0] == "wait-network":
            session.poll(NETWORK_S)
        elif words[0] == "tap":
            touch(session, "touchStart", point_of(dump, words[1]))
            session.poll(1 / 60)
            touch(session, "touchEnd")
        elif words[0] == "press":
            if not in_battle:
                evaluate(session, TIME_FRAMES)
            in_battle = True
            touch(session, "touchStart", point_of(dump, words[1]))
        elif words[0] == "release":
            frames = evaluate(session, "window.benchFrames")
            touch(session, "touchEnd")
        elif words[0] == "drag":
            start, end, seconds = point_of(dump, words[1]), point_of(dump, words[2]), float(words[3])
            steps = max(1, round(seconds * 60))
            touch(session, "touchStart", start)
            for step in range(1, steps + 1):
                session.poll(1 / 60)
                t = step / steps
                touch(session, "touchMove", (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            touch(session, "touchEnd")
    return frames


def cold_loads(session, url):
    session.call("Network.enable")
    session.call("Network.setCacheDisabled", cacheDisabled=True)
    first_frames, downloads = [], []
    for _ in range(COLD_LOADS):
        session.call("Page.navigate", url=url)
        deadline = time.time() + 90
        while evaluate(session, "window.boltbrawlFirstFrameMs === undefined"):
            if time.time() > deadline:
                raise RuntimeError("no first frame within 90 s")
            session.poll(0.05)
        first_frames.append(evaluate(session, "window.boltbrawlFirstFrameMs"))
        downloads.append(evaluate(session, DOWNLOADED_BYTES) / 1024)
        session.events.clear()
    session.call("Network.disable")
    return statistics.median(downloads), statistics.median(first_frames), first_frames


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default="build-web/site")
    parser.add_argument("--boltbrawl", default="build-release/boltbrawl")
    parser.add_argument("--out", default="build-release/web")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    native_ms = native_battle_frame_ms(os.path.abspath(args.boltbrawl), out)
    with served_page(args.site) as (session, url):
        set_screen(session, WIDTH, HEIGHT, 1.0, False)
        download_kb, first_frame_ms, all_first = cold_loads(session, url)
        print(f"web: cold loads' first frames {', '.join(f'{ms:.0f}' for ms in all_first)} ms")
        # The route starts from a fresh install, as the native runner's does; the game's page goes
        # first (its storage taken from under it would say so on the console).
        session.call("Page.navigate", url="about:blank")
        session.poll(0.5)
        session.call("Storage.clearDataForOrigin", origin=url.rstrip("/"), storageTypes="indexeddb")
        session.events.clear()
        session.call("Page.navigate", url=url)
        wait_for_home(session, 90)
        session.events.clear()
        frames = play_in_browser(session, os.path.join(out, "native-battle"))
        if not any("ASSEMBLEEND" in text for _, text in console_lines(session)):
            raise RuntimeError("the model was not built in the browser: no battle to time")
        shot = os.path.join(out, "browser-battle.png")
        screenshot(session, shot)
    if not frames or frames["count"] < battle_seconds() * 30:
        raise RuntimeError(f"the battle in the browser drew {frames and frames['count']} frames in {battle_seconds()} s")
    browser_ms = frames["ms"] / frames["count"]
    print(f"web: {frames['count']} battle frames in the browser (screenshot {shot}); native {native_ms:.3f} ms a frame")
    print(f"figure web_download_kb {download_kb:.0f} KB")
    print(f"figure web_first_frame_ms {first_frame_ms:.0f} ms")
    print(f"figure web_frame_ms_battle {browser_ms:.3f} ms")
    print(f"figure web_frame_ms_battle_over_native {browser_ms / native_ms:.2f} ratio")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as error:
        sys.exit(f"web_figures: {error}")
