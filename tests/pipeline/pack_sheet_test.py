#!/usr/bin/python3
"""The sheet packer keeps only what shows of a picture, and says where it lay."""
import os
import plistlib
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pipeline"))
import pack_sheet  # noqa: E402

RED = (200, 30, 30, 255)
HALF = (10, 200, 10, 128)


def picture(size, shown_boxes):
    """A clear picture with the given boxes (left, top, right, bottom) filled."""
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    for colour, box in shown_boxes:
        im.paste(colour, box)
    return im


class PackSheetTrimTest(unittest.TestCase):
    def pack(self, pictures):
        folder = tempfile.mkdtemp()
        paths = []
        for name, im in pictures.items():
            paths.append(os.path.join(folder, name))
            im.save(paths[-1])
        out = os.path.join(folder, "sheet.plist")
        self.assertEqual(pack_sheet.main(["pack_sheet.py", out] + paths), 0)
        with open(out, "rb") as f:
            frames = plistlib.load(f)["frames"]
        return frames, Image.open(os.path.join(folder, "sheet.png")).convert("RGBA")

    def test_frames_keep_what_shows_plus_a_clear_border(self):
        # name, picture, expected (sourceColorRect, sourceSize) or None for an untrimmed frame
        cases = [
            ("margins.png", picture((40, 30), [(RED, (10, 5, 20, 25))]), ("{{9,4},{12,22}}", "{40,30}")),
            ("one_side.png", picture((16, 16), [(RED, (0, 0, 16, 8))]), ("{{0,0},{16,9}}", "{16,16}")),
            ("faint_edge.png", picture((20, 20), [(RED, (5, 5, 10, 10)), ((0, 0, 0, 1), (15, 15, 16, 16))]),
             ("{{4,4},{13,13}}", "{20,20}")),
            ("full.png", picture((12, 10), [(HALF, (0, 0, 12, 10))]), None),
            ("border_only.png", picture((12, 10), [(RED, (1, 1, 11, 9))]), None),
            ("clear.png", picture((8, 6), []), None),
        ]
        frames, sheet = self.pack({name: im for name, im, _ in cases})
        for name, im, trim in cases:
            with self.subTest(name):
                f = frames[name]
                packed = sheet.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))
                if trim is None:
                    self.assertNotIn("sourceColorRect", f)
                    self.assertNotIn("sourceSize", f)
                    self.assertEqual((f["w"], f["h"]), im.size)
                    self.assertEqual(list(packed.getdata()), list(im.getdata()))
                    continue
                self.assertEqual((f["sourceColorRect"], f["sourceSize"]), trim)
                ox, oy = (int(n) for n in trim[0].strip("{}").split("},{")[0].split(","))
                kept = im.crop((ox, oy, ox + f["w"], oy + f["h"]))
                self.assertEqual(list(packed.getdata()), list(kept.getdata()), "the kept part, unchanged")
                # Everything left out was clear.
                outside = im.copy()
                outside.paste((0, 0, 0, 0), (ox, oy, ox + f["w"], oy + f["h"]))
                self.assertIsNone(outside.getchannel("A").getbbox())


if __name__ == "__main__":
    unittest.main()
