"""The dinosaur-like fighting machine ("sjl"): a green mech seen from the side, facing right,
with a back cannon. Coordinates: the 1024 x 768 design screen, SVG y down, ground at y 700."""
from shapes import rrect, circle, ellipse, path, bolt, group

NAME = "sjl"


def leg(x, dark):
    """One leg: armoured thigh, steel knee, shin and a three-toed orange foot; x = leg centre."""
    body = "f-teal" if dark else "f-green"
    return "".join([
        rrect(x - 22, 540, 44, 110, 14, "f-dsteel outline"),
        path(f"M{x - 70},{700} Q{x - 72},{650} {x - 30},{646} L{x + 40},{646} "
             f"Q{x + 86},{650} {x + 84},{700} Z", "f-orange outline"),
        path(f"M{x - 40},{700} V{676} M{x + 4},{700} V{676} M{x + 48},{700} V{676}", "thin f-none"),
        ellipse(x, 468, 58, 76, f"{body} outline"),
        ellipse(x - 18, 440, 22, 34, "hl"),
        circle(x, 544, 24, "f-steel outline"),
        bolt(x, 544),
        bolt(x + 22, 490),
    ])


PARTS = [
    # name, box (x, y, w, h) in design units, drawing; listed back to front.
    ("legback", (402, 386, 160, 320), lambda: leg(478, dark=True)),
    ("tail", (226, 290, 214, 172), lambda: "".join([
        path("M436,300 Q330,300 236,428 Q228,452 256,452 Q340,424 436,424 Z", "f-green outline"),
        path("M380,318 L396,410 M320,346 L344,428", "thin f-none"),
        path("M356,312 Q300,330 262,400", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.4" stroke-width="10" stroke-linecap="round"'),
        bolt(410, 362),
    ])),
    ("body", (392, 244, 306, 236), lambda: "".join([
        path("M398,340 Q406,250 530,250 L612,250 Q692,254 692,344 Q690,454 600,474 "
             "L470,474 Q396,462 398,340 Z", "f-green outline"),
        path("M440,420 Q520,452 640,420 Q630,462 590,466 L480,466 Q448,458 440,420 Z", "f-cream thin"),
        path("M430,300 Q470,266 540,266", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="14" stroke-linecap="round"'),
        rrect(500, 320, 110, 72, 18, "f-yellow outline"),
        circle(555, 356, 20, "f-red outline"),
        bolt(430, 360), bolt(662, 330), bolt(520, 300), bolt(600, 300),
    ])),
    ("plates", (394, 170, 156, 108), lambda: "".join([
        path("M400,268 L426,196 Q436,176 448,196 L476,262 Z", "f-orange outline"),
        path("M462,262 L492,184 Q502,166 514,184 L544,258 Z", "f-orange outline"),
        path("M430,208 L420,240 M496,196 L484,232", "thin f-none"),
    ])),
    ("cannon", (500, 84, 290, 176), lambda: "".join([
        rrect(526, 172, 96, 84, 20, "f-dsteel outline"),
        rrect(560, 98, 200, 52, 24, "f-steel outline"),
        rrect(742, 90, 42, 68, 14, "f-red outline"),
        rrect(548, 140, 56, 46, 12, "f-steel outline"),
        rrect(578, 108, 150, 12, 6, "hl"),
        bolt(574, 214), bolt(600, 124),
    ])),
    ("legfront", (522, 386, 164, 320), lambda: leg(600, dark=False)),
    ("arm", (610, 328, 146, 124), lambda: "".join([
        group("rotate(28 646 360)",
              rrect(640, 344, 78, 34, 16, "f-green outline"),
              path("M712,346 Q748,334 750,354 Q734,358 716,360 Z", "f-yellow outline"),
              path("M712,376 Q748,388 750,368 Q734,364 716,362 Z", "f-yellow outline")),
        circle(646, 360, 26, "f-steel outline"),
        bolt(646, 360),
    ])),
    ("head", (612, 128, 218, 184), lambda: "".join([
        path("M632,176 Q640,134 690,134 L782,144 Q824,150 824,190 L824,226 L708,236 "
             "L706,276 Q704,304 676,304 L648,304 Q618,302 620,268 Z", "f-green outline"),
        path("M706,244 L812,238 Q818,276 786,284 L712,290 Z", "f-green outline"),
        path("M722,236 L732,252 L742,235 M758,233 L768,250 L778,232 M794,231 L802,246 L810,230",
             "f-white thin"),
        path("M650,160 Q670,146 700,146", "hl f-none", 'stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="12" stroke-linecap="round"'),
        circle(742, 182, 22, "f-yellow outline"),
        circle(748, 182, 9, "f-outline"),
        path("M712,158 L770,148", "outline f-none"),
        bolt(660, 260),
    ])),
]

# Three steps: the frame first, then what makes it a dinosaur, then its weapons.
STEPS = [["legback", "legfront", "body"], ["tail", "head"], ["plates", "cannon", "arm"]]
