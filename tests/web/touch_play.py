#!/usr/bin/python3
"""A whole visit of a child in the browser build, by real touch events over DevTools.

In headless Chromium at a phone's size (844 x 390 CSS pixels, pixel ratio 3), with fingers
from Input.dispatchTouchEvent (not the runner's injected touches): load the page, wait for the
home scene, tap the start button and the dinosaur's card, build the dinosaur by dragging each
part onto its mark with a finger, press the battle button, play the battle by holding weapons,
hold two weapons with two fingers at once, lose, and reach the game-over dialog; then reload the
page and find the finished model and the best score still there (the settings file in the
browser's IndexedDB). Also: the first touch unlocks the page's sound, a hidden page stops
its frames, and a browser that refuses storage still plays, on memory, saying so once. Where to touch comes from the page itself (Module.boltbrawlScene(): the running
scene as the runner's dump), since parts and weapons land where the wall clock's seeds put them.

  tests/web/touch_play.py --site build-web/site --out build-web/shots
"""

import json
import os
import shutil
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_smoke import (check_hidden_page_stops_frames, console_lines, page_file, screenshot,  # noqa: E402
                        run_test, served_page, test_arguments, wait_for_home)

WIDTH, HEIGHT, RATIO = 844, 390, 3.0
FRAME_S = 1 / 60
HOME_TIMEOUT_S = 90.0
GAME_OVER_TIMEOUT_S = 60.0   # an idle machine is reached by a monster in about 16 s


class Page:
    """The game in one tab: its scene tree, and a hand of fingers on its screen."""

    def __init__(self, session, out):
        self.session = session
        self.out = out

    def evaluate(self, expression):
        answer = self.session.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in answer:
            raise RuntimeError(f"{expression}: {answer['exceptionDetails'].get('text')}")
        return answer["result"].get("value")

    def scene(self):
        return json.loads(self.evaluate("Module.boltbrawlScene()"))

    def nodes(self, name):
        """Every shown node of that name, in draw order, as CSS-pixel centres."""
        scene = self.scene()
        scale, frame_height = scene["scale"], scene["frame"][1]
        found = []

        def walk(node, shown):
            shown = shown and node.get("visible", True)
            box = node.get("box")
            if shown and node.get("name") == name and box and None not in box and box[2] > 0 and box[3] > 0:
                x, y, w, h = box
                found.append(((x + w / 2) * scale, frame_height - (y + h / 2) * scale))
            for child in node.get("children", []):
                walk(child, shown)

        walk(scene["scene"], True)
        return found

    def names(self):
        scene = self.scene()
        seen = set()

        def walk(node):
            if node.get("name") and node.get("visible", True):
                seen.add(node["name"])
            for child in node.get("children", []):
                walk(child)

        walk(scene["scene"])
        return seen

    def find(self, name, timeout_s=10.0):
        deadline = time.time() + timeout_s
        while True:
            found = self.nodes(name)
            if found:
                return found[-1]   # the topmost, as the runner's finder
            if time.time() > deadline:
                raise RuntimeError(f"no '{name}' on screen; shown: {sorted(self.names())}")
            self.session.poll(0.2)

    def touch(self, kind, points):
        touch_points = [{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4, "force": 1}
                        for finger, (x, y) in points.items()]
        self.session.call("Input.dispatchTouchEvent", type=kind, touchPoints=touch_points)
        self.session.poll(FRAME_S)

    def tap(self, name):
        point = self.find(name)
        self.touch("touchStart", {1: point})
        self.session.poll(0.1)
        self.touch("touchEnd", {})

    def drag(self, start, end, seconds=0.4):
        steps = max(2, round(seconds / FRAME_S))
        self.touch("touchStart", {1: start})
        for step in range(1, steps + 1):
            t = step / steps
            self.touch("touchMove", {1: (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)})
        self.touch("touchEnd", {})

    def shot(self, stem):
        path = os.path.join(self.out, f"touch-{stem}.png")
        screenshot(self.session, path)
        return path

    def errors(self):
        return [text for _, text in console_lines(self.session)
                if text.startswith("exception") or "boltbrawl: stopped" in text]


def open_page(page, url, storage="indexeddb"):
    page.session.events.clear()
    page.session.call("Page.navigate", url=url)
    wait_for_home(page.session, HOME_TIMEOUT_S)
    page.session.poll(4.0)   # the home scene's entering animation
    found = page.evaluate("Module.boltbrawlStorage")
    if found != storage:
        raise RuntimeError(f"the page's data folder is in '{found}', not in '{storage}'")


# A browser that refuses storage (private mode, a blocked site) throws on any use of IndexedDB.
REFUSE_STORAGE = """Object.defineProperty(window, 'indexedDB', {configurable: true,
  get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }});"""


def check_storage_refused(page, url):
    """Refused storage: one console line, and the game plays on with its data in memory."""
    page.session.call("Page.addScriptToEvaluateOnNewDocument", source=REFUSE_STORAGE)
    open_page(page, url, storage="memory")
    page.tap("menu_start")
    page.session.poll(2.0)
    page.find("button_dino")
    said = [text for _, text in console_lines(page.session) if "storage refused" in text]
    print(f"touch_play: storage refused: {said}")
    if len(said) != 1:
        raise RuntimeError(f"refused storage said {len(said)} times on the console, not once")


def check_sound_unlocked(page):
    """Browsers start a page's audio suspended; the first touch resumes it (SDL's Web Audio),
    and the music and effects then play through it."""
    state = page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    said = any("boltbrawl: sound on" in text for _, text in console_lines(page.session))
    if state != "running" or not said:
        raise RuntimeError(f"after the first touch the page's audio is '{state}', not running"
                           + ("" if said else " (no 'sound on' line)"))


def dismiss_prompts(page):
    """The preview's end is a fresh install's first promotion moment (the like prompt, then a
    note); a child says no to each."""
    for _ in range(2):
        page.session.poll(0.7)
        if page.nodes("cancel"):
            page.tap("cancel")


BUILD_STALL_S = 60.0   # without a part landing; a loaded small machine takes seconds a drag


def parts_to_place(names):
    return {name for name in names
            if name.startswith("part_") and not name.endswith("_dest") and f"{name}_dest" in names}


def build_model(page):
    """Every part onto its mark, step by step, until the finished model offers its next form.
    Fails only when no part has landed for BUILD_STALL_S: on a busy machine every drag is slow,
    but each one that lands is progress."""
    deadline = time.time() + BUILD_STALL_S
    dragged = []
    waiting = None
    while not page.nodes("newform_btn"):
        names = page.names()
        if parts_to_place(names) != waiting:
            waiting = parts_to_place(names)
            deadline = time.time() + BUILD_STALL_S
        if time.time() > deadline:
            raise RuntimeError(f"the model was not finished; parts dragged: {dragged}")
        moved = False
        for name in sorted(names):
            if name not in waiting:
                continue
            parts, marks = page.nodes(name), page.nodes(f"{name}_dest")
            if not parts or not marks:
                continue
            page.drag(parts[-1], marks[-1])
            dragged.append(name)
            moved = True
        page.session.poll(0.5 if moved else 0.3)
    return dragged


def bullets(page):
    """The battle's bullets in flight: its unnamed sprites left of the weapons."""
    scene = page.scene()
    count = 0

    def walk(node):
        nonlocal count
        if node.get("kind") == "sprite" and not node.get("name") and node.get("visible", True):
            count += 1
        for child in node.get("children", []):
            walk(child)

    walk(scene["scene"])
    return count


def hold(page, fingers, seconds):
    page.touch("touchStart", fingers)
    page.session.poll(seconds)


def play_battle(page):
    page.tap("battle_btn")
    weapons = [page.find(f"weapon_{index}", timeout_s=15) for index in (1, 2, 3)]
    page.session.poll(1.5)   # the weapons fly in before a touch is taken
    weapons = [page.find(f"weapon_{index}") for index in (1, 2, 3)]
    page.shot("battle-start")
    idle = bullets(page)
    for weapon in weapons:
        hold(page, {1: weapon}, 2.0)
        page.touch("touchEnd", {})
        page.session.poll(0.3)
    # Two fingers on two weapons at once: the first finger's weapon fires (the game holds one
    # weapon at a time, so the second finger's is refused) and fires on after the second
    # finger lifts, since each finger is its own touch; nothing fires once both are up.
    page.session.poll(0.5)
    hold(page, {1: weapons[0], 2: weapons[2]}, 1.0)
    page.shot("battle-two-fingers")
    firing = bullets(page)
    page.touch("touchMove", {1: weapons[0]})   # DevTools lifts the fingers a move leaves out
    page.session.poll(1.0)
    still_firing = bullets(page)
    page.touch("touchEnd", {})
    page.session.poll(1.5)
    stopped = bullets(page)
    print(f"touch_play: bullets in flight: idle {idle}, two fingers down {firing}, the second lifted "
          f"{still_firing}, both lifted {stopped}")
    if firing <= idle or still_firing <= idle:
        raise RuntimeError("the held weapon stopped firing when a second finger came or went")
    if stopped > idle:
        raise RuntimeError("a weapon fires on with no finger down")
    deadline = time.time() + GAME_OVER_TIMEOUT_S
    while not page.nodes("restart_btn"):
        if time.time() > deadline:
            raise RuntimeError("no game-over dialog: the monsters never reached the machine")
        page.session.poll(0.5)
    page.session.poll(1.0)
    return page.shot("battle-game-over")


def stored_settings(page):
    """The settings file as the page keeps it (its memory copy of IndexedDB), read with SQLite."""
    folder = tempfile.mkdtemp(prefix="boltbrawl-settings-")
    try:
        for suffix in ("", "-wal"):
            data = page_file(page.session, "/data/settings.sqlite" + suffix)
            if data is not None:
                with open(os.path.join(folder, "settings.sqlite" + suffix), "wb") as out:
                    out.write(data)
        db = sqlite3.connect(os.path.join(folder, "settings.sqlite"))
        values = dict(db.execute("SELECT key, value FROM settings"))
        db.close()
        return values
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def wait_saved(page):
    """The copy to IndexedDB is asynchronous: wait until none is in flight."""
    deadline = time.time() + 10
    while page.evaluate("Module.boltbrawlSaving ? 1 : 0"):
        if time.time() > deadline:
            raise RuntimeError("the data folder was not saved to IndexedDB within 10 s")
        page.session.poll(0.1)


def main():
    args = test_arguments(__doc__, "touch_play")
    with served_page(args.site) as (session, url):
        session.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO,
                     mobile=True)
        session.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        play(Page(session, args.out), url)
    print("touch_play: ok")


def play(page, url):
    open_page(page, url)
    check_hidden_page_stops_frames(page.session, page.out, "touch")
    page.tap("menu_start")
    page.session.poll(2.0)
    check_sound_unlocked(page)
    page.tap("button_dino")
    page.session.poll(6.0)   # the model's preview
    dismiss_prompts(page)
    page.shot("build-step1")
    dragged = build_model(page)
    built = page.shot("built")
    game_over = play_battle(page)
    wait_saved(page)
    before = stored_settings(page)
    best = int(before.get("GAME_HIGH_SCORE_1", 0))

    open_page(page, url)
    after = stored_settings(page)
    home = page.shot("home-after-reload")
    # A finished model opens its battle from the home scene: the battle button is shown.
    reopened = bool(page.nodes("menu_battle"))
    print(f"touch_play: parts dragged {len(dragged)} ({' '.join(dragged)}); best score {best}; "
          f"after reload: assemble completed {after.get('is_assemble_completed')}, "
          f"best score {after.get('GAME_HIGH_SCORE_1')}, battle button on the home scene {reopened}; "
          f"screenshots {built} {game_over} {home}")
    if not after.get("is_assemble_completed") or not reopened:
        raise RuntimeError("after a reload the finished model is gone")
    if int(after.get("GAME_HIGH_SCORE_1", -1)) != best or best <= 0:
        raise RuntimeError(f"after a reload the best score is {after.get('GAME_HIGH_SCORE_1')}, not {best}")
    errors = page.errors()
    if errors:
        raise RuntimeError("; ".join(errors))
    check_storage_refused(page, url)


if __name__ == "__main__":
    run_test("touch_play", main)
