#!/usr/bin/python3
"""Writes the font's licence file: the package's copyright notice followed by the licence.

usage: font_licence.py COPYRIGHT LICENCE(.gz) OUT

Trimmed Debian images keep only each package's copyright file under /usr/share/doc. The
font's copyright file carries the whole licence text too, so a missing LICENCE is not fatal.
"""
import gzip
import os
import sys


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        return f.read()


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    header = ("Coalition.ttf is the font Comfortaa Bold from Debian's fonts-comfortaa package,\n"
              "installed under the file name the game opens. It is free software under the\n"
              "SIL Open Font License 1.1 below.\n\n")
    copyright_path, licence_path, out_path = argv[1:]
    if not os.path.exists(copyright_path):
        print(f"font_licence.py: {copyright_path} is missing: reinstall fonts-comfortaa",
              file=sys.stderr)
        return 1
    text = header + read_text(copyright_path)
    if os.path.exists(licence_path):
        text += "\n\n" + read_text(licence_path)
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
