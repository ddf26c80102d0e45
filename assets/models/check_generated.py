#!/usr/bin/python3
"""Fails when the committed outputs of the generators in this folder are not what the
generators write today: someone changed a model (or a card, or the plane game's art) and did
not run its generator, or edited a generated file by hand.

usage: check_generated.py [PROJECT_DIR]   (default: two folders above this script)

Each generator runs into a fresh temporary folder; every file it writes must equal the
committed one. A sprite-sheet folder that a generator writes into holds exactly what it
writes, since every picture there becomes a frame: a leftover picture is a fault too.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Generators that take the assets folder to write into.
ASSET_GENERATORS = ["make_models.py", "make_screens.py", "make_plane_game.py", "make_battle.py"]
# The runner script that builds every model, written from the model files.
SCRIPT_GENERATOR = ("make_build_script.py", os.path.join("tests", "scripts", "build_all_models.txt"))


def written_files(root):
    for folder, _, files in os.walk(root):
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


def run(generator, target):
    # No byte-code beside the sources: the check must leave the tree as it found it.
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    result = subprocess.run([sys.executable, os.path.join(HERE, generator), target],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0:
        return [f"{generator} failed ({result.returncode}): {result.stderr.strip()}"]
    return []


def compare_assets(generator, fresh, assets):
    faults = []
    sheet_folders = set()
    for rel in sorted(written_files(fresh)):
        committed = os.path.join(assets, rel)
        if not os.path.exists(committed):
            faults.append(f"{generator}: assets/{rel} is not committed")
        elif not filecmp.cmp(os.path.join(fresh, rel), committed, shallow=False):
            faults.append(f"{generator}: assets/{rel} differs from what it writes")
        if rel.startswith("sheets" + os.sep):
            sheet_folders.add(os.path.dirname(rel))
    for folder in sorted(sheet_folders):
        made = set(os.listdir(os.path.join(fresh, folder)))
        committed = os.path.join(assets, folder)
        extra = sorted(set(os.listdir(committed)) - made) if os.path.isdir(committed) else []
        for name in extra:
            faults.append(f"{generator}: assets/{folder}/{name} is not written by it any more")
    return faults


def main():
    project = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
    assets = os.path.join(project, "assets")
    faults = []
    with tempfile.TemporaryDirectory(prefix="bb-generated-") as scratch:
        for generator in ASSET_GENERATORS:
            fresh = os.path.join(scratch, generator)
            problems = run(generator, fresh)
            faults += problems or compare_assets(generator, fresh, assets)
        generator, committed = SCRIPT_GENERATOR
        fresh = os.path.join(scratch, os.path.basename(committed))
        problems = run(generator, fresh)
        if not problems and not filecmp.cmp(fresh, os.path.join(project, committed), shallow=False):
            problems = [f"{generator}: {committed} differs from what it writes"]
        faults += problems
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} generated file(s) out of date: run the generator (docs/models.md)")
        return 1
    print("every generated file is current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
