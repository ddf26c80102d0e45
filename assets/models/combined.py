"""The five-into-one machine ("five2one"): five machines joined into one big robot - two
vehicle legs, a truck body with wings, a drill arm and a cannon arm, and a crested helmet.
Coordinates: the 1024 x 768 design screen, SVG y down."""
from shapes import rrect, circle, ellipse, path, bolt, group

NAME = "five2one"


def mirror(svg):
    return group("translate(1024 0) scale(-1 1)", svg)


def leg(colour):
    """The leg on the viewer's left (centre x 452); the other one is its mirror image."""
    c = 452
    return "".join([
        rrect(c - 36, 460, 72, 124, 22, f"{colour} outline"),
        rrect(c - 26, 470, 16, 90, 8, "hl"),
        rrect(c - 48, 572, 96, 88, 24, f"{colour} outline"),
        rrect(c - 58, 650, 120, 50, 20, "f-dsteel outline"),
        circle(c - 50, 606, 34, "f-dsteel outline"),
        circle(c - 50, 606, 14, "f-steel thin"),
        bolt(c + 16, 520),
    ])


def wing():
    return "".join([
        path("M470,300 L330,130 Q318,116 310,134 L300,300 Q300,330 330,330 Z", "f-orange outline"),
        path("M452,292 L340,170 M420,300 L320,200", "thin f-none"),
        path("M314,150 L312,280", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.4" stroke-width="10" stroke-linecap="round"'),
    ])


PARTS = [
    ("wings", (290, 108, 444, 230), lambda: "".join([wing(), mirror(wing())])),
    ("legl", (358, 452, 162, 256), lambda: leg("f-green")),
    ("legr", (504, 452, 162, 256), lambda: mirror(leg("f-teal"))),
    ("torso", (384, 222, 256, 256), lambda: "".join([
        rrect(390, 228, 244, 244, 40, "f-red outline"),
        rrect(414, 248, 196, 70, 20, "f-sky outline"),
        path("M430,262 L470,262", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="10" stroke-linecap="round"'),
        rrect(446, 346, 132, 90, 16, "f-steel outline"),
        path("M462,368 H562 M462,390 H562 M462,412 H562", "thin f-none"),
        circle(420, 440, 16, "f-yellow outline"), circle(604, 440, 16, "f-yellow outline"),
        bolt(410, 340), bolt(614, 340),
    ])),
    ("arml", (288, 222, 120, 296), lambda: "".join([
        rrect(312, 300, 64, 140, 26, "f-yellow outline"),
        rrect(322, 310, 16, 100, 8, "hl"),
        path("M318,440 L370,440 L344,512 Z", "f-steel outline"),
        path("M326,460 L362,452 M334,482 L356,476", "thin f-none"),
        rrect(294, 228, 108, 86, 30, "f-yellow outline"),
        bolt(348, 270),
    ])),
    ("armr", (616, 222, 120, 296), lambda: "".join([
        rrect(648, 300, 64, 140, 26, "f-purple outline"),
        rrect(658, 310, 16, 100, 8, "hl"),
        rrect(640, 430, 80, 44, 14, "f-dsteel outline"),
        rrect(656, 468, 48, 44, 12, "f-steel outline"),
        circle(680, 494, 10, "f-outline"),
        rrect(622, 228, 108, 86, 30, "f-purple outline"),
        bolt(676, 270),
    ])),
    ("head", (458, 124, 108, 116), lambda: "".join([
        rrect(490, 214, 44, 22, 8, "f-dsteel outline"),
        rrect(464, 130, 96, 90, 32, "f-white outline"),
        rrect(476, 160, 72, 30, 14, "f-blue outline"),
        path("M486,174 H538", "f-none", 'stroke="#7FD8FF" stroke-width="8" stroke-linecap="round"'),
        rrect(474, 138, 30, 10, 5, "hl"),
    ])),
    ("crest", (446, 62, 132, 96), lambda: "".join([
        path("M512,146 L454,72 Q450,64 460,66 L512,104 L564,66 Q574,64 570,72 Z", "f-yellow outline"),
        circle(512, 124, 18, "f-red outline"),
    ])),
]

# Legs, then body and wings, then the two arm machines, then the helmet and its crest.
STEPS = [["legl", "legr"], ["wings", "torso"], ["arml", "armr"], ["head", "crest"]]
