#!/usr/bin/python3
"""The sheet packer keeps only what shows of a picture, says where it lay, cuts a mostly
clear kept part into bands that still hold all it shows, names the large rectangles of it
that hide what lies under them, and outlines it with a convex polygon where that pays."""
import os
import plistlib
import sys
import tempfile
import unittest

from fractions import Fraction

from PIL import Image, ImageDraw, ImageFilter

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


def diamond(size):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    half = size // 2
    ImageDraw.Draw(im).polygon([(half, 0), (size - 1, half), (half, size - 1), (0, half)], fill=RED)
    return im


def parse_bands(text):
    return [tuple(int(n) for n in part.replace("{", "").replace("}", "").split(","))
            for part in text.split("},{{")] if text else []


class PackSheetBandTest(unittest.TestCase):
    def test_mostly_clear_pictures_are_cut_into_bands_that_hold_what_shows(self):
        # name, picture, whether it is cut into bands
        cases = [
            ("diamond.png", diamond(240), True),
            ("el.png", picture((120, 120), [(RED, (0, 0, 120, 24)), (RED, (0, 24, 24, 120))]), True),
            # A narrow top on a wide body pays in two bands, though turned they are four pieces.
            ("dome.png", picture((120, 120), [(RED, (48, 0, 72, 40)), (RED, (0, 40, 120, 120))]), True),
            ("two_blobs.png", picture((150, 150), [(RED, (0, 0, 36, 36)), (HALF, (114, 114, 150, 150))]), True),
            ("faint_corner.png", picture((120, 120), [(RED, (0, 0, 24, 120)), ((0, 0, 0, 1), (119, 119, 120, 120))]),
             True),
            ("box.png", picture((90, 60), [(HALF, (0, 0, 90, 60))]), False),
            ("small_notches.png", picture((120, 120), [(RED, (2, 0, 118, 120)), (RED, (0, 2, 120, 118))]), False),
            ("small_diamond.png", diamond(24), False),   # what it would save is not worth more quads
            ("clear.png", picture((8, 6), []), False),
        ]
        frames, sheet = PackSheetTrimTest.pack(self, {name: im for name, im, _ in cases})
        for name, im, cut in cases:
            with self.subTest(name):
                f = frames[name]
                if not cut:
                    self.assertNotIn("bands", f)
                    continue
                bands = parse_bands(f["bands"])
                self.assertTrue(1 <= len(bands) <= pack_sheet.MAX_BANDS, bands)
                below = 0
                for x, y, w, h in bands:
                    self.assertTrue(x >= 0 and y >= below and w > 0 and h > 0, bands)
                    self.assertTrue(x + w <= f["w"] and y + h <= f["h"], bands)
                    below = y + h
                self.assertLess(sum(w * h for _, _, w, h in bands), 0.92 * f["w"] * f["h"], "worth its quads")
                # Linear filtering reads a texel's neighbours: every pixel next to one that
                # shows must be inside a band, or an edge would lose its soft rim.
                packed = sheet.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"])).getchannel("A")
                outside = Image.new("L", packed.size, 0)
                for px in range(packed.width):
                    for py in range(packed.height):
                        near = [packed.getpixel((nx, ny)) for nx in range(px - 1, px + 2) for ny in range(py - 1, py + 2)
                                if 0 <= nx < packed.width and 0 <= ny < packed.height]
                        inside = any(x <= px < x + w and y <= py < y + h for x, y, w, h in bands)
                        if max(near) > 0 and not inside:
                            outside.putpixel((px, py), 255)
                self.assertIsNone(outside.getbbox(), f"pixels next to what shows fall outside the bands {bands}")


def disc(size, colour=RED):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(im).ellipse((0, 0, size - 1, size - 1), fill=colour)
    return im


class PackSheetOpaqueInsideTest(unittest.TestCase):
    def test_opaque_insides_are_a_texel_in_from_anything_not_fully_opaque(self):
        holed = picture((100, 80), [(RED, (0, 0, 100, 80)), ((0, 0, 0, 0), (48, 38, 52, 42))])
        # name, picture, how many insides it lists, how many further ones
        cases = [
            ("block.png", picture((90, 60), [(RED, (10, 10, 80, 50))]), 1, 0),
            ("disc.png", disc(160), 3, 1),   # a cross over the largest rectangle, then a corner
            ("small_disc.png", disc(90), 1, 1),   # an arm of its cross adds too little on its own
            ("holed.png", holed, 2, 0),   # a clear speck in the middle: a rectangle either side
            ("half_clear.png", picture((90, 60), [(HALF, (0, 0, 90, 60))]), 0, 0),
            ("thin.png", picture((200, 20), [(RED, (0, 5, 200, 15))]), 0, 0),   # a texel in, nothing is left
            ("small.png", picture((40, 40), [(RED, (0, 0, 40, 40))]), 0, 0),    # 38 x 38 hides too little
            ("clear.png", picture((8, 6), []), 0, 0),
        ]
        frames, sheet = PackSheetTrimTest.pack(self, {name: im for name, im, _, _ in cases})
        for name, im, count, further_count in cases:
            with self.subTest(name):
                f = frames[name]
                insides = parse_bands(f.get("opaque", ""))
                further = parse_bands(f.get("opaqueMore", ""))
                self.assertEqual(count, len(insides), insides)
                self.assertEqual(further_count, len(further), further)
                alpha = sheet.crop((f["x"] - 1, f["y"] - 1, f["x"] + f["w"] + 1, f["y"] + f["h"] + 1)).getchannel("A")
                covered = set()
                gains = []
                for x, y, w, h in insides + further:
                    # The rectangle and a texel round it (in the frame, shifted by the crop's texel).
                    ring = alpha.crop((x, y, x + w + 2, y + h + 2))
                    self.assertEqual(ring.getextrema(), (255, 255), f"{(x, y, w, h)} is a texel in from clear")
                    cells = {(cx, cy) for cx in range(x, x + w) for cy in range(y, y + h)}
                    gains.append(len(cells - covered))
                    covered |= cells
                self.assertTrue(all(gain >= pack_sheet.MIN_INSIDE for gain in gains[:count]), gains)
                self.assertTrue(all(gain >= pack_sheet.MIN_MORE_INSIDE for gain in gains[count:]), gains)
                self.assertEqual(sorted(gains, reverse=True), gains, "each adds no more than the one before")
                if count < pack_sheet.MAX_INSIDES:
                    self.assertTrue(all(gain < pack_sheet.MIN_INSIDE for gain in gains[count:]), gains)
                if name == "disc.png":
                    self.assertGreater(len(covered), 0.75 * 3.14159 * 79 * 79, "most of the disc a texel in")
                if name == "block.png":
                    self.assertEqual([(2, 2, 68, 38)], insides, "the block less a texel, in its kept part")


def parse_outline(text):
    return [tuple(Fraction(n) for n in part.split(",")) for part in text.strip("{}").split("},{")]


def soft_disc(size):
    """A disc whose rim fades over a few texels, down to alpha 1 far out: the faint texels count."""
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(im).ellipse((20, 20, size - 21, size - 21), fill=RED)
    return im.filter(ImageFilter.GaussianBlur(4))


def strictly_outside(corners, point):
    n = len(corners)
    # Counter-clockwise as seen with y down: inside lies to the right of each edge in these axes.
    return any((b[0] - a[0]) * (point[1] - a[1]) - (b[1] - a[1]) * (point[0] - a[0]) > 0
               for a, b in zip(corners, corners[1:] + corners[:1]))


class PackSheetOutlineTest(unittest.TestCase):
    def test_an_outline_holds_every_sample_that_reads_a_texel_not_clear_and_pays_for_its_quads(self):
        el = picture((120, 120), [(RED, (0, 0, 120, 24)), (RED, (0, 24, 24, 120))])
        # name, picture, whether it gets an outline
        cases = [
            ("disc.png", disc(240), True),
            ("diamond.png", diamond(240), True),
            ("soft_disc.png", soft_disc(200), True),
            ("el.png", el, False),   # its two bands fit it exactly; its hull leaves a triangle clear
            ("opaque.png", picture((200, 150), [(RED, (0, 0, 200, 150))]), False),   # the box is its outline
            ("small_disc.png", disc(60), False),   # its clear corners are worth less than the quads
            ("clear.png", picture((8, 6), []), False),
        ]
        frames, sheet = PackSheetTrimTest.pack(self, {name: im for name, im, _ in cases})
        for name, im, outlined in cases:
            with self.subTest(name):
                f = frames[name]
                if not outlined:
                    self.assertNotIn("outline", f)
                    continue
                corners = parse_outline(f["outline"])
                n = len(corners)
                self.assertTrue(3 <= n <= pack_sheet.MAX_OUTLINE_CORNERS, corners)
                for i in range(n):
                    a, b, c = corners[i], corners[(i + 1) % n], corners[(i + 2) % n]
                    self.assertLess((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0,
                                    f"strictly convex, counter-clockwise as seen: {corners}")
                    self.assertTrue(0 <= a[0] <= f["w"] and 0 <= a[1] <= f["h"], f"inside the frame: {a}")
                    self.assertEqual(a[0] * 64 % 1, 0, "corners are multiples of 1/64")
                # The filter rule: a sample reads texel (x, y) when it lies in the open square
                # (x - 1/2, y - 1/2) .. (x + 3/2, y + 3/2), so each texel that shows must have that
                # square, where it lies on the frame, inside the outline. Sampled at quarter texels
                # for the first and last texel that shows in each row: the texels between them have
                # their squares inside those two's hull.
                alpha = sheet.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"])).getchannel("A")
                outside = []
                for y in range(alpha.height):
                    row = [x for x in range(alpha.width) if alpha.getpixel((x, y)) > 0]
                    for x in row[:1] + row[-1:]:
                        for dx in range(-1, 6):
                            for dy in range(-1, 6):
                                sample = (x + Fraction(dx, 4), y + Fraction(dy, 4))
                                on_frame = 0 <= sample[0] <= f["w"] and 0 <= sample[1] <= f["h"]
                                if on_frame and strictly_outside(corners, sample):
                                    outside.append((x, y, sample))
                self.assertEqual([], outside[:5], f"texels read by samples outside {corners}")
                area = abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(corners, corners[1:] + corners[:1]))) / 2
                bands = parse_bands(f.get("bands", "")) or [(0, 0, f["w"], f["h"])]
                rival = sum(w * h for _, _, w, h in bands) + pack_sheet.QUAD_COST * len(bands)
                self.assertLess(area + pack_sheet.QUAD_COST * ((n - 1) // 2), rival * (1 - pack_sheet.MIN_OUTLINE_SHARE),
                                "cheaper than the bands or the box at the packer's count, by enough")
                if name == "diamond.png":   # its tips cut flat where they meet the frame's edge
                    self.assertLess(area, 0.52 * f["w"] * f["h"], corners)


if __name__ == "__main__":
    unittest.main()
