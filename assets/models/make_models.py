#!/usr/bin/python3
"""Writes the four buildable models from their descriptions (dino.py, robot.py, plane.py,
combined.py): one SVG per part (a sprite sheet per model), the preview layout, one layout per
step and the model dictionary. Run it after changing a model; its outputs are committed so
the content pipeline picks them up like any hand-written source.

usage: make_models.py [ASSETS_DIR]   (default: the folder above this script)

A model module gives NAME, PARTS = [(part, (x, y, w, h), draw)] back to front in design
units with SVG's y down, and STEPS = [[part, ...], ...]. The places where the loose parts
wait are worked out here (tray_places): at full size, on their mark's side, apart.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

MODELS = ["dino", "robot", "plane", "combined"]
DESIGN_W, DESIGN_H = 1024, 768
MIN_TOUCH = 88          # the smallest a finger-sized part may be shown
FPS = 60


def centre(box):
    """Centre of an SVG box (y down) in design units (y up)."""
    x, y, w, h = box
    return x + w / 2, DESIGN_H - (y + h / 2)


def part_svg(box, drawing):
    x, y, w, h = box
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{x} {y} {w} {h}">\n{drawing}\n</svg>\n')


# Places (design units, SVG y down) a loose part may not cover: the back button's and the
# five-into-one button's corners.
BUTTON_CORNERS = [(0, 0, 170, 176), (854, 0, 170, 176)]
EDGE = 12               # loose parts keep this far from the screen's edges
MARK_GAP = 36           # and this far from their own mark (the drop counts within 10)
PART_GAP = 16           # and this far from each other (their 5-unit hit margins never meet)
CENTRAL = 24            # a mark this close to the middle belongs to neither side
GRID = 6                # candidate places are tried on a grid this fine


def gap_between(a, b):
    """The larger of the horizontal and vertical gaps between two boxes (negative: overlap)."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return max(bx - (ax + aw), ax - (bx + bw), by - (ay + ah), ay - (by + bh))


def overlap_area(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    w = min(ax + aw, bx + bw) - max(ax, bx)
    h = min(ay + ah, by + bh) - max(ay, by)
    return w * h if w > 0 and h > 0 else 0


def side_of(box):
    cx = box[0] + box[2] / 2
    if abs(cx - DESIGN_W / 2) < CENTRAL:
        return None
    return "left" if cx < DESIGN_W / 2 else "right"


def tray_places(model, step):
    """Where every loose part of a step waits: {part: (x, y, 1.0, side)}, centre in design
    units with y up.

    Each part is shown at the size of its mark, on its mark's side of the screen (a part
    whose mark is in the middle takes either), clear of its own mark so that it has to be
    carried there, clear of every other loose part (a touch always finds the part it is on)
    and of the two corner buttons. Among the places left it takes the one that lies least
    within the finished model's box and hides least of the model, and then the one nearest
    its mark; a mirror-image twin takes the mirrored place of its twin when that is free."""
    boxes = {name: box for name, box, _ in model.PARTS}
    built = {p for s in model.STEPS[:model.STEPS.index(step)] for p in s}
    model_boxes = [boxes[p] for p in boxes if p in built or p in step]
    # The whole finished model's box: the tray is what lies around it.
    left = min(b[0] for b in boxes.values())
    top = min(b[1] for b in boxes.values())
    hull = (left, top, max(b[0] + b[2] for b in boxes.values()) - left,
            max(b[1] + b[3] for b in boxes.values()) - top)
    placed = {}
    for name in sorted(step, key=lambda p: -boxes[p][2] * boxes[p][3]):
        box = boxes[name]
        w, h = box[2], box[3]
        side = side_of(box)
        twin = next((p for p in placed if boxes[p][1:] == box[1:] and
                     abs(boxes[p][0] + w / 2 - (DESIGN_W - box[0] - w / 2)) < 1), None)

        def allowed(x, y):
            candidate = (x, y, w, h)
            cx = x + w / 2
            if side == "left" and cx >= DESIGN_W / 2 or side == "right" and cx <= DESIGN_W / 2:
                return False
            if gap_between(candidate, box) < MARK_GAP:
                return False
            if any(gap_between(candidate, placed[p]) < PART_GAP for p in placed):
                return False
            return not any(overlap_area(candidate, corner) for corner in BUTTON_CORNERS)

        def cost(x, y):
            candidate = (x, y, w, h)
            hidden = sum(overlap_area(candidate, b) for b in model_boxes)
            distance = ((x - box[0]) ** 2 + (y - box[1]) ** 2) ** 0.5
            return 4 * overlap_area(candidate, hull) + 4 * hidden + 40 * distance

        best = None
        if twin:
            tx, ty, _, _ = placed[twin]
            mirrored = (DESIGN_W - tx - w, ty)
            if allowed(*mirrored):
                best = mirrored
        if best is None:
            spots = [(x, y) for x in range(EDGE, DESIGN_W - EDGE - w + 1, GRID)
                     for y in range(EDGE, DESIGN_H - EDGE - h + 1, GRID) if allowed(x, y)]
            if not spots:
                raise SystemExit(f"{model.NAME}: no place for {name} at full size")
            best = min(spots, key=lambda spot: cost(*spot))
        placed[name] = (best[0], best[1], w, h)
    places = {}
    for name, (x, y, w, h) in placed.items():
        cx, cy = centre((x, y, w, h))
        places[name] = (cx, round(cy, 1), 1.0, "left" if cx < DESIGN_W / 2 else "right")
    return places


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def sprite(name, frame, pos, extra=""):
    return (f'    <sprite name="{name}" image="{frame}" source="frame" '
            f'position="{fmt(pos[0])},{fmt(pos[1])}"{extra}/>')


def dest_block(model, built, marks):
    """The model as far as it is built: earlier parts whole, this step's marks."""
    lines = ['  <node name="node_dest" size="1024,768" anchor="0.5,0.5" position="512,384">']
    for name, box, _ in model.PARTS:
        frame = f"{model.NAME}_{name}.png"
        if name in built:
            lines.append(sprite(f"built_{name}", frame, centre(box)))
        elif name in marks:
            lines.append(sprite(f"part_{name}_dest", frame, centre(box)))
    lines.append("  </node>")
    return lines


def step_layout(model, index):
    step = model.STEPS[index]
    built = {p for s in model.STEPS[:index] for p in s}
    last = index == len(model.STEPS) - 1
    places = tray_places(model, step)
    out = ['<layout size="1024,768" fps="60">',
           f'  <!-- generated by assets/models/make_models.py: {model.NAME} step {index + 1} -->',
           f'  <sheet file="{model.NAME}.plist"/>', '  <sheet file="assemble_ui.plist"/>']
    out += dest_block(model, built, set(step))
    if last:
        out.append('  <sprite name="fx_stars" image="assemble_stars.png" source="frame" '
                   'position="512,400" visible="false" scale="0"/>')
    out.append('  <node name="node_parts">')
    # Every loose part sits in its own slot, so the entrance moves the slot and the part
    # keeps its own place inside it for dragging.
    for name in step:
        x, y, scale, side = places[name]
        out.append(f'    <node name="slot_{name}" position="{fmt(x)},{fmt(y)}">')
        extra = f' scale="{scale}"' if scale != 1.0 else ""
        out.append(f'      <sprite name="part_{name}" image="{model.NAME}_{name}.png" '
                   f'source="frame" position="0,0"{extra}/>')
        out.append('    </node>')
    out.append('  </node>')

    # Entrance: the slots fly in from their side one after another (backOut settles them).
    enter_end = 30 + 8 * (len(step) - 1)
    tracks = []
    for k, name in enumerate(step):
        x, y, _, side = places[name]
        # From beyond the edge of even a 20:9 screen, where the layout's edge is well inside.
        half = {n: b for n, b, _ in model.PARTS}[name][2] / 2
        start_x = -half - 380 if side == "left" else DESIGN_W + half + 380
        f0 = 8 * k
        tracks.append(f'    <track target="node_parts/slot_{name}" property="position">\n'
                      f'      <key frame="{f0}" value="{fmt(start_x)},{fmt(y)}" ease="backOut"/>\n'
                      f'      <key frame="{f0 + 30}" value="{fmt(x)},{fmt(y)}"/>\n'
                      f'    </track>')
    # Leaving: the model gives a happy bounce; the finished one a bigger one with stars.
    l0 = enter_end + 1
    if last:
        l1 = l0 + 75
        tracks.append(f'    <track target="node_dest" property="scale">\n'
                      f'      <key frame="{l0}" value="1" ease="sineOut"/>\n'
                      f'      <key frame="{l0 + 12}" value="1.12" ease="sineInOut"/>\n'
                      f'      <key frame="{l0 + 24}" value="0.96" ease="backOut"/>\n'
                      f'      <key frame="{l0 + 40}" value="1"/>\n'
                      f'    </track>')
        tracks.append(f'    <track target="node_dest" property="rotation">\n'
                      f'      <key frame="{l0}" value="0" ease="sineInOut"/>\n'
                      f'      <key frame="{l0 + 10}" value="-3" ease="sineInOut"/>\n'
                      f'      <key frame="{l0 + 20}" value="3" ease="sineInOut"/>\n'
                      f'      <key frame="{l0 + 30}" value="0"/>\n'
                      f'    </track>')
        tracks.append(f'    <track target="fx_stars" property="visible">\n'
                      f'      <key frame="0" value="false"/>\n'
                      f'      <key frame="{l0 + 12}" value="true"/>\n'
                      f'    </track>')
        tracks.append(f'    <track target="fx_stars" property="scale">\n'
                      f'      <key frame="{l0 + 12}" value="0" ease="backOut"/>\n'
                      f'      <key frame="{l0 + 40}" value="1"/>\n'
                      f'    </track>')
        tracks.append(f'    <track target="fx_stars" property="rotation">\n'
                      f'      <key frame="{l0 + 12}" value="-20" ease="sineOut"/>\n'
                      f'      <key frame="{l1}" value="0"/>\n'
                      f'    </track>')
    else:
        l1 = l0 + 30
        tracks.append(f'    <track target="node_dest" property="scale">\n'
                      f'      <key frame="{l0}" value="1" ease="sineOut"/>\n'
                      f'      <key frame="{l0 + 10}" value="1.07" ease="backOut"/>\n'
                      f'      <key frame="{l1}" value="1"/>\n'
                      f'    </track>')
    out.append('  <timeline>')
    out.append(f'    <animation name="entering" from="0" to="{enter_end}"/>')
    out.append(f'    <animation name="leaving" from="{l0}" to="{l1}"/>')
    out += tracks
    out.append('  </timeline>')
    out.append('</layout>')
    return "\n".join(out) + "\n"


def preview_layout(model):
    out = ['<layout size="1024,768" fps="60">',
           f'  <!-- generated by assets/models/make_models.py: {model.NAME} finished -->',
           f'  <sheet file="{model.NAME}.plist"/>',
           '  <node name="node_model">']
    for name, box, _ in model.PARTS:
        out.append(sprite(f"part_{name}_dest", f"{model.NAME}_{name}.png", centre(box)))
    out += ['  </node>', '</layout>']
    return "\n".join(out) + "\n"


def model_dictionary(model):
    steps = "".join(f"    <dict><key>name</key><string>{model.NAME}_step{k + 1}.csb</string></dict>\n"
                    for k in range(len(model.STEPS)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            f'  <key>preview_layer</key><string>{model.NAME}_preview.csb</string>\n'
            f'  <key>assemble_layer</key>\n  <array>\n{steps}  </array>\n</dict>\n</plist>\n')


def check(model):
    names = [n for n, _, _ in model.PARTS]
    stepped = [p for s in model.STEPS for p in s]
    assert sorted(names) == sorted(stepped), f"{model.NAME}: steps must use every part once"
    assert len(model.STEPS) >= 3 and all(2 <= len(s) <= 5 for s in model.STEPS), model.NAME
    for n, (_, _, w, h), _ in model.PARTS:
        assert n.isalnum(), f"{model.NAME}: part name {n} must be letters and digits"
        assert w >= MIN_TOUCH and h >= MIN_TOUCH, f"{model.NAME}: {n} smaller than a finger"


def required_lines(model):
    """The asset check's lines for one model: what the assembly code looks up by name."""
    lines = [f"# {model.NAME}", f"file equipments/{model.NAME}.xml",
             f"file {model.NAME}_preview.csb"]
    for name, _, _ in model.PARTS:
        lines.append(f"layout {model.NAME}_preview.csb find part_{name}_dest sprite")
    for k, step in enumerate(model.STEPS):
        layout = f"{model.NAME}_step{k + 1}.csb"
        lines += [f"file {layout}", f"layout {layout} child node_dest node",
                  f"layout {layout} animation entering", f"layout {layout} animation leaving"]
        for name in step:
            lines.append(f"layout {layout} find part_{name} sprite")
            lines.append(f"layout {layout} child node_dest/part_{name}_dest sprite")
    return lines


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
    required = ["# The buildable models (generated by assets/models/make_models.py)."]
    for module in MODELS:
        model = importlib.import_module(module)
        check(model)
        sheet = os.path.join(assets, "sheets", "equipments", model.NAME)
        if os.path.isdir(sheet):
            for old in os.listdir(sheet):
                os.remove(os.path.join(sheet, old))
        for name, box, draw in model.PARTS:
            write(os.path.join(sheet, f"{model.NAME}_{name}.svg"), part_svg(box, draw()))
        layouts = os.path.join(assets, "layouts", "equipments")
        write(os.path.join(layouts, f"{model.NAME}_preview.layout.xml"), preview_layout(model))
        for k in range(len(model.STEPS)):
            write(os.path.join(layouts, f"{model.NAME}_step{k + 1}.layout.xml"), step_layout(model, k))
        write(os.path.join(assets, "data", "equipments", f"{model.NAME}.xml"), model_dictionary(model))
        required += required_lines(model)
    write(os.path.join(assets, "required", "assembly_models.txt"), "\n".join(required) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
