"""Draws each step of a model as it appears at its start (marks faint, loose parts in their
tray places) into OUT_DIR/<model>_step<k>.svg, for looking at the art without the game."""
import importlib
import os
import sys

import make_models as mm

out_dir = sys.argv[1]
for module in mm.MODELS:
    model = importlib.import_module(module)
    draws = {n: (box, d) for n, box, d in model.PARTS}
    for k, step in enumerate(model.STEPS):
        built = {p for s in model.STEPS[:k] for p in s}
        svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768">',
               '<rect width="1024" height="768" fill="#BDEBFF"/>']
        for n, box, d in model.PARTS:
            if n in built:
                svg.append(d())
            elif n in step:
                svg.append(f'<g opacity="{85 / 255:.3f}">{d()}</g>')
        for n, (x, y, s, side) in mm.tray_places(model, step).items():
            (bx, by, bw, bh), d = draws[n]
            cx, cy = bx + bw / 2, by + bh / 2
            svg.append(f'<g transform="translate({x} {768 - y}) scale({s}) translate({-cx} {-cy})">{d()}</g>')
        svg.append('</svg>')
        open(os.path.join(out_dir, f"{model.NAME}_step{k + 1}.svg"), "w").write("\n".join(svg))
