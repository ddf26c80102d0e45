"""The robot ("sjlr"): a blue and red robot seen from the front, standing on the ground at
y 700. Coordinates: the 1024 x 768 design screen, SVG y down."""
from shapes import rrect, circle, ellipse, path, bolt, group

NAME = "sjlr"


def leg(c):
    return "".join([
        rrect(c - 30, 470, 60, 110, 20, "f-blue outline"),
        rrect(c - 22, 480, 16, 80, 8, "hl"),
        rrect(c - 42, 576, 84, 84, 22, "f-red outline"),
        rrect(c - 58, 650, 116, 50, 20, "f-dsteel outline"),
        circle(c, 578, 22, "f-steel outline"),
        bolt(c, 578),
    ])


def arm(shoulder_x, sign):
    """sign -1 for the arm on the viewer's left."""
    x = shoulder_x
    return "".join([
        rrect(x - 30, 262, 60, 170, 26, "f-blue outline"),
        rrect(x - 20, 272, 16, 120, 8, "hl"),
        rrect(x - 34, 340, 68, 22, 10, "f-yellow thin"),
        circle(x, 250, 42, "f-red outline"),
        ellipse(x - 12, 236, 16, 12, "hl"),
        bolt(x, 250),
        rrect(x - 38, 420, 76, 62, 26, "f-yellow outline"),
        path(f"M{x - 20},{448} H{x + 20}", "thin f-none"),
    ])


PARTS = [
    ("legl", (396, 462, 132, 246), lambda: leg(462)),
    ("legr", (496, 462, 132, 246), lambda: leg(562)),
    ("waist", (400, 416, 224, 98), lambda: "".join([
        rrect(406, 432, 212, 66, 24, "f-dsteel outline"),
        circle(512, 465, 42, "f-yellow outline"),
        circle(512, 465, 18, "f-orange thin"),
        bolt(436, 465), bolt(588, 465),
    ])),
    ("torso", (370, 208, 284, 244), lambda: "".join([
        path("M384,232 Q384,214 404,214 L620,214 Q640,214 640,232 L614,424 Q612,444 592,444 "
             "L432,444 Q412,444 410,424 Z", "f-blue outline"),
        path("M408,240 Q460,226 520,226", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="14" stroke-linecap="round"'),
        rrect(430, 370, 164, 40, 16, "f-sky outline"),
        path("M452,390 H572", "thin f-none"),
        bolt(410, 236), bolt(614, 236), bolt(440, 420), bolt(584, 420),
    ])),
    ("head", (436, 56, 152, 172), lambda: "".join([
        path("M512,110 V74", "outline f-none"),
        circle(512, 70, 14, "f-red outline"),
        rrect(488, 200, 48, 26, 8, "f-dsteel outline"),
        rrect(448, 106, 128, 104, 34, "f-white outline"),
        rrect(464, 132, 96, 44, 20, "f-sky outline"),
        circle(490, 154, 10, "f-outline"), circle(534, 154, 10, "f-outline"),
        path("M494,190 Q512,200 530,190", "thin f-none"),
        rrect(460, 114, 44, 12, 6, "hl"),
        bolt(452, 158), bolt(572, 158),
    ])),
    ("arml", (300, 202, 124, 288), lambda: arm(362, -1)),
    ("armr", (600, 202, 124, 288), lambda: arm(662, 1)),
    ("chest", (448, 246, 128, 112), lambda: "".join([
        rrect(454, 252, 116, 100, 30, "f-yellow outline"),
        path("M522,262 L484,308 L510,308 L498,344 L542,292 L514,292 Z", "f-red outline"),
        rrect(466, 262, 30, 12, 6, "hl"),
    ])),
]

# Standing first, then body and head, then arms and the chest badge that brings it to life.
STEPS = [["legl", "legr", "waist"], ["torso", "head"], ["arml", "armr", "chest"]]
