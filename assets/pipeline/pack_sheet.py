#!/usr/bin/python3
"""Packs PNG pictures into one sprite sheet and writes its property list.

The property list is a plist dictionary: "texture" = the sheet's PNG file name (next to the
plist), "frames" = dictionary of frame name -> {x, y, w, h} in sheet pixels, top-left origin.
A picture with transparent margins is packed without them (keeping one transparent pixel
around what shows, so that linear filtering at its edge samples as it did): its frame adds
"sourceColorRect" = "{{x,y},{w,h}}", where the kept part lies in the picture, and
"sourceSize" = "{w,h}", the picture's size. Fewer pixels are then drawn for it.
A frame name is the picture's file name (e.g. "home_button_start.png"), after the prefix that
--prefix gives (the gallery's frames are named "minigame2/mg2_target_break.png").

Packing: shelves, tallest pictures first, 2 pixels of clear space around each picture so
that linear filtering never bleeds a neighbour in. The sheet is at most 2048 pixels wide.

usage: pack_sheet.py [--prefix PREFIX] OUT.plist PICTURE.png...
"""
import os
import sys
from xml.sax.saxutils import escape

from PIL import Image

PAD = 2
MAX_WIDTH = 2048
TRIM_BORDER = 1


def trim_box(im):
    """The part of an RGBA picture worth packing: the bounding box of its pixels that are not
    wholly transparent, widened by TRIM_BORDER within the picture. None keeps it whole."""
    shown = im.getchannel("A").getbbox()
    if shown is None:
        return None  # nothing shows; the whole (clear) picture keeps its frame simple
    left, top, right, bottom = shown
    box = (max(left - TRIM_BORDER, 0), max(top - TRIM_BORDER, 0),
           min(right + TRIM_BORDER, im.width), min(bottom + TRIM_BORDER, im.height))
    return None if box == (0, 0, im.width, im.height) else box


def shelf_pack(sizes):
    """sizes: list of (name, w, h). Returns ({name: (x, y)}, sheet_w, sheet_h)."""
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    total_area = sum((w + PAD) * (h + PAD) for _, w, h in sizes)
    widest = max((w for _, w, _ in sizes), default=1) + 2 * PAD
    width = min(MAX_WIDTH, max(widest, int((total_area ** 0.5) * 1.15) + 2 * PAD))
    places, x, y, shelf_h, used_w = {}, PAD, PAD, 0, 0
    for name, w, h in order:
        if x + w + PAD > width and x > PAD:
            x, y, shelf_h = PAD, y + shelf_h + PAD, 0
        places[name] = (x, y)
        x += w + PAD
        used_w = max(used_w, x)
        shelf_h = max(shelf_h, h)
    return places, used_w, y + shelf_h + PAD


def plist_text(texture, frames):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "  <key>texture</key>", f"  <string>{escape(texture)}</string>",
             "  <key>frames</key>", "  <dict>"]
    for name in sorted(frames):
        (x, y, w, h), trim = frames[name]
        keys = (f"<key>x</key><integer>{x}</integer><key>y</key><integer>{y}</integer>"
                f"<key>w</key><integer>{w}</integer><key>h</key><integer>{h}</integer>")
        if trim:
            (tx, ty), (sw, sh) = trim
            keys += (f"<key>sourceColorRect</key><string>{{{{{tx},{ty}}},{{{w},{h}}}}}</string>"
                     f"<key>sourceSize</key><string>{{{sw},{sh}}}</string>")
        lines.append(f"    <key>{escape(name)}</key>")
        lines.append(f"    <dict>{keys}</dict>")
    lines += ["  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def main(argv):
    prefix = ""
    if len(argv) >= 3 and argv[1] == "--prefix":
        prefix, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_plist, pictures = argv[1], argv[2:]
    images, trims = {}, {}
    for path in pictures:
        name = prefix + os.path.basename(path)
        if name in images:
            print(f"pack_sheet: two pictures named {name}", file=sys.stderr)
            return 1
        im = Image.open(path).convert("RGBA")
        box = trim_box(im)
        if box:
            trims[name] = ((box[0], box[1]), im.size)
            im = im.crop(box)
        images[name] = im
    places, w, h = shelf_pack([(n, im.width, im.height) for n, im in images.items()])
    sheet = Image.new("RGBA", (max(w, 1), max(h, 1)), (0, 0, 0, 0))
    frames = {}
    for name, im in images.items():
        x, y = places[name]
        sheet.paste(im, (x, y))
        frames[name] = ((x, y, im.width, im.height), trims.get(name))
    base = os.path.splitext(out_plist)[0]
    texture = os.path.basename(base) + ".png"
    sheet.save(base + ".png", optimize=True)
    with open(out_plist, "w", encoding="utf-8") as f:
        f.write(plist_text(texture, frames))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
