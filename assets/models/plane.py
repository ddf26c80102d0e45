"""The fighter plane ("sjlp"): seen from above, nose up. Coordinates: the 1024 x 768 design
screen, SVG y down."""
from shapes import rrect, circle, ellipse, path, bolt, group


def mirror(svg):
    return group("translate(1024 0) scale(-1 1)", svg)


NAME = "sjlp"


def wing():
    return "".join([
        path("M472,330 L472,520 L236,566 Q206,570 218,542 Z", "f-blue outline"),
        path("M456,380 L292,520", "f-none", 'stroke="#FFD23F" stroke-width="18" stroke-linecap="round"'),
        path("M462,360 L300,500", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="8" stroke-linecap="round"'),
        bolt(446, 496), bolt(360, 522),
    ])


def tail():
    return "".join([
        path("M476,598 L476,682 L366,702 Q342,704 352,684 Z", "f-red outline"),
        bolt(452, 670),
    ])


def missile():
    return "".join([
        rrect(300, 470, 40, 150, 20, "f-white outline"),
        rrect(346, 470, 40, 150, 20, "f-white outline"),
        path("M300,500 H340 M346,500 H386", "outline f-none"),
        path("M304,616 L292,640 L328,630 Z M382,616 L394,640 L358,630 Z", "f-orange thin"),
        rrect(306, 474, 28, 22, 10, "f-red thin"), rrect(352, 474, 28, 22, 10, "f-red thin"),
    ])


PARTS = [
    ("wingl", (204, 324, 274, 250), wing),
    ("wingr", (546, 324, 274, 250), lambda: mirror(wing())),
    ("taill", (340, 592, 142, 116), tail),
    ("tailr", (542, 592, 142, 116), lambda: mirror(tail())),
    ("fuselage", (446, 76, 132, 640), lambda: "".join([
        path("M512,84 Q560,150 562,280 L562,640 Q562,672 540,680 L484,680 Q462,672 462,640 "
             "L462,280 Q464,150 512,84 Z", "f-steel outline"),
        path("M512,84 Q542,120 552,168 L472,168 Q482,120 512,84 Z", "f-red outline"),
        rrect(470, 680, 84, 30, 12, "f-dsteel outline"),
        path("M480,200 Q484,150 504,112", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="10" stroke-linecap="round"'),
        path("M512,360 V620", "thin f-none"),
        bolt(486, 400), bolt(538, 400), bolt(486, 560), bolt(538, 560),
    ])),
    ("cockpit", (454, 176, 116, 168), lambda: "".join([
        ellipse(512, 260, 52, 80, "f-yellow outline"),
        ellipse(512, 256, 34, 60, "f-sky outline"),
        ellipse(500, 236, 12, 26, "hl"),
    ])),
    ("missilel", (286, 464, 114, 182), missile),
    ("missiler", (624, 464, 114, 182), lambda: mirror(missile())),
]

# The body with its cockpit first, then wings and tail, then the missiles.
STEPS = [["fuselage", "cockpit"], ["wingl", "wingr", "taill", "tailr"], ["missilel", "missiler"]]
