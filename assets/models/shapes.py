"""Small drawing helpers for the model art: every helper returns an SVG fragment that uses the
shared palette classes (f-<colour>, outline, thin, hl, shade)."""


def rrect(x, y, w, h, r, cls, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" class="{cls}" {extra}/>'


def circle(cx, cy, r, cls):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" class="{cls}"/>'


def ellipse(cx, cy, rx, ry, cls):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" class="{cls}"/>'


def path(d, cls, extra=""):
    return f'<path d="{d}" class="{cls}" {extra}/>'


def line(x1, y1, x2, y2, cls="thin"):
    return f'<path d="M{x1},{y1} L{x2},{y2}" class="{cls} f-none"/>'


def bolt(x, y, small=True):
    """A bolt head with a cross slot (18 units across small, 28 large)."""
    r = 9 if small else 14
    s = 4 if small else 7
    w = 3 if small else 4
    return (f'<circle cx="{x}" cy="{y}" r="{r}" class="f-steel thin"/>'
            f'<path d="M{x - s},{y} H{x + s} M{x},{y - s} V{y + s}" fill="none" '
            f'stroke="#2B2240" stroke-width="{w}" stroke-linecap="round"/>')


def group(transform, *parts):
    return f'<g transform="{transform}">' + "".join(parts) + "</g>"
