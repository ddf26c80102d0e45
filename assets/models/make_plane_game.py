#!/usr/bin/python3
"""Writes the art of the plane game (mini-game 3): the player's plane (the fighter built in
the assembly, drawn whole and small), four backgrounds, three enemy kinds,
three explosions and the bullet frames. Its outputs are committed like make_models.py's.

usage: make_plane_game.py [ASSETS_DIR]   (default: the folder above this script)

The frame names here are the ones "minigame3.xml" builds from its patterns; the asset check
(assets/required/minigame3.txt) proves every name the patterns give is in a sheet.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import plane  # noqa: E402  (the built fighter)
from shapes import rrect, circle, ellipse, path  # noqa: E402

# Backgrounds: tall pictures for a game that flies upward. The game scales a picture by its
# own width / 768 on a landscape screen and by its own height / 1024 on a portrait one, so
# 1040 x 1200 covers 1366 x 768 (scale 1.35) and 1024 x 1366 (scale 1.17) alike.
BG_W, BG_H = 1040, 1200
PLAYER_SCALE = 0.34      # of the 1024 x 768 model drawing
EXPLOSIONS = [           # (frame name pattern as in minigame3.xml, first, last, colours, size)
    ("pop_%d.png", 1, 5, ("#FFD23F", "#FFFFFF"), 150),
    ("burst_%d.png", 1, 6, ("#FF9F1C", "#FFD23F"), 210),
    ("blast_%02d.png", 1, 8, ("#FF5A5F", "#FFD23F"), 280),
]
BULLET_FRAMES = ("bullet_%02d.png", 1, 4)


def svg(w, h, body, view=None, extra=""):
    box = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{box}">'
            f"{extra}\n{body}\n</svg>\n")


def write(path_, text):
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8") as f:
        f.write(text)


# --- the player's plane --------------------------------------------------------------------
def player_plane():
    # The model spans x 204..820, y 76..716 of the design; drawn at a third of its size, with
    # the rims made thicker so they stay as bold as everywhere else once scaled down.
    x, y, w, h = 196, 68, 632, 656
    parts = "".join(draw() for _, _, draw in plane.PARTS)
    style = ("<style>.outline{stroke-width:15} .thin{stroke-width:10}</style>")
    return svg(round(w * PLAYER_SCALE), round(h * PLAYER_SCALE), parts, f"{x} {y} {w} {h}", style)


# --- backgrounds ---------------------------------------------------------------------------
def gradient(stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">{s}</linearGradient></defs>'


def cloud(x, y, k, colour, opacity):
    return (f'<g transform="translate({x} {y}) scale({k})" fill="{colour}" fill-opacity="{opacity}">'
            '<ellipse cx="0" cy="0" rx="90" ry="50"/><ellipse cx="-72" cy="18" rx="60" ry="38"/>'
            '<ellipse cx="76" cy="20" rx="68" ry="36"/><ellipse cx="8" cy="32" rx="120" ry="28"/></g>')


def bg_sky():
    body = gradient([(0, "#6CCBF5"), (0.6, "#A8E4FA"), (1, "#DDF5FF")])
    body += f'<rect width="{BG_W}" height="{BG_H}" fill="url(#g)"/>'
    for x, y, k in [(180, 160, 1.1), (820, 330, 0.9), (420, 560, 1.3), (150, 840, 0.8), (860, 980, 1.2), (520, 1120, 0.7)]:
        body += cloud(x, y, k, "#FFFFFF", 0.85)
    return svg(BG_W, BG_H, body)


def bg_sunset():
    body = gradient([(0, "#8E6CD9"), (0.45, "#FF8FB1"), (0.8, "#FFB86B"), (1, "#FFE2A8")])
    body += f'<rect width="{BG_W}" height="{BG_H}" fill="url(#g)"/>'
    body += '<circle cx="700" cy="930" r="170" fill="#FFE58A" fill-opacity="0.9"/>'
    body += '<circle cx="700" cy="930" r="230" fill="#FFE58A" fill-opacity="0.25"/>'
    for x, y, k in [(220, 220, 1.0), (840, 420, 0.8), (300, 650, 1.2), (160, 1050, 0.9), (900, 1120, 0.7)]:
        body += cloud(x, y, k, "#FFD6E0", 0.75)
    return svg(BG_W, BG_H, body)


def bg_space():
    body = gradient([(0, "#1E1A4A"), (0.6, "#2F2A6B"), (1, "#4A3C8C")])
    body += f'<rect width="{BG_W}" height="{BG_H}" fill="url(#g)"/>'
    seed = 7
    for _ in range(90):
        seed = (seed * 1103515245 + 12345) % 2147483648
        x = seed % BG_W
        seed = (seed * 1103515245 + 12345) % 2147483648
        y = seed % BG_H
        r = 2 + (seed >> 8) % 4
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFF3D6" fill-opacity="0.8"/>'
    body += '<circle cx="820" cy="260" r="120" fill="#FF9F1C" fill-opacity="0.75"/>'
    body += '<ellipse cx="820" cy="260" rx="200" ry="34" fill="none" stroke="#FFD23F" stroke-opacity="0.6" stroke-width="14"/>'
    body += '<circle cx="190" cy="820" r="80" fill="#2EC4B6" fill-opacity="0.7"/>'
    body += '<circle cx="165" cy="795" r="22" fill="#FFFFFF" fill-opacity="0.25"/>'
    body += '<circle cx="640" cy="1060" r="46" fill="#FF70A6" fill-opacity="0.6"/>'
    return svg(BG_W, BG_H, body)


def bg_sea():
    body = gradient([(0, "#3FA9E0"), (1, "#2E86C1")])
    body += f'<rect width="{BG_W}" height="{BG_H}" fill="url(#g)"/>'
    for k in range(14):
        y = 60 + k * 85
        x0 = (k * 137) % 300 - 100
        d = " ".join(f"Q{x0 + i * 160 + 40},{y - 18} {x0 + i * 160 + 80},{y} T{x0 + i * 160 + 160},{y}" for i in range(8))
        body += f'<path d="M{x0},{y} {d}" fill="none" stroke="#FFFFFF" stroke-opacity="0.22" stroke-width="8" stroke-linecap="round"/>'
    for x, y, r in [(230, 300, 95), (820, 720, 130), (300, 1040, 70)]:
        body += f'<circle cx="{x}" cy="{y}" r="{r + 26}" fill="#FFF3D6" fill-opacity="0.9"/>'
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#6FD894"/>'
        body += f'<circle cx="{x - r * 0.3}" cy="{y - r * 0.25}" r="{r * 0.35}" fill="#4DBE7C"/>'
    return svg(BG_W, BG_H, body)


# --- enemies: three toy flyers of clearly different sizes, heading down at the player ------
def eyes(cx, cy, gap, r):
    return "".join(circle(cx + dx, cy, r, "f-white outline") + circle(cx + dx, cy + r * 0.3, r * 0.45, "f-outline")
                   for dx in (-gap, gap))


def smile(cx, cy, w):
    return path(f"M{cx - w},{cy} Q{cx},{cy + w * 0.8} {cx + w},{cy}", "outline f-none")


def enemy_small():
    # A little ladybug copter, 100 x 100.
    body = (ellipse(50, 14, 40, 7, "f-dsteel thin") + rrect(46, 14, 8, 14, 3, "f-steel thin")
            + circle(50, 58, 36, "f-red outline") + path("M50,24 V92", "thin f-none")
            + circle(34, 50, 7, "f-outline") + circle(66, 50, 7, "f-outline") + circle(38, 74, 6, "f-outline")
            + circle(62, 74, 6, "f-outline") + ellipse(40, 42, 12, 7, "hl")
            + eyes(50, 78, 11, 8))
    return svg(100, 100, body)


def enemy_medium():
    # A wind-up toy blimp with a key on its back and two little propellers, 170 x 140.
    body = (rrect(78, 6, 14, 26, 5, "f-steel thin") + ellipse(85, 10, 26, 9, "f-yellow thin")
            + ellipse(85, 76, 72, 52, "f-purple outline") + ellipse(60, 56, 28, 12, "hl")
            + path("M30,76 H140", "thin f-none")
            + rrect(8, 62, 18, 28, 8, "f-orange thin") + rrect(144, 62, 18, 28, 8, "f-orange thin")
            + eyes(85, 96, 20, 12) + smile(85, 112, 14))
    return svg(170, 140, body)


def enemy_large():
    # A big friendly toy saucer with a dome and blinking lights, 250 x 190.
    lights = "".join(circle(45 + i * 40, 118, 11, "f-yellow thin") for i in range(5))
    body = (ellipse(125, 70, 62, 56, "f-sky outline") + ellipse(104, 48, 20, 14, "hl")
            + ellipse(125, 112, 118, 44, "f-green outline") + path("M14,112 Q125,150 236,112", "thin f-none")
            + lights + ellipse(125, 158, 50, 20, "f-dsteel outline")
            + eyes(125, 74, 22, 14) + smile(125, 94, 14))
    return svg(250, 190, body)


# --- explosions: a toy "pop" of puffs and a star that grow and fade ------------------------
def explosion_frame(k, n, colours, size):
    t = (k + 1) / n
    c = size / 2
    grow = 0.35 + 0.65 * math.sin(t * math.pi / 2)
    fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
    body = f'<g opacity="{fade:.3f}">'
    for i in range(8):
        a = i * math.pi / 4 + t * 0.6
        r = c * 0.62 * grow
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{c * 0.22 * grow:.1f}" class="thin" fill="{colours[0]}"/>'
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = (c * 0.55 if i % 2 == 0 else c * 0.28) * grow
        star.append(f"{c + r * math.cos(a):.1f},{c + r * math.sin(a):.1f}")
    body += f'<path d="M{" L".join(star)} Z" class="outline" fill="{colours[1]}"/>'
    body += f'<circle cx="{c:.1f}" cy="{c:.1f}" r="{c * 0.14 * grow:.1f}" fill="#FFFFFF"/>'
    body += "</g>"
    return svg(size, size, body)


# --- bullets: a glowing toy bolt whose glow pulses -----------------------------------------
def bullet_frame(k):
    glow = ["#FFD23F", "#FFE58A", "#FFFFFF", "#FFE58A"][k]
    body = (rrect(14, 8, 32, 84, 16, "f-orange outline") + rrect(20, 16, 20, 66, 10, "thin", f'fill="{glow}"')
            + path("M30,22 V74", "f-none", 'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"'))
    return svg(60, 100, body)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
    pictures = os.path.join(assets, "pictures", "minigame3")
    write(os.path.join(pictures, "plane_player.svg"), player_plane())
    for i, draw in enumerate([bg_sky, bg_sunset, bg_space, bg_sea]):
        write(os.path.join(pictures, f"img_bg_{i}.jpg.svg"), draw())

    sheets = os.path.join(assets, "sheets", "minigame3")
    for folder in ("plane_enemies", "plane_effects", "plane_bullets"):
        d = os.path.join(sheets, folder)
        if os.path.isdir(d):
            for old in os.listdir(d):
                os.remove(os.path.join(d, old))
    for name, draw in [("enemy_ladybug", enemy_small), ("enemy_blimp", enemy_medium), ("enemy_saucer", enemy_large)]:
        write(os.path.join(sheets, "plane_enemies", name + ".svg"), draw())
    for pattern, first, last, colours, size in EXPLOSIONS:
        n = last - first + 1
        for k in range(n):
            frame = pattern % (first + k)
            write(os.path.join(sheets, "plane_effects", frame[:-4] + ".svg"), explosion_frame(k, n, colours, size))
    pattern, first, last = BULLET_FRAMES
    for k in range(last - first + 1):
        frame = pattern % (first + k)
        write(os.path.join(sheets, "plane_bullets", frame[:-4] + ".svg"), bullet_frame(k))
    return 0


if __name__ == "__main__":
    sys.exit(main())
