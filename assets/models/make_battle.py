#!/usr/bin/python3
"""Writes the battle's pictures: the dinosaur machine's three weapons (its back cannon, its
head and its claw arm, each standing on a bolted turret plate, pointing up the screen), their
bullets, three friendly toy monsters and the meadow that scrolls under them. Outputs are
committed, like make_models.py's.

usage: make_battle.py [ASSETS_DIR]

Also writes the battle file data/minigame1/minigame1.xml (weapons, monsters, tuning) and its
asset table required/battle.txt, so a frame the file names is always one the sheets hold.

Sheets (folder -> frames "<name>.png"):
  sheets/minigame1/minigame1       weapons and bullets  (mg1_<weapon>_<anim>_<n>.png, mg1_bullet_...)
  sheets/minigame1/minigame1_role  the monsters          (mg1_<monster>_<anim>_<n>.png)
Every frame of one weapon or monster has the same canvas, so a flip-book never jumps.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shapes import rrect, circle, ellipse, path, bolt, group  # noqa: E402

WEAPON_W, WEAPON_H = 170, 230
BULLET = 72
MONSTER = 150
BG = 1400


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


# --- weapons -------------------------------------------------------------------------------

def turret_plate():
    """The bolted plate every weapon stands on (bottom of the canvas)."""
    return "".join([
        ellipse(88, 214, 72, 12, "shade"),
        rrect(20, 168, 130, 50, 22, "f-dsteel outline"),
        rrect(34, 176, 60, 10, 5, "hl"),
        bolt(42, 196), bolt(128, 196),
    ])


def star_burst(cx, cy, r_out, r_in, points, cls):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = math.pi * k / points - math.pi / 2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return f'<path d="M{" L".join(pts)} Z" class="{cls}"/>'


def cannon(recoil=0, light=False, flash=0):
    """The back cannon: steel barrel with its red tip, on a dark steel mount."""
    r = recoil
    parts = [turret_plate(),
             rrect(50, 138, 70, 44, 14, "f-steel outline"),
             rrect(59, 52 + r, 52, 110, 24, "f-steel outline"),
             rrect(67, 62 + r, 12, 84, 6, "hl"),
             rrect(51, 34 + r, 68, 40, 14, "f-red outline"),
             rrect(58, 40 + r, 24, 8, 4, "hl"),
             bolt(85, 158), bolt(85, 120 + r)]
    if light:
        parts.append(circle(102, 54 + r, 7, "f-yellow thin"))
    if flash:
        parts.append(star_burst(85, 22 + r, 20 + 10 * flash, 10 + 4 * flash, 8, "f-yellow outline"))
        parts.append(circle(85, 22 + r, 7 + 3 * flash, "f-white"))
    return svg(WEAPON_W, WEAPON_H, "".join(parts))


def head(jaw=0, blink=False, roar=False):
    """The dinosaur's own head (the part built in the assembly), tipped up to look up the
    screen, on a green neck: its jaw drops open to roar."""
    hinge = (708, 250)
    jaw_part = group(f"rotate({jaw} {hinge[0]} {hinge[1]})",
                     path("M706,244 L812,238 Q818,276 786,284 L712,290 Z", "f-green outline"),
                     path("M724,250 L732,262 L740,249 M790,246 L798,258 L804,245", "f-white thin"))
    upper = [path("M632,176 Q640,134 690,134 L782,144 Q824,150 824,190 L824,226 L708,236 L706,276 "
                  "Q704,304 676,304 L648,304 Q618,302 620,268 Z", "f-green outline"),
             path("M722,236 L732,252 L742,235 M758,233 L768,250 L778,232 M794,231 L802,246 L810,230",
                  "f-white thin"),
             path("M650,160 Q670,146 700,146", "hl f-none",
                  'stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="12" stroke-linecap="round"'),
             circle(806, 170, 5, "f-outline")]
    if blink:
        upper.append(path("M722,184 Q742,198 762,184", "outline f-none"))
    else:
        upper += [circle(742, 182, 22, "f-yellow outline"), circle(748, 182, 9, "f-outline"),
                  circle(744, 177, 3, "f-white")]
    upper += [path("M712,158 L770,148", "outline f-none"), bolt(660, 260)]
    parts = [turret_plate(),
             rrect(58, 120, 54, 66, 20, "f-green outline"),
             rrect(66, 128, 10, 44, 5, "hl"),
             group("translate(88 92) rotate(-58) scale(0.72) translate(-721 -220)", jaw_part, *upper)]
    if roar:
        parts.append(path("M124,22 q10,-8 6,-20 M140,36 q12,-6 10,-20 M108,14 q6,-10 0,-20",
                          "thin f-none"))
    return svg(WEAPON_W, WEAPON_H, "".join(parts))


def claw(open_deg=14, reach=0, sparkle=False):
    """The claw arm: a green arm on a steel shoulder joint, two yellow pincers at the top."""
    top = 62 - reach
    parts = [turret_plate(),
             circle(85, 158, 28, "f-steel outline"),
             rrect(68, top, 34, 160 - top, 16, "f-green outline"),
             rrect(74, top + 8, 8, 70, 4, "hl"),
             bolt(85, 158)]
    hinge_y = top + 6
    left = path(f"M0,0 Q-26,-18 -12,-52 Q-2,-30 6,-6 Z", "f-yellow outline")
    right = path(f"M0,0 Q26,-18 12,-52 Q2,-30 -6,-6 Z", "f-yellow outline")
    parts.append(group(f"translate(78 {hinge_y}) rotate({-open_deg})", left))
    parts.append(group(f"translate(92 {hinge_y}) rotate({open_deg})", right))
    parts.append(circle(85, hinge_y + 4, 9, "f-steel thin"))
    if sparkle:
        parts.append(star_burst(85, hinge_y - 44, 14, 5, 4, "f-white thin"))
    return svg(WEAPON_W, WEAPON_H, "".join(parts))


WEAPON_FRAMES = {
    "mg1_cannon_hold_1": lambda: cannon(),
    "mg1_cannon_hold_2": lambda: cannon(light=True),
    "mg1_cannon_attack_1": lambda: cannon(recoil=16, flash=2),
    "mg1_cannon_attack_2": lambda: cannon(recoil=9, flash=1),
    "mg1_cannon_attack_3": lambda: cannon(recoil=3),
    "mg1_head_hold_1": lambda: head(jaw=0),
    "mg1_head_hold_2": lambda: head(jaw=6),
    "mg1_head_hold_3": lambda: head(jaw=0, blink=True),
    "mg1_head_attack_1": lambda: head(jaw=16, roar=True),
    "mg1_head_attack_2": lambda: head(jaw=26, roar=True),
    "mg1_head_attack_3": lambda: head(jaw=10),
    "mg1_claw_hold_1": lambda: claw(open_deg=12),
    "mg1_claw_hold_2": lambda: claw(open_deg=20),
    "mg1_claw_hold_3": lambda: claw(open_deg=26),
    "mg1_claw_attack_1": lambda: claw(open_deg=-4, reach=14, sparkle=True),
    "mg1_claw_attack_2": lambda: claw(open_deg=30, reach=8),
    "mg1_claw_attack_3": lambda: claw(open_deg=16, reach=2),
}


# --- bullets -------------------------------------------------------------------------------

def cannonball(glow):
    c = BULLET / 2
    return svg(BULLET, BULLET, "".join([
        circle(c, c, 30 if glow else 26, "f-orange") .replace('/>', ' fill-opacity="0.45"/>'),
        circle(c, c, 20, "f-dsteel outline"),
        ellipse(c - 6, c - 7, 8, 5, "hl"),
        bolt(c + 3, c + 4),
    ]))


def fireball(k):
    c = BULLET / 2
    wob = [0, 4, -4][k]
    return svg(BULLET, BULLET, "".join([
        path(f"M{c},{c - 26} Q{c + 24},{c - 2} {c + 12},{c + 22} Q{c + wob},{c + 34} {c - 12},{c + 22} "
             f"Q{c - 24},{c - 2} {c},{c - 26} Z", "f-orange outline"),
        path(f"M{c},{c - 10} Q{c + 11},{c + 4} {c + 5},{c + 14} Q{c},{c + 19} {c - 5},{c + 14} "
             f"Q{c - 11},{c + 4} {c},{c - 10} Z", "f-yellow"),
        circle(c - 7, c - 6, 3, "f-white"),
    ]))


def nut(angle):
    c = BULLET / 2
    hexagon = " L".join(f"{c + 24 * math.cos(math.radians(angle + 60 * k)):.1f},"
                        f"{c + 24 * math.sin(math.radians(angle + 60 * k)):.1f}" for k in range(6))
    return svg(BULLET, BULLET, "".join([
        f'<path d="M{hexagon} Z" class="f-steel outline"/>',
        circle(c, c, 9, "f-dsteel thin"),
        ellipse(c - 8, c - 9, 7, 4, "hl"),
    ]))


BULLET_FRAMES = {
    "mg1_bullet_ball_1": lambda: cannonball(False),
    "mg1_bullet_ball_2": lambda: cannonball(True),
    "mg1_bullet_fire_1": lambda: fireball(0),
    "mg1_bullet_fire_2": lambda: fireball(1),
    "mg1_bullet_fire_3": lambda: fireball(2),
    "mg1_bullet_nut_1": lambda: nut(0),
    "mg1_bullet_nut_2": lambda: nut(15),
    "mg1_bullet_nut_3": lambda: nut(30),
    "mg1_bullet_nut_4": lambda: nut(45),
}


# --- monsters ------------------------------------------------------------------------------

def eyes(x1, x2, y, r, look=4, dizzy=False):
    out = []
    for x in (x1, x2):
        out.append(circle(x, y, r, "f-white outline"))
        if dizzy:
            out.append(path(f"M{x - r * 0.5},{y} a{r * 0.5},{r * 0.5} 0 1,1 {r * 0.5},{r * 0.5} "
                            f"a{r * 0.3},{r * 0.3} 0 1,1 0,{-r * 0.6}", "thin f-none"))
        else:
            out.append(circle(x, y + look, r * 0.45, "f-outline"))
            out.append(circle(x - r * 0.2, y + look - r * 0.25, r * 0.15, "f-white"))
    return "".join(out)


def little_stars(cy):
    return "".join(star_burst(x, cy + dy, 10, 4, 5, "f-yellow thin") for x, dy in [(40, 6), (75, -4), (110, 6)])


def poof(scale):
    s = scale
    blobs = [(75, 80, 34), (45, 90, 24), (105, 90, 24), (60, 60, 22), (92, 62, 22)]
    return "".join(circle(75 + (x - 75) * s, 80 + (y - 80) * s, r * s, "f-white thin") for x, y, r in blobs)


def jelly_body(sx=1.0, sy=1.0, mouth="smile", dizzy=False):
    """A purple jelly with an antenna: squash and stretch about its bottom centre."""
    body = [path("M25,132 Q18,52 75,40 Q132,52 125,132 Q100,142 75,136 Q50,142 25,132 Z", "f-purple outline"),
            ellipse(52, 70, 14, 9, "hl"),
            path("M75,40 L75,20", "outline f-none"), circle(75, 16, 9, "f-yellow outline"),
            ellipse(42, 106, 9, 6, "f-pink"), ellipse(108, 106, 9, 6, "f-pink"),
            eyes(56, 94, 84, 14, dizzy=dizzy)]
    if mouth == "smile":
        body.append(path("M60,108 Q75,122 90,108", "outline f-none"))
    elif mouth == "open":
        body.append(ellipse(75, 114, 14, 12, "f-outline"))
        body.append(ellipse(75, 120, 8, 5, "f-red"))
    else:
        body.append(path("M64,112 Q75,106 86,112", "outline f-none"))
    return group(f"translate(75 138) scale({sx} {sy}) translate(-75 -138)", *body)


def jelly(frame):
    shadow = ellipse(75, 140, 48, 8, "shade")
    if frame.startswith("walk"):
        k = int(frame[-1])
        sx, sy = [(1.0, 1.0), (1.06, 0.92), (1.0, 1.0), (0.95, 1.06)][k - 1]
        return svg(MONSTER, MONSTER, shadow + jelly_body(sx, sy))
    if frame.startswith("attack"):
        return svg(MONSTER, MONSTER, shadow + jelly_body(1.04, 1.04 if frame[-1] == "1" else 0.96, "open"))
    k = int(frame[-1])
    if k == 1:
        return svg(MONSTER, MONSTER, shadow + jelly_body(1.2, 0.62, "wobble", dizzy=True) + little_stars(62))
    if k == 2:
        return svg(MONSTER, MONSTER, group("translate(75 138) scale(0.7) translate(-75 -138)",
                                           jelly_body(1.1, 0.7, "wobble", dizzy=True)) + little_stars(80) + poof(0.6))
    return svg(MONSTER, MONSTER, poof(1.0))


def bug_body(step, key_w, flipped=False):
    """A red wind-up beetle seen from above, head towards the bottom (where it walks)."""
    legs = []
    for i, y in enumerate((64, 86, 108)):
        d = 8 if (i + step) % 2 == 0 else -8
        legs.append(path(f"M36,{y} L14,{y + d}", "outline f-none"))
        legs.append(path(f"M114,{y} L136,{y - d}", "outline f-none"))
    key = [rrect(75 - key_w / 2, 14, key_w, 18, 8, "f-steel outline") if key_w > 6 else
           path("M75,14 L75,32", "outline f-none"),
           rrect(70, 28, 10, 16, 4, "f-dsteel thin")]
    if flipped:
        shell = [ellipse(75, 86, 44, 50, "f-cream outline"),
                 path("M75,40 L75,132", "thin f-none"),
                 path("M50,70 Q75,80 100,70 M50,96 Q75,106 100,96", "thin f-none")]
        return "".join(legs) + "".join(shell)
    shell = [ellipse(75, 82, 44, 50, "f-red outline"),
             path("M75,34 L75,120", "outline f-none"),
             circle(56, 66, 8, "f-yellow"), circle(96, 70, 7, "f-yellow"), circle(58, 98, 6, "f-yellow"),
             circle(94, 102, 8, "f-yellow"), ellipse(54, 50, 12, 7, "hl")]
    face = [path("M40,118 Q40,146 75,146 Q110,146 110,118 Z", "f-dsteel outline"),
            eyes(60, 90, 126, 11, look=3),
            path("M66,140 Q75,145 84,140", "thin f-none")]
    return "".join(legs) + "".join(key) + "".join(shell) + "".join(face)


def bug(frame):
    shadow = ellipse(78, 142, 46, 6, "shade")
    k = int(frame[-1])
    if frame.startswith("walk"):
        return svg(MONSTER, MONSTER, shadow + bug_body(k, [40, 24, 6, 24][k - 1]))
    if frame.startswith("attack"):
        return svg(MONSTER, MONSTER, shadow + group("translate(75 80) scale(1.08) translate(-75 -80)",
                                                    bug_body(k, 40)))
    if k == 1:
        return svg(MONSTER, MONSTER, shadow + group("rotate(20 75 86)", bug_body(0, 40, flipped=True)) + little_stars(24))
    if k == 2:
        return svg(MONSTER, MONSTER, group("rotate(-25 75 86) translate(75 86) scale(0.75) translate(-75 -86)",
                                           bug_body(1, 24, flipped=True)) + poof(0.55))
    return svg(MONSTER, MONSTER, poof(1.0))


def fuzzy_outline(cx, cy, r, bumps):
    pts = []
    for i in range(bumps):
        a0 = 2 * math.pi * i / bumps
        a1 = 2 * math.pi * (i + 1) / bumps
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        am = (a0 + a1) / 2
        qx, qy = cx + (r + 9) * math.cos(am), cy + (r + 9) * math.sin(am)
        if i == 0:
            pts.append(f"M{cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f}")
        pts.append(f"Q{qx:.1f},{qy:.1f} {x1:.1f},{y1:.1f}")
    return " ".join(pts) + " Z"


def fuzzy_body(step=0, bob=0, dizzy=False, mouth="grin"):
    """A teal puffball with two orange horns and little feet."""
    cy = 78 + bob
    feet = [ellipse(54, 132 + (4 if step % 2 else 0), 15, 9, "f-orange outline"),
            ellipse(96, 132 + (0 if step % 2 else 4), 15, 9, "f-orange outline")]
    horns = [path(f"M46,{cy - 40} Q34,{cy - 70} 52,{cy - 72} Q56,{cy - 56} 62,{cy - 46} Z", "f-orange outline"),
             path(f"M104,{cy - 40} Q116,{cy - 70} 98,{cy - 72} Q94,{cy - 56} 88,{cy - 46} Z", "f-orange outline")]
    body = [path(fuzzy_outline(75, cy, 48, 14), "f-teal outline"), ellipse(56, cy - 22, 14, 9, "hl"),
            eyes(58, 92, cy - 6, 13, look=4, dizzy=dizzy)]
    if mouth == "grin":
        body.append(path(f"M58,{cy + 18} Q75,{cy + 34} 92,{cy + 18} Z", "f-outline thin"))
        body.append(path(f"M70,{cy + 21} L74,{cy + 28} L78,{cy + 21} Z", "f-white"))
    elif mouth == "open":
        body.append(ellipse(75, cy + 24, 15, 13, "f-outline"))
    else:
        body.append(path(f"M62,{cy + 24} Q75,{cy + 16} 88,{cy + 24}", "outline f-none"))
    return "".join(feet) + "".join(horns) + "".join(body)


def fuzzy(frame):
    shadow = ellipse(75, 142, 44, 6, "shade")
    k = int(frame[-1])
    if frame.startswith("walk"):
        return svg(MONSTER, MONSTER, shadow + fuzzy_body(step=k, bob=[0, -5, 0, -5][k - 1]))
    if frame.startswith("attack"):
        return svg(MONSTER, MONSTER, shadow + fuzzy_body(step=k, bob=-6 if k == 1 else 0, mouth="open"))
    if k == 1:
        return svg(MONSTER, MONSTER, shadow + fuzzy_body(dizzy=True, mouth="wobble") + little_stars(18))
    if k == 2:
        return svg(MONSTER, MONSTER, group("translate(75 80) scale(0.7) translate(-75 -80)",
                                           fuzzy_body(dizzy=True, mouth="wobble")) + poof(0.6))
    return svg(MONSTER, MONSTER, poof(1.0))


MONSTERS = {"jelly": jelly, "bug": bug, "fuzzy": fuzzy}
MONSTER_ANIMS = {"walk": 4, "hit": 3, "attack": 2}


# --- the meadow ----------------------------------------------------------------------------

def wrapped(draw, x, y, margin):
    """Draws at (x, y) and again one tile up or down when near an edge, so the tile repeats."""
    out = [draw(x, y)]
    if y < margin:
        out.append(draw(x, y + BG))
    if y > BG - margin:
        out.append(draw(x, y - BG))
    return "".join(out)


def meadow():
    rnd = random.Random(7)
    parts = ['<rect width="1400" height="1400" fill="#8FDCA4"/>']
    # Mowing bands: their period divides the tile, so they repeat too.
    for k in range(4):
        parts.append(f'<rect x="0" y="{k * 350}" width="1400" height="175" fill="#9FE3B1"/>')
    def bush(x, y):
        return (f'<g fill="#74C98E"><circle cx="{x}" cy="{y}" r="46"/><circle cx="{x - 44}" cy="{y + 14}" r="32"/>'
                f'<circle cx="{x + 44}" cy="{y + 12}" r="34"/></g>'
                f'<circle cx="{x - 12}" cy="{y - 16}" r="16" fill="#FFFFFF" fill-opacity="0.25"/>')
    def flower(x, y):
        colour = rnd_colour[(int(x) + int(y)) % len(rnd_colour)]
        petals = "".join(f'<circle cx="{x + 10 * math.cos(a):.1f}" cy="{y + 10 * math.sin(a):.1f}" r="8" fill="{colour}"/>'
                         for a in (0, 1.26, 2.51, 3.77, 5.03))
        return petals + f'<circle cx="{x}" cy="{y}" r="6" fill="#FFE58A"/>'
    def pebble(x, y):
        return f'<ellipse cx="{x}" cy="{y}" rx="22" ry="14" fill="#C9D6C8"/><ellipse cx="{x - 6}" cy="{y - 4}" rx="8" ry="4" fill="#FFFFFF" fill-opacity="0.4"/>'
    def tuft(x, y):
        return f'<path d="M{x - 14},{y} Q{x - 10},{y - 22} {x - 4},{y} Q{x},{y - 28} {x + 4},{y} Q{x + 10},{y - 22} {x + 14},{y} Z" fill="#6CC487"/>'
    def gear(x, y):
        return f'<use href="#gear" transform="translate({x} {y}) scale(0.9)" fill="#82D39A"/>'
    rnd_colour = ["#FFB3CB", "#FFFFFF", "#FFD98A", "#C9B5FF"]
    for x, y in [(rnd.uniform(80, 1320), rnd.uniform(0, BG)) for _ in range(7)]:
        parts.append(wrapped(gear, x, y, 60))
    for x, y in [(rnd.uniform(60, 1340), rnd.uniform(0, BG)) for _ in range(9)]:
        parts.append(wrapped(bush, x, y, 90))
    for x, y in [(rnd.uniform(30, 1370), rnd.uniform(0, BG)) for _ in range(30)]:
        parts.append(wrapped(tuft, x, y, 40))
    for x, y in [(rnd.uniform(30, 1370), rnd.uniform(0, BG)) for _ in range(14)]:
        parts.append(wrapped(pebble, x, y, 30))
    for x, y in [(rnd.uniform(30, 1370), rnd.uniform(0, BG)) for _ in range(40)]:
        parts.append(wrapped(flower, x, y, 30))
    return svg(BG, BG, "\n".join(parts))


# --- the battle file and its asset table -------------------------------------------------

# Left to right on the screen: the back cannon, the head, the claw arm. Each flip-book lists
# its frames at 0.1 s each; a frame named again is held longer.
WEAPONS = [
    dict(name="cannon", hold=[1, 1, 1, 1, 1, 2, 2, 2], attack=[1, 2, 3], bullet=("ball", [1, 2]),
         fire="sound/battle_cannon.mp3"),
    dict(name="head", hold=[1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 3, 1], attack=[1, 2, 2, 3], bullet=("fire", [1, 2, 3]),
         fire="sound/battle_roar.mp3"),
    dict(name="claw", hold=[1, 2, 3, 3, 2, 1, 1, 1], attack=[1, 1, 2, 3], bullet=("nut", [1, 2, 3, 4]),
         fire="sound/battle_claw.mp3"),
]
# The jelly keeps the default sounds, so the default files are played too.
ENEMIES = [("jelly", None, None), ("bug", "sound/enemy_bug_attack.mp3", "sound/enemy_bug_hit.mp3"),
           ("fuzzy", None, "sound/enemy_puff_hit.mp3")]
# Walks start at 11 s and shorten to 2 s by score 150: a small child holds out about a minute.
TUNING = dict(cap=150, longest=11.0, shortest=2.0)


def frame_array(prefix, numbers):
    return "<array>" + "".join(f"<string>{prefix}_{n}.png</string>" for n in numbers) + "</array>"


def battle_file():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by assets/models/make_battle.py. The dinosaur machine's back cannon, head and",
           "     claw arm (left to right) against three toy monsters; walks start at "
           f"{TUNING['longest']:g} s and",
           f"     shorten to {TUNING['shortest']:g} s by score {TUNING['cap']}. -->",
           '<plist version="1.0"><dict>',
           "  <key>orientation</key><integer>0</integer>",
           "  <key>background_moving</key><true/>",
           f"  <key>enemy_killed_cap</key><integer>{TUNING['cap']}</integer>",
           f"  <key>max_enemy_walk_duration</key><real>{TUNING['longest']:.1f}</real>",
           f"  <key>min_enemy_walk_duration</key><real>{TUNING['shortest']:.1f}</real>",
           "  <key>character</key><array>"]
    for w in WEAPONS:
        n = w["name"]
        out += ["    <dict>",
                f"      <key>texture</key><string>mg1_{n}_hold_1.png</string>",
                f"      <key>hold</key>{frame_array(f'mg1_{n}_hold', w['hold'])}",
                f"      <key>attack</key>{frame_array(f'mg1_{n}_attack', w['attack'])}",
                f"      <key>bullet</key>{frame_array('mg1_bullet_' + w['bullet'][0], w['bullet'][1])}",
                f"      <key>fire_sound</key><string>{w['fire']}</string>",
                "      <key>autofire</key><true/><key>movable</key><false/><key>affect</key><integer>1</integer>",
                "    </dict>"]
    out += ["  </array>", "  <key>enemy</key><array>"]
    for name, attack, hit in ENEMIES:
        out += ["    <dict>"]
        for anim, count in MONSTER_ANIMS.items():
            out.append(f"      <key>{anim}</key>{frame_array(f'mg1_{name}_{anim}', range(1, count + 1))}")
        if attack:
            out.append(f"      <key>attack_sound</key><string>{attack}</string>")
        if hit:
            out.append(f"      <key>hit_sound</key><string>{hit}</string>")
        out.append("    </dict>")
    out += ["  </array>", "</dict></plist>"]
    return "\n".join(out) + "\n"


def required_table():
    lines = ["# Written by assets/models/make_battle.py. The battle (mini-game 1): its file, the two sheets",
             "# it loads, the pictures and font of the battle layer, every sound it can play, and every",
             "# frame the battle file names, in the sheet that holds it.",
             "file minigame1/minigame1.xml", "dictionary minigame1/minigame1.xml",
             "file minigame1.plist", "file minigame1.png", "file minigame1_role.plist", "file minigame1_role.png",
             "file minigame1_bg.jpg", "file button_pause.png", "file Coalition.ttf",
             "file sound/fire.mp3", "file sound/enemy_attack.mp3", "file sound/enemy_hit.msp3", "file sound/pressed.mp3"]
    lines += [f"file {w['fire']}" for w in WEAPONS]
    lines += [f"file {s}" for _, a, h in ENEMIES for s in (a, h) if s]
    named = []
    for w in WEAPONS:
        n = w["name"]
        for anim in ("hold", "attack"):
            named += [f"mg1_{n}_{anim}_{k}" for k in sorted(set(w[anim]))]
        named += [f"mg1_bullet_{w['bullet'][0]}_{k}" for k in w["bullet"][1]]
    lines += [f"frame minigame1.plist {f}.png" for f in named]
    lines += [f"frame minigame1_role.plist mg1_{name}_{anim}_{k}.png"
              for name, _, _ in ENEMIES for anim, count in MONSTER_ANIMS.items() for k in range(1, count + 1)]
    return "\n".join(lines) + "\n"


def write(path_, text):
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    assets = argv[1] if len(argv) > 1 else os.path.dirname(HERE)
    weapons = os.path.join(assets, "sheets", "minigame1", "minigame1")
    roles = os.path.join(assets, "sheets", "minigame1", "minigame1_role")
    for folder in (weapons, roles):
        if os.path.isdir(folder):
            for old in os.listdir(folder):
                os.remove(os.path.join(folder, old))
    for name, draw in {**WEAPON_FRAMES, **BULLET_FRAMES}.items():
        write(os.path.join(weapons, name + ".svg"), draw())
    for monster, draw in MONSTERS.items():
        for anim, count in MONSTER_ANIMS.items():
            for k in range(1, count + 1):
                write(os.path.join(roles, f"mg1_{monster}_{anim}_{k}.svg"), draw(f"{anim}_{k}"))
    write(os.path.join(assets, "pictures", "minigame1", "minigame1_bg.jpg.svg"), meadow())
    write(os.path.join(assets, "data", "minigame1", "minigame1.xml"), battle_file())
    write(os.path.join(assets, "required", "battle.txt"), required_table())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
