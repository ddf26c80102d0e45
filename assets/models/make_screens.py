#!/usr/bin/python3
"""Writes the pictures of the building screens: the model cards of the choosing screen (each
shows its finished model), the mini-game cards of the selection screen (each model at its game), the back button, the dialogs' panel and buttons, the lock, the
five-into-one badge and the stars around a finished model. Outputs are committed, like
make_models.py's.

usage: make_screens.py [ASSETS_DIR]
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shapes import rrect, circle, ellipse, path, bolt, group  # noqa: E402

STAR = ("M0,-32 L9.4,-12.9 L30.4,-9.9 L15.2,4.9 L18.8,25.9 L0,16 L-18.8,25.9 L-15.2,4.9 "
        "L-30.4,-9.9 L-9.4,-12.9 Z")


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def star(x, y, s, cls="f-yellow outline"):
    return f'<path transform="translate({x} {y}) scale({s})" d="{STAR}" class="{cls}"/>'


def whole_model(module, box_w, box_h, cx, cy):
    """The finished model scaled to fit a box centred at (cx, cy)."""
    model = importlib.import_module(module)
    x0 = min(b[0] for _, b, _ in model.PARTS)
    y0 = min(b[1] for _, b, _ in model.PARTS)
    x1 = max(b[0] + b[2] for _, b, _ in model.PARTS)
    y1 = max(b[1] + b[3] for _, b, _ in model.PARTS)
    s = min(box_w / (x1 - x0), box_h / (y1 - y0))
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return group(f"translate({cx} {cy}) scale({s:.3f}) translate({-mx} {-my})",
                 *[d() for _, _, d in model.PARTS])


def card(module, colour):
    """A model button: a chunky rounded card in the model's colour with the model on it."""
    w, h = 300, 380
    return svg(w, h, "".join([
        rrect(8, 14, w - 16, h - 20, 44, "shade"),
        rrect(6, 6, w - 16, h - 20, 44, f"{colour} outline"),
        rrect(26, 26, w - 56, h - 110, 30, "f-cream thin"),
        rrect(40, 36, 90, 14, 7, "hl"),
        whole_model(module, w - 90, h - 140, (w - 4) / 2, 26 + (h - 110) / 2),
        circle(52, h - 50, 14, "f-steel thin"), circle(w - 60, h - 50, 14, "f-steel thin"),
        rrect((w - 4) / 2 - 60, h - 72, 120, 40, 20, "f-white outline"),
        path(f"M{(w - 4) / 2 - 10},{h - 64} L{(w - 4) / 2 + 14},{h - 52} L{(w - 4) / 2 - 10},{h - 40} Z",
             "f-green thin"),
    ]))


def battle_motif():
    """Bolts of the battle flying right at a friendly blob of a foe."""
    return "".join([
        rrect(44 + 30 * i, 78, 22, 14, 7, "f-yellow thin") for i in range(4)
    ] + [
        circle(232, 84, 30, "f-purple outline"),
        circle(222, 78, 7, "f-white thin"), circle(242, 78, 7, "f-white thin"),
        circle(224, 79, 3, "f-outline"), circle(244, 79, 3, "f-outline"),
        path("M220,96 Q232,104 244,96", "thin f-none"),
        star(176, 84, 0.55, "f-orange outline"),
    ])


def gallery_motif():
    """A round target on a stick with a finger-sized crosshair on it."""
    cx, cy = 212, 96
    return "".join([
        rrect(cx - 6, cy + 30, 12, 60, 6, "f-dsteel thin"),
        circle(cx, cy, 44, "f-red outline"), circle(cx, cy, 30, "f-white thin"),
        circle(cx, cy, 16, "f-red thin"),
        circle(cx - 58, cy - 18, 22, "outline f-none"),
        path(f"M{cx - 58},{cy - 48} V{cy + 12} M{cx - 88},{cy - 18} H{cx - 28}", "outline f-none"),
    ])


def plane_motif():
    """Bullets streaking up past a cloud and a little enemy plane above."""
    return "".join([
        ellipse(90, 80, 40, 20, "f-white thin"), ellipse(118, 70, 28, 18, "f-white thin"),
        ellipse(236, 150, 26, 14, "f-white thin"),
        rrect(142, 96, 12, 26, 6, "f-yellow thin"),
        path("M148,82 L184,58 L170,48 L148,62 L126,48 L112,58 Z", "f-red outline"),
    ])


def game_card(module, colour, motif):
    """A mini-game button: the card of its model, smaller, under a picture of how it plays."""
    w, h = 300, 380
    return svg(w, h, "".join([
        rrect(8, 14, w - 16, h - 20, 44, "shade"),
        rrect(6, 6, w - 16, h - 20, 44, f"{colour} outline"),
        rrect(26, 26, w - 56, h - 110, 30, "f-sky thin"),
        rrect(40, 36, 90, 14, 7, "hl"),
        rrect(26, 200, w - 56, 96, 30, "f-cream thin"),
        motif(),
        whole_model(module, 170, 150, (w - 4) / 2, 210),
        circle(52, h - 50, 14, "f-steel thin"), circle(w - 60, h - 50, 14, "f-steel thin"),
        rrect((w - 4) / 2 - 60, h - 72, 120, 40, 20, "f-white outline"),
        path(f"M{(w - 4) / 2 - 10},{h - 64} L{(w - 4) / 2 + 14},{h - 52} L{(w - 4) / 2 - 10},{h - 40} Z",
             "f-orange thin"),
    ]))


def round_button(size, colour, icon):
    r = size / 2 - 8
    c = size / 2
    return svg(size, size + 6, "".join([
        circle(c + 3, c + 6, r, "shade"),
        circle(c, c, r, f"{colour} outline"),
        ellipse(c - r * 0.35, c - r * 0.45, r * 0.4, r * 0.22, "hl"),
        icon(c, c),
    ]))


def back_icon(cx, cy):
    return path(f"M{cx + 26},{cy - 8} H{cx - 4} V{cy - 30} L{cx - 38},{cy} L{cx - 4},{cy + 30} "
                f"V{cy + 8} H{cx + 26} Z", "f-white outline")


def wrench(cx, cy, s=1.0, cls="f-steel outline"):
    return group(f"translate({cx} {cy}) scale({s}) rotate(-45)",
                 path("M-10,-44 Q-30,-40 -30,-20 Q-30,-4 -12,2 L-12,44 Q-12,54 0,54 Q12,54 12,44 "
                      "L12,2 Q30,-4 30,-20 Q30,-40 10,-44 L10,-22 L-10,-22 Z", cls))


def wide_button(w, h, colour, icons):
    return svg(w, h + 8, "".join([
        rrect(10, 14, w - 16, h - 12, 36, "shade"),
        rrect(6, 6, w - 16, h - 12, 36, f"{colour} outline"),
        rrect(28, 18, 70, 14, 7, "hl"),
        icons(w / 2 - 2, h / 2),
    ]))


def play(cx, cy, s=1.0):
    return path(f"M{cx - 18 * s},{cy - 30 * s} L{cx + 32 * s},{cy} L{cx - 18 * s},{cy + 30 * s} Z",
                "f-white outline")


def next_model_icons(cx, cy):
    # A wrench and a new card: "build the next one".
    return "".join([
        rrect(cx - 70, cy - 38, 64, 76, 14, "f-cream outline"),
        path(f"M{cx - 52},{cy - 14} H{cx - 24} M{cx - 38},{cy - 28} V{cy}", "outline f-none"),
        wrench(cx + 34, cy, 0.75),
    ])


def battle_icons(cx, cy):
    return "".join([star(cx - 46, cy, 0.8), play(cx + 26, cy, 1.0)])


def go_icons(cx, cy):
    return "".join([wrench(cx - 40, cy, 0.7), play(cx + 40, cy, 1.0)])


def panel():
    # Small enough that the finished model still shows around the completion dialog.
    w, h = 560, 320
    return svg(w, h, "".join([
        rrect(12, 16, w - 20, h - 22, 50, "shade"),
        rrect(6, 6, w - 20, h - 22, 50, "f-sky outline"),
        rrect(30, 30, w - 68, h - 70, 34, "f-cream thin"),
        rrect(54, 40, 120, 16, 8, "hl"),
        bolt(34, 34, False), bolt(w - 42, 34, False), bolt(34, h - 44, False), bolt(w - 42, h - 44, False),
    ]))


def three_stars():
    return svg(360, 130, "".join([star(70, 76, 1.4), star(180, 58, 1.8), star(290, 76, 1.4)]))


def lock():
    return svg(150, 170, "".join([
        path("M40,80 V56 Q40,18 75,18 Q110,18 110,56 V80", "f-none", 'stroke="#2B2240" stroke-width="30" stroke-linecap="round"'),
        path("M40,80 V56 Q40,18 75,18 Q110,18 110,56 V80", "f-none", 'stroke="#A9B4C2" stroke-width="16" stroke-linecap="round"'),
        rrect(18, 72, 114, 88, 22, "f-yellow outline"),
        circle(75, 108, 12, "f-outline"), rrect(70, 110, 10, 28, 5, "f-outline"),
        rrect(30, 82, 40, 10, 5, "hl"),
    ]))


def arrow_down():
    return svg(110, 110, path("M30,10 H80 V54 H102 L55,102 L8,54 H30 Z", "f-orange outline"))


def five2one_badge():
    """Five little machines (coloured blocks) clicking together into one face. Drawn on 150
    and shown at 140: placed 80 from a corner and swaying up to 1.08 times its size, it
    stays on the screen (half of 140 x 1.08 is 75.6)."""
    s = 150
    c = s / 2
    shown = 140
    return svg(shown, shown + 6, group(f"scale({shown / s:.4f})", *[
        circle(c + 3, c + 6, 66, "shade"),
        circle(c, c, 66, "f-purple outline"),
        rrect(c - 20, c - 48, 40, 30, 10, "f-yellow outline"),
        rrect(c - 52, c - 18, 34, 46, 10, "f-green outline"),
        rrect(c + 18, c - 18, 34, 46, 10, "f-blue outline"),
        rrect(c - 20, c - 20, 40, 50, 10, "f-red outline"),
        rrect(c - 30, c + 30, 60, 22, 9, "f-orange outline"),
        circle(c - 8, c - 2, 5, "f-white"), circle(c + 8, c - 2, 5, "f-white"),
        ellipse(c - 26, c - 40, 16, 9, "hl"),
        star(c + 46, c - 44, 0.55),
    ]))


def finish_stars():
    """Stars scattered around a finished model; the middle stays clear."""
    w, h = 900, 700
    spots = [(80, 120, 1.2), (820, 140, 1.0), (60, 460, 0.9), (850, 430, 1.3), (180, 620, 0.8),
             (720, 640, 0.9), (450, 40, 1.0), (260, 60, 0.7), (640, 70, 0.8)]
    colours = ["f-yellow", "f-pink", "f-orange", "f-yellow", "f-teal", "f-yellow", "f-pink",
               "f-orange", "f-yellow"]
    return svg(w, h, "".join(star(x, y, s, f"{c} outline") for (x, y, s), c in zip(spots, colours)))


def background():
    """The workshop: a soft blueprint wall with faint gears and a cream workbench floor.
    1760 x 1824 so that, centred, it covers every landscape screen from 4:3 to 20:9 (a
    visible width of up to 1707) and portrait ones down to 9:16 (a visible height of up to
    1821); the design spans x 368..1392, y 528..1296, and the models stand at design height
    68 (y 1228 here)."""
    w, h = 1760, 1824
    pad = (w - 1400) // 2   # the gears were laid out on a 1400-wide wall; keep them round the design
    floor = 1220
    gears = [(x + pad, y, sc, o) for x, y, sc, o in [
        (230, 660, 2.2, 0.10), (1180, 620, 1.6, 0.12), (960, 920, 1.0, 0.08),
        (330, 1040, 1.2, 0.08), (700, 570, 0.9, 0.07), (420, 220, 1.8, 0.08),
        (1050, 300, 1.3, 0.09), (160, 1500, 1.5, 0.06), (1200, 1600, 1.9, 0.06),
        (-80, 420, 1.4, 0.08), (1500, 820, 1.5, 0.09), (-90, 980, 1.1, 0.07), (1490, 260, 1.0, 0.08)]]
    gear_path = ("M29.8,-8.5 L39.5,-6.5 L39.5,6.5 L29.8,8.5 L27.1,15.1 L32.5,23.3 L23.3,32.5 "
                 "L15.1,27.1 L8.5,29.8 L6.5,39.5 L-6.5,39.5 L-8.5,29.8 L-15.1,27.1 L-23.3,32.5 "
                 "L-32.5,23.3 L-27.1,15.1 L-29.8,8.5 L-39.5,6.5 L-39.5,-6.5 L-29.8,-8.5 L-27.1,-15.1 "
                 "L-32.5,-23.3 L-23.3,-32.5 L-15.1,-27.1 L-8.5,-29.8 L-6.5,-39.5 L6.5,-39.5 L8.5,-29.8 "
                 "L15.1,-27.1 L23.3,-32.5 L32.5,-23.3 L27.1,-15.1 Z M0,-14 A14,14 0 1,0 0,14 "
                 "A14,14 0 1,0 0,-14 Z")
    grid = "".join(f'<path d="M{x},0 V{floor}" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="3"/>'
                   for x in range(0, w + 1, 70))
    grid += "".join(f'<path d="M0,{y} H{w}" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="3"/>'
                    for y in range(floor % 70, floor, 70))
    wall = [
        '<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#5BBCE8"/><stop offset="0.33" stop-color="#6CC6EE"/>'
        '<stop offset="1" stop-color="#B9E9FB"/>'
        '</linearGradient><linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#FFE2A8"/><stop offset="0.4" stop-color="#F5C77E"/>'
        '<stop offset="1" stop-color="#E9B56A"/></linearGradient></defs>',
        f'<rect width="{w}" height="{floor}" fill="url(#wall)"/>', grid,
        "".join(f'<path transform="translate({x} {y}) scale({sc})" fill-rule="evenodd" d="{gear_path}" '
                f'fill="#FFFFFF" fill-opacity="{o}"/>' for x, y, sc, o in gears if y < floor),
    ]
    ground = [
        f'<rect y="{floor}" width="{w}" height="{h - floor}" fill="url(#floor)"/>',
        f'<rect y="{floor}" width="{w}" height="14" fill="#E8B56A"/>',
        "".join(f'<rect x="{x}" y="{floor + 50}" width="120" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.35"/>'
                for x in range(40, w, 260)),
        "".join(f'<rect x="{x}" y="{floor + 260}" width="160" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.25"/>'
                for x in range(150, w, 320)),
        f'<ellipse cx="{w // 2}" cy="{floor + 12}" rx="330" ry="26" fill="#000000" fill-opacity="0.10"/>',
    ]
    return svg(w, h, "".join(wall + ground))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
    # The cards have a sheet of their own: only the two choosing screens show them, and the
    # building screen, which keeps the rest of the sheet, need not hold them.
    cards = {
        "choose_card_dino": card("dino", "f-green"),
        "choose_card_robot": card("robot", "f-blue"),
        "choose_card_fighter": card("plane", "f-orange"),
        "game_card_battle": game_card("dino", "f-green", battle_motif),
        "game_card_gallery": game_card("robot", "f-blue", gallery_motif),
        "game_card_plane": game_card("plane", "f-orange", plane_motif),
    }
    pictures = {
        "back_button": round_button(120, "f-orange", back_icon),
        "dialog_panel": panel(),
        "dialog_stars": three_stars(),
        "dialog_lock": lock(),
        "dialog_arrow": arrow_down(),
        "button_next_model": wide_button(220, 150, "f-green", next_model_icons),
        "button_play_game": wide_button(220, 150, "f-orange", battle_icons),
        "button_go_build": wide_button(240, 150, "f-green", go_icons),
        "assemble_stars": finish_stars(),
    }
    for folder, members in (("cards_ui", cards), ("assemble_ui", pictures)):
        sheet = os.path.join(assets, "sheets", "game", folder)
        for name, text in members.items():
            write(os.path.join(sheet, name + ".svg"), text)
    # The badge shows on the home screen too: a sheet of its own keeps the home screen from
    # decoding every building picture at start-up.
    write(os.path.join(assets, "sheets", "game", "combine", "five2one_badge.svg"), five2one_badge())
    write(os.path.join(assets, "pictures", "game", "bg_equipments.jpg.svg"), background())
    return 0


if __name__ == "__main__":
    sys.exit(main())
