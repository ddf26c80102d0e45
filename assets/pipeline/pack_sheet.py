#!/usr/bin/python3
"""Packs PNG pictures into one sprite sheet and writes its property list.

The property list is a plist dictionary: "texture" = the sheet's PNG file name (next to the
plist), "frames" = dictionary of frame name -> {x, y, w, h} in sheet pixels, top-left origin.
A picture with transparent margins is packed without them (keeping one transparent pixel
around what shows, so that linear filtering at its edge samples as it did): its frame adds
"sourceColorRect" = "{{x,y},{w,h}}", where the kept part lies in the picture, and
"sourceSize" = "{w,h}", the picture's size. Fewer pixels are then drawn for it.
A kept part whose outline leaves much of its box clear (a round monster, a saucer) is also cut
into up to six bands of rows, each as wide as what shows in it: its frame adds "bands" =
"{{x,y},{w,h}},..." (in the kept part, top-left origin, top to bottom), and a sprite draws one
quad per band instead of one for the whole box.
A kept part with large fully opaque areas lists up to three rectangles of them (they may
overlap): "opaque" = "{{x,y},{w,h}},..." (in the kept part, top-left origin), each a texel in
from any texel that is not fully opaque, so linear filtering inside reads opaque texels only. A sprite drawn at full
opacity hides what is under them, and the renderer need not fill that. The next one, adding fewer
texels, follows as "opaqueMore" (same text): it pays only where what lies under it is cut into few
pieces (sprites stacked on one another), and the renderer judges that.
A kept part whose convex outline costs at least MIN_OUTLINE_SHARE less than its bands (or its
box) by the same count also lists that outline: "outline" = "{x,y},{x,y},..." (3 to 8 corners in
the kept part's texel coordinates, top-left origin, multiples of 1/64, counter-clockwise as the
picture is seen), a convex polygon holding every point at which linear filtering reads a texel
that is not clear. A sprite draws it as a fan of quads instead of the bands or the box.
A frame name is the picture's file name (e.g. "home_button_start.png"), after the prefix that
--prefix gives (the gallery's frames are named "minigame2/mg2_target_break.png").

Packing: shelves, tallest pictures first, 2 pixels of clear space around each picture so
that linear filtering never bleeds a neighbour in. The sheet is at most 2048 pixels wide.

usage: pack_sheet.py [--prefix PREFIX] OUT.plist PICTURE.png...
"""
import os
import sys
from fractions import Fraction
from xml.sax.saxutils import escape

from PIL import Image, ImageFilter

PAD = 2
MAX_WIDTH = 2048
TRIM_BORDER = 1
MAX_BANDS = 6
# What one more quad costs, in pixels filled: on the software rasteriser a quad's vertices,
# triangle set-up and binning take about 1 us of the main thread (0.75-1.3 us measured in the
# game benchmarks), filling a pixel about 1.2 ns of the frame.
QUAD_COST = 800
MIN_SAVING = 0.08    # share of the kept part that bands must save to be worth writing
MAX_INSIDES = 3
# An opaque inside hides its pixels from what was drawn before, but cuts what it lies on into
# one or two more quads: one that adds fewer pixels costs more than it saves.
MIN_INSIDE = 2 * QUAD_COST
# A further inside the renderer may use where a cut has few holes: there one that widens a stack of
# insides above can hide more at no extra quad. More of them cost the renderer more to search
# than they save (the plane game's crowd).
MAX_MORE_INSIDES = 1
MIN_MORE_INSIDE = QUAD_COST // 2
MAX_OUTLINE_CORNERS = 8
# What an outline must save, as a share of what the frame costs drawn as before. Under the insides
# of sprites drawn after it the renderer cuts its fan clipped piece by piece, which costs more of
# the main thread than the bands' rectangles, so a frame that saves little (the battle's jellies,
# 6 %, the plane game's saucers, 9 %) keeps its bands; the plane game's blimps (13 %) and the
# gallery's targets (11 %) fill less by their outlines.
MIN_OUTLINE_SHARE = 0.10
OUTLINE_STEP = 64   # outline corners are multiples of 1 / OUTLINE_STEP texel: exact in text and in floats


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


def row_extents(im):
    """Per row of an RGBA picture: (first, one past the last) column that is not wholly
    transparent, or None for a clear row."""
    alpha = im.getchannel("A")
    extents = []
    for y in range(im.height):
        box = alpha.crop((0, y, im.width, y + 1)).getbbox()
        extents.append((box[0], box[2]) if box else None)
    return extents


def band_areas(extents, width):
    """area[y0][y1]: pixels of the band of rows y0 .. y1 - 1, as wide as what shows in its rows
    and in the row above and below it (linear filtering at a band's top and bottom edge reads
    those), plus TRIM_BORDER on each side; with its (left, right), None when nothing shows."""
    height = len(extents)
    area = [[None] * (height + 1) for _ in range(height)]
    for y0 in range(height):
        left, right = width, 0
        first = extents[y0 - 1] if y0 > 0 else None
        if first:
            left, right = first
        for y1 in range(y0 + 1, height + 1):
            for row in (y1 - 1, y1):
                if row < height and extents[row]:
                    left, right = min(left, extents[row][0]), max(right, extents[row][1])
            if right <= left:
                area[y0][y1] = (0, None)
                continue
            box = (max(left - TRIM_BORDER, 0), min(right + TRIM_BORDER, width))
            area[y0][y1] = ((box[1] - box[0]) * (y1 - y0), box)
    return area


def bands(im):
    """The kept part cut into at most MAX_BANDS bands of rows that hold all it shows: a list of
    (x, y, w, h), top to bottom, or None when the box as a whole is about as small."""
    if im.width * im.height == 0:
        return None
    area = band_areas(row_extents(im), im.width)
    height = len(area)
    # best[k][y]: the least cost of covering rows 0 .. y - 1 with k bands, and the last cut.
    best = [[(float("inf"), 0)] * (height + 1) for _ in range(MAX_BANDS + 1)]
    best[0][0] = (0, 0)
    for k in range(1, MAX_BANDS + 1):
        for y1 in range(1, height + 1):
            for y0 in range(y1):
                if best[k - 1][y0][0] == float("inf"):
                    continue
                cost = best[k - 1][y0][0] + area[y0][y1][0] + QUAD_COST
                if cost < best[k][y1][0]:
                    best[k][y1] = (cost, y0)
    whole = im.width * im.height
    choice, choice_cost = None, whole + QUAD_COST
    for k in range(2, MAX_BANDS + 1):
        kept = cut_at(best, area, k, height)
        # A sprite drawn unturned (as the games draw sheet frames) draws one quad per band; turned,
        # one per piece (engine/resources/BandPieces), which only the rare turned sprite pays.
        cost = sum(w * h for _, _, w, h in kept) + QUAD_COST * len(kept)
        if cost < choice_cost:
            choice, choice_cost = kept, cost
    if choice is None or choice_cost > whole * (1 - MIN_SAVING):
        return None
    return choice


def maximal_rectangles(mask, width, height):
    """Rectangles (x, y, w, h) of true cells in a row-major mask that cannot grow up, left or
    right: row by row, the heights of the true runs ending there form a histogram, and each bar
    a stack pops closes the widest rectangle of its height."""
    heights = [0] * width
    for y in range(height):
        row = mask[y * width:(y + 1) * width]
        for x in range(width):
            heights[x] = heights[x] + 1 if row[x] else 0
        stack = []   # columns with rising heights
        for x in range(width + 1):
            h = heights[x] if x < width else 0
            while stack and heights[stack[-1]] >= h:
                top = stack.pop()
                left = stack[-1] + 1 if stack else 0
                if heights[top] and (not stack or heights[stack[-1]] < heights[top]):
                    yield (left, y - heights[top] + 1, x - left, heights[top])
            if x < width:
                stack.append(x)


def opaque_insides(im):
    """Rectangles (x, y, w, h) of an RGBA picture whose every pixel is at least a pixel away from
    one that is not fully opaque (the picture's edge counts as clear), each in turn the one that
    adds the most pixels to those before it: (up to MAX_INSIDES that add at least MIN_INSIDE each,
    up to MAX_MORE_INSIDES after them that add at least MIN_MORE_INSIDE), None for none. They
    may overlap: a round picture is covered better by a cross of rectangles than by tiles."""
    width, height = im.width, im.height
    # Opaque texels, eroded by one: the smallest of each 3 x 3 block, the picture framed in clear.
    solid = im.getchannel("A").point(lambda a: 255 if a == 255 else 0)
    framed = Image.new("L", (width + 2, height + 2), 0)
    framed.paste(solid, (1, 1))
    eroded = framed.filter(ImageFilter.MinFilter(3)).crop((1, 1, width + 1, height + 1))
    deep = [a == 255 for a in eroded.tobytes()]
    if sum(deep) < MIN_INSIDE:
        return None, None
    candidates = set(maximal_rectangles(deep, width, height))
    covered = [[0] * (width + 1) for _ in range(height + 1)]   # prefix sums of cells taken

    def taken(x, y, w, h):
        return covered[y + h][x + w] - covered[y][x + w] - covered[y + h][x] + covered[y][x]

    insides, more = [], []
    while len(more) < MAX_MORE_INSIDES:
        gain, best = max(((w * h - taken(x, y, w, h), (x, y, w, h)) for x, y, w, h in candidates),
                         default=(0, None))
        # Gains only fall from one to the next: after the first that adds less than MIN_INSIDE
        # the rest are further ones, and a picture without an inside has none.
        if gain < (MIN_INSIDE if not insides else MIN_MORE_INSIDE):
            break
        if gain >= MIN_INSIDE and len(insides) < MAX_INSIDES:
            insides.append(best)
        else:
            more.append(best)
        cells = [[0] * width for _ in range(height)]
        for x, y, w, h in insides + more:
            for row in range(y, y + h):
                cells[row][x:x + w] = [1] * w
        for row in range(height):
            running = 0
            for col in range(width):
                running += cells[row][col]
                covered[row + 1][col + 1] = covered[row][col + 1] + running
    return insides or None, more or None


def filter_footprint_corners(im):
    """Corners, in half texels (top-left origin), of where linear filtering reads a texel that is
    not clear, row by row: a sample at (px, py) reads the texels whose centres lie less than a
    texel away along each axis, so texel (x, y) is read from the open square (x - 1/2, y - 1/2) ..
    (x + 3/2, y + 3/2), at any scale. Clipped to the kept part: nothing is drawn beyond it."""
    width, height = im.width, im.height
    corners = []
    for y, extent in enumerate(row_extents(im)):
        if not extent:
            continue
        left, right = max(2 * extent[0] - 1, 0), min(2 * extent[1] + 1, 2 * width)
        top, bottom = max(2 * y - 1, 0), min(2 * y + 3, 2 * height)
        corners += [(left, top), (right, top), (left, bottom), (right, bottom)]
    return corners


def convex_hull(points):
    """The convex hull of integer points, counter-clockwise in the points' own axes (positive
    area), without collinear corners (the monotone chain)."""
    points = sorted(set(points))
    if len(points) < 3:
        return points

    def chain(ordered):
        kept = []
        for p in ordered:
            while len(kept) >= 2 and cross(kept[-2], kept[-1], p) <= 0:
                kept.pop()
            kept.append(p)
        return kept[:-1]
    return chain(points) + chain(reversed(points))


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def polygon_area(corners):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(corners, corners[1:] + corners[:1]))) / 2


def line_meeting(a, b, c, d):
    """Where the line through a, b meets the line through c, d, or None for parallel lines."""
    r = (b[0] - a[0], b[1] - a[1])
    s = (d[0] - c[0], d[1] - c[1])
    denominator = r[0] * s[1] - r[1] * s[0]
    if denominator == 0:
        return None
    t = ((c[0] - a[0]) * s[1] - (c[1] - a[1]) * s[0]) / denominator
    return (a[0] + t * r[0], a[1] + t * r[1])


def without_edge(corners, i, width, height):
    """The polygon with edge corners[i] .. corners[i + 1] replaced by the corner where the edges
    before and after it meet when extended, and the area that adds; None when they meet behind
    it (turning by half a circle or more) or outside width x height."""
    n = len(corners)
    before, a, b, after = corners[i - 1], corners[i], corners[(i + 1) % n], corners[(i + 2) % n]
    meeting = line_meeting(before, a, after, b)
    if meeting is None or cross(a, b, meeting) >= 0 or not (0 <= meeting[0] <= width and 0 <= meeting[1] <= height):
        return None
    shrunk = [c for k, c in enumerate(corners) if k not in (i, (i + 1) % n)]
    shrunk.insert(i if i + 1 < n else i - 1, meeting)
    return shrunk, polygon_area([a, meeting, b])


def fewer_corners(corners, width, height):
    """The polygon with one corner fewer that adds the least area, or None."""
    options = [without_edge(corners, i, width, height) for i in range(len(corners))]
    options = [o for o in options if o]
    return min(options, key=lambda o: o[1])[0] if options else None


def snapped_outward(corners, width, height):
    """The convex polygon's corners moved to multiples of 1 / OUTLINE_STEP so that it still holds
    what it held: each edge pushed out a step before the corners are rounded. None when that
    leaves the kept part or the polygon convex no longer."""
    n = len(corners)
    step = 1 / OUTLINE_STEP   # far above the floats' rounding, which it thus covers too
    pushed = []
    for i in range(n):
        a, b = corners[i], corners[(i + 1) % n]
        length = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
        # Outward of a counter-clockwise (positive area) polygon is to the right of each edge.
        nx, ny = (b[1] - a[1]) / length, (a[0] - b[0]) / length
        pushed.append(((a[0] + nx * step, a[1] + ny * step), (b[0] + nx * step, b[1] + ny * step)))
    snapped = []
    for i in range(n):
        meeting = line_meeting(*pushed[i - 1], *pushed[i])
        x = min(max(round(meeting[0] * OUTLINE_STEP), 0), width * OUTLINE_STEP)
        y = min(max(round(meeting[1] * OUTLINE_STEP), 0), height * OUTLINE_STEP)
        snapped.append((Fraction(x, OUTLINE_STEP), Fraction(y, OUTLINE_STEP)))
    if any(cross(snapped[i - 1], snapped[i], snapped[(i + 1) % n]) <= 0 for i in range(n)):
        return None
    return snapped


def holds(corners, points):
    """Whether the counter-clockwise convex polygon holds every point (its edges included)."""
    n = len(corners)
    return all(cross(corners[i], corners[(i + 1) % n], p) >= 0 for i in range(n) for p in points)


def outline(im, rival_cost):
    """The convex polygon of at most MAX_OUTLINE_CORNERS corners that holds every point where linear
    filtering reads a texel that is not clear, as (x, y) pairs in texels (top-left origin,
    counter-clockwise as seen, i.e. negative area in these axes), of the corner counts the one
    that costs least drawn as a fan (its area plus QUAD_COST for each of its ceil((n - 2) / 2)
    quads); None when that does not save MIN_OUTLINE_SHARE of `rival_cost` (the bands' or the box's)."""
    footprint = filter_footprint_corners(im)
    hull = convex_hull(footprint)
    if len(hull) < 3:
        return None
    # Half texels to texels. The hull's corners are the footprint's own: a polygon that holds them
    # holds the footprint. Corners are cut in floats, and what is kept is checked exactly.
    points = [(Fraction(x, 2), Fraction(y, 2)) for x, y in hull]
    polygon = [(x / 2, y / 2) for x, y in hull]
    best, best_cost = None, rival_cost * (1 - MIN_OUTLINE_SHARE)
    while polygon and len(polygon) >= 3:
        if len(polygon) <= MAX_OUTLINE_CORNERS:
            snapped = snapped_outward(polygon, im.width, im.height)
            if snapped and holds(snapped, points):
                cost = polygon_area(snapped) + QUAD_COST * ((len(snapped) - 1) // 2)
                if cost < best_cost:
                    best, best_cost = snapped, cost
        polygon = fewer_corners(polygon, im.width, im.height) if len(polygon) > 3 else None
    return [(float(x), float(y)) for x, y in reversed(best)] if best else None


def cut_cost(cut, im):
    """What a sprite pays for a frame drawn in these bands (None: the box), at QUAD_COST a quad."""
    rects = cut or [(0, 0, im.width, im.height)]
    return sum(w * h for _, _, w, h in rects) + QUAD_COST * len(rects)


def cut_at(best, area, k, height):
    """The k bands the table `best` found for rows 0 .. height - 1, without the clear ones."""
    cuts, y1 = [], height
    for level in range(k, 0, -1):
        y0 = best[level][y1][1]
        cuts.append((y0, y1))
        y1 = y0
    kept = []
    for y0, y1 in reversed(cuts):
        box = area[y0][y1][1]
        if box:
            kept.append((box[0], y0, box[1] - box[0], y1 - y0))
    return kept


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


def number_text(value):
    """A multiple of 1 / OUTLINE_STEP as short exact text: 12, 12.5, 12.015625."""
    return f"{value:.6f}".rstrip("0").rstrip(".")


def plist_text(texture, frames):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "  <key>texture</key>", f"  <string>{escape(texture)}</string>",
             "  <key>frames</key>", "  <dict>"]
    for name in sorted(frames):
        (x, y, w, h), trim, cut, (insides, more), hull = frames[name]
        keys = (f"<key>x</key><integer>{x}</integer><key>y</key><integer>{y}</integer>"
                f"<key>w</key><integer>{w}</integer><key>h</key><integer>{h}</integer>")
        if trim:
            (tx, ty), (sw, sh) = trim
            keys += (f"<key>sourceColorRect</key><string>{{{{{tx},{ty}}},{{{w},{h}}}}}</string>"
                     f"<key>sourceSize</key><string>{{{sw},{sh}}}</string>")
        if cut:
            text = ",".join(f"{{{{{bx},{by}}},{{{bw},{bh}}}}}" for bx, by, bw, bh in cut)
            keys += f"<key>bands</key><string>{text}</string>"
        for key, rects in (("opaque", insides), ("opaqueMore", more)):
            if rects:
                text = ",".join(f"{{{{{ix},{iy}}},{{{iw},{ih}}}}}" for ix, iy, iw, ih in rects)
                keys += f"<key>{key}</key><string>{text}</string>"
        if hull:
            text = ",".join(f"{{{number_text(cx)},{number_text(cy)}}}" for cx, cy in hull)
            keys += f"<key>outline</key><string>{text}</string>"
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
        cut = bands(im)
        frames[name] = ((x, y, im.width, im.height), trims.get(name), cut, opaque_insides(im),
                        outline(im, cut_cost(cut, im)))
    base = os.path.splitext(out_plist)[0]
    texture = os.path.basename(base) + ".png"
    sheet.save(base + ".png", optimize=True)
    with open(out_plist, "w", encoding="utf-8") as f:
        f.write(plist_text(texture, frames))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
