#!/usr/bin/python3
"""Writes the font's licence file: the package's copyright notice followed by the licence.

usage: font_licence.py COPYRIGHT LICENCE(.gz) OUT
"""
import gzip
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
    with open(argv[3], "w", encoding="utf-8") as out:
        out.write(header + read_text(argv[1]) + "\n\n" + read_text(argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
