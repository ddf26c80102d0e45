#!/usr/bin/python3
"""Writes the four buildable models from their descriptions (dino.py, robot.py, plane.py,
combined.py): one SVG per part (a sprite sheet per model), the preview layout, one layout per
step and the model dictionary. Run it after changing a model; its outputs are committed so
the content pipeline picks them up like any hand-written source.

usage: make_models.py [ASSETS_DIR]   (default: the folder above this script)

A model module gives NAME, PARTS = [(part, (x, y, w, h), draw)] back to front in design
units with SVG's y down, and STEPS = [[part, ...], ...]. Tray places of the loose parts are
worked out here: two columns beside the model, each part scaled down only as far as needed.
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

MODELS = ["dino", "robot", "plane", "combined"]
DESIGN_W, DESIGN_H = 1024, 768
# The loose parts wait in two columns; the corners above y 590 hold the back button and the
# five-into-one button.
COLUMNS = {"left": (20, 250), "right": (774, 1004)}
COLUMN_BOTTOM, COLUMN_TOP = 24, 590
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


def tray_places(model, step):
    """Place and scale of every loose part of a step: {part: (x, y, scale, side)}.

    A part waits on the side away from its mark, so it never starts on it and every part
    travels across; a side with two more parts than the other gives away the part whose
    mark is nearest the middle, when that part fits there without touching its mark."""
    boxes = {name: box for name, box, _ in model.PARTS}
    sides = {"left": [], "right": []}
    central = [p for p in step if abs(centre(boxes[p])[0] - DESIGN_W / 2) < 60]
    for name in step:
        if name not in central:
            sides["right" if centre(boxes[name])[0] < DESIGN_W / 2 else "left"].append(name)
    # A part in the middle of the model goes where the column is shortest.
    for name in sorted(central, key=lambda p: -boxes[p][3]):
        height = {side: sum(boxes[p][3] for p in names) for side, names in sides.items()}
        sides[min(("left", "right"), key=lambda side: (height[side], side))].append(name)
    while abs(len(sides["left"]) - len(sides["right"])) > 1:
        full, empty = ("left", "right") if len(sides["left"]) > len(sides["right"]) else ("right", "left")
        mover = min(sides[full], key=lambda p: abs(centre(boxes[p])[0] - DESIGN_W / 2))
        sides[full].remove(mover)
        sides[empty].append(mover)
        if any(touches_mark(model, p, place) for p, place in column_places(model, sides).items()):
            sides[empty].remove(mover)
            sides[full].append(mover)
            break
    places = column_places(model, sides)
    for name, place in places.items():
        if touches_mark(model, name, place):
            print(f"warning: {model.NAME} {name} starts on its mark", file=sys.stderr)
    return places


def column_places(model, sides):
    boxes = {name: box for name, box, _ in model.PARTS}
    places = {}
    for side, names in sides.items():
        if not names:
            continue
        x0, x1 = COLUMNS[side]
        # Top to bottom in the order of the marks, so the tray reads like the model.
        names = sorted(names, key=lambda p: -centre(boxes[p])[1])
        gap = 16
        room = COLUMN_TOP - COLUMN_BOTTOM - gap * len(names)
        shrink = min(1.0, room / sum(boxes[p][3] for p in names))
        scales = [round(min(1.0, (x1 - x0) / boxes[p][2], shrink), 3) for p in names]
        used = sum(boxes[p][3] * s for p, s in zip(names, scales))
        spare = (COLUMN_TOP - COLUMN_BOTTOM - used) / len(names)
        top = COLUMN_TOP
        for name, scale in zip(names, scales):
            w, h = boxes[name][2], boxes[name][3]
            if min(w, h) * scale < MIN_TOUCH:
                print(f"warning: {model.NAME} {name} is only {min(w, h) * scale:.0f} units at "
                      f"scale {scale:.2f}", file=sys.stderr)
            cy = top - spare / 2 - h * scale / 2
            top -= spare + h * scale
            places[name] = ((x0 + x1) / 2, round(cy, 1), scale, side)
    return places


def touches_mark(model, name, place):
    """Whether a loose part at its tray place would already count as dropped on its mark."""
    box = {n: b for n, b, _ in model.PARTS}[name]
    mx, my = centre(box)
    x, y, scale, _ = place
    w, h = box[2], box[3]
    return abs(x - mx) <= (w * scale + w) / 2 + 10 and abs(y - my) <= (h * scale + h) / 2 + 10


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
        start_x = -160 if side == "left" else DESIGN_W + 160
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
