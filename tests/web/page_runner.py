#!/usr/bin/python3
"""The runner inside the browser page, against the native runner.

Plays a runner script in headless Chromium (`?script=NAME&epoch=SECONDS`, 1024 x 768, pixel
ratio 1), waits for its result line ("runner: ok") on the console, reads its screenshot from
the page's file system and compares it with the native runner's screenshot of the same script
with the same --epoch, by the golden rule of the C++ tests (tests/backends/GoldenImage.h): a
pixel differs when a channel is off by more than 6, and at most 0.2 % of the pixels may differ.

  tests/web/page_runner.py --site build-web/site --game build/boltbrawl --out build-web/shots
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_smoke import console_lines, page_file, run_test, served_page, test_arguments  # noqa: E402

from PIL import Image, ImageChops  # Debian's python3-pil

SCRIPT, SHOT, EPOCH = "home", "home.png", 1767225600
WIDTH, HEIGHT = 1024, 768
CHANNEL_TOLERANCE, MAX_DIFFERING = 6, 0.002
RUN_TIMEOUT_S = 120.0
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def native_screenshot(game, out):
    folder = os.path.join(out, "native-runner")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([os.path.abspath(game), "--headless", "--script", os.path.join(SOURCE, "tests", "scripts", SCRIPT + ".txt"),
                    "--size", f"{WIDTH}x{HEIGHT}", "--epoch", str(EPOCH), "--data-dir", os.path.join(folder, "data")],
                   cwd=folder, env=env, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(folder, SHOT)


def runner_result(session):
    deadline = time.time() + RUN_TIMEOUT_S
    while time.time() < deadline:
        session.poll(0.25)
        for _, text in console_lines(session):
            if text.startswith("runner: "):
                return text[len("runner: "):]
            if "boltbrawl: stopped" in text or text.startswith("exception"):
                raise RuntimeError("the page stopped: " + text)
    raise RuntimeError(f"no runner result within {RUN_TIMEOUT_S:.0f} s")


def save_page_file(session, path, out_path):
    data = page_file(session, path)
    if data is None:
        raise RuntimeError(f"the page wrote no {path}")
    with open(out_path, "wb") as out:
        out.write(data)
    return out_path


def differing_fraction(a, b):
    if a.size != b.size:
        raise RuntimeError(f"the screenshots are {a.size} and {b.size}")
    worst = ImageChops.difference(a, b).split()
    over = [channel.point(lambda value: 255 if value > CHANNEL_TOLERANCE else 0) for channel in worst]
    differing = ImageChops.lighter(ImageChops.lighter(over[0], over[1]), over[2])
    return differing.histogram()[255] / (a.size[0] * a.size[1])


def main():
    args = test_arguments(__doc__, "page_runner", game="build/boltbrawl")
    native_path = native_screenshot(args.game, args.out)
    with served_page(args.site) as (session, url):
        session.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)
        session.call("Page.navigate", url=f"{url}?script={SCRIPT}&epoch={EPOCH}")
        result = runner_result(session)
        if result != "ok":
            raise RuntimeError(f"the page's runner failed: {result}")
        page_path = save_page_file(session, "/runner/" + SHOT, os.path.join(args.out, "page-runner-" + SHOT))
        save_page_file(session, "/runner/home.json", os.path.join(args.out, "page-runner-home.json"))
    fraction = differing_fraction(Image.open(page_path).convert("RGB"), Image.open(native_path).convert("RGB"))
    print(f"page_runner: {SCRIPT}.txt in the page: runner: ok; {fraction * 100:.3f} % of the pixels differ from the "
          f"native runner's (at most {MAX_DIFFERING * 100:.1f} %); {page_path} {native_path}")
    if fraction > MAX_DIFFERING:
        raise RuntimeError("the page's screenshot does not match the native runner's")
    print("page_runner: ok")


if __name__ == "__main__":
    run_test("page_runner", main, (RuntimeError, subprocess.CalledProcessError))
