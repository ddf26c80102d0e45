"""Draws every model whole into one SVG for looking at the art: preview.py MODULE OUT.svg"""
import importlib
import sys

mod = importlib.import_module(sys.argv[1])
out = ['<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768">',
       '<rect width="1024" height="768" fill="#BDEBFF"/>']
for name, (x, y, w, h), draw in mod.PARTS:
    out.append(draw())
    if len(sys.argv) > 3:
        out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="red" stroke-width="1"/>')
out.append("</svg>")
open(sys.argv[2], "w").write("\n".join(out))
