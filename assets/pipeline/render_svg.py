#!/usr/bin/python3
"""Draws one SVG picture to a PNG or JPEG file.

Before drawing, the shared palette stylesheet and the reusable pieces (<defs> of the pieces
file) are put right after the picture's opening <svg> tag, so every picture can use the
palette classes (f-red, outline, ...) and <use href="#bolt"/> without copying them.
The picture is drawn at its own width and height (1 SVG unit = 1 pixel = 1 design unit).

usage: render_svg.py SOURCE.svg OUT.png|OUT.jpg --css palette.css --pieces pieces.svg
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def shared_block(css_path, pieces_path):
    with open(css_path, encoding="utf-8") as f:
        css = f.read()
    with open(pieces_path, encoding="utf-8") as f:
        pieces = f.read()
    defs = re.search(r"<defs>(.*)</defs>", pieces, re.S)
    return "<style><![CDATA[" + css + "]]></style><defs>" + (defs.group(1) if defs else "") + "</defs>"


def prepare(svg_text, block):
    opening = re.search(r"<svg\b[^>]*>", svg_text)
    if not opening:
        return None
    text = svg_text[: opening.end()] + block + svg_text[opening.end():]
    if "xmlns:xlink" not in text[: opening.end() + 200]:
        text = text.replace("<svg", '<svg xmlns:xlink="http://www.w3.org/1999/xlink"', 1)
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--css", required=True)
    ap.add_argument("--pieces", required=True)
    args = ap.parse_args()

    with open(args.source, encoding="utf-8") as f:
        text = prepare(f.read(), shared_block(args.css, args.pieces))
    if text is None:
        print(f"render_svg: {args.source}: no <svg> element", file=sys.stderr)
        return 1
    out_dir = os.path.dirname(os.path.abspath(args.out))
    os.makedirs(out_dir, exist_ok=True)
    jpeg = args.out.lower().endswith((".jpg", ".jpeg"))
    with tempfile.TemporaryDirectory(dir=out_dir) as tmp:
        svg_path = os.path.join(tmp, "picture.svg")
        png_path = os.path.join(tmp, "picture.png")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run(["rsvg-convert", "-f", "png", "-o", png_path, svg_path])
        if done.returncode != 0:
            print(f"render_svg: {args.source}: rsvg-convert failed", file=sys.stderr)
            return 1
        if jpeg:
            from PIL import Image
            Image.open(png_path).convert("RGB").save(png_path + ".jpg", "JPEG", quality=90)
            os.replace(png_path + ".jpg", args.out)
        else:
            os.replace(png_path, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
