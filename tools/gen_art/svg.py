"""Tiny SVG writer used by gen_art.py."""
import math

NS = 'xmlns="http://www.w3.org/2000/svg" xmlns:tavlo="urn:tavlo:art"'


def f(v):
    """Number formatting: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


class Doc:
    def __init__(self, width, height, crop=False, pivot=None, border=None):
        self.w, self.h = width, height
        self.crop, self.pivot, self.border = crop, pivot, border
        self.defs = []
        self.items = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def add(self, s):
        self.items.append(s)
        return self

    def define(self, s):
        self.defs.append(s)

    def text(self):
        root = [f'<svg {NS} width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}"']
        if self.crop:
            root.append('tavlo:crop="1"')
        if self.pivot is not None:
            root.append(f'tavlo:pivot="{f(self.pivot[0])} {f(self.pivot[1])}"')
        if self.border is not None:
            root.append('tavlo:border="' + " ".join(str(int(b)) for b in self.border) + '"')
        out = [" ".join(root) + ">"]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.items)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def path(d, fill="none", stroke=None, sw=None, **kw):
    kw.setdefault("stroke_linejoin", "round" if stroke else None)
    kw.setdefault("stroke_linecap", "round" if stroke else None)
    return f'<path d="{d}" {attrs(fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return f'<circle {attrs(cx=float(cx), cy=float(cy), r=float(r), fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return f'<ellipse {attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    return f'<rect {attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx), fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def group(items, **kw):
    return f'<g {attrs(**kw)}>' + "".join(items) + "</g>"


def poly(points, close=True):
    d = "M " + " L ".join(f"{f(x)} {f(y)}" for x, y in points)
    return d + (" Z" if close else "")


# ---------------------------------------------------------------- geometry

def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def norm(a):
    L = math.hypot(a[0], a[1]) or 1.0
    return (a[0] / L, a[1] / L)


def perp(a):
    return (-a[1], a[0])


def P(p):
    return f"{f(p[0])} {f(p[1])}"


def _cap_sweep(centre, start, mid):
    a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
    am = math.atan2(mid[1] - centre[1], mid[0] - centre[0])
    d = (am - a0) % (2 * math.pi)
    return 1 if d < math.pi else 0


def tube(p0, p1, w0, w1, cap0="round", cap1="flat", bulge=0.0):
    """Outline path of a limb-like tube from p0 to p1 (widths w0, w1).
    Caps are "round" or "flat"; bulge pushes the sides outwards (puffy)."""
    d = norm(sub(p1, p0))
    n = perp(d)
    r0, r1 = w0 / 2, w1 / 2
    a0, b0 = add(p0, mul(n, r0)), sub(p0, mul(n, r0))
    a1, b1 = add(p1, mul(n, r1)), sub(p1, mul(n, r1))
    mid = lerp(p0, p1, 0.5)
    ca = add(mid, mul(n, (r0 + r1) / 2 * (1 + bulge)))
    cb = sub(mid, mul(n, (r0 + r1) / 2 * (1 + bulge)))
    s = f"M {P(a0)} Q {P(ca)} {P(a1)}"
    if cap1 == "round":
        sw = _cap_sweep(p1, a1, add(p1, mul(d, r1)))
        s += f" A {f(r1)} {f(r1)} 0 0 {sw} {P(b1)}"
    else:
        s += f" L {P(b1)}"
    s += f" Q {P(cb)} {P(b0)}"
    if cap0 == "round":
        sw = _cap_sweep(p0, b0, sub(p0, mul(d, r0)))
        s += f" A {f(r0)} {f(r0)} 0 0 {sw} {P(a0)}"
    s += " Z"
    return s


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None, n=5, fill="#FFE27A", stroke=None, sw=None, rot=-90, **kw):
    r_in = r_in if r_in is not None else r_out * 0.48
    return path(poly(star_points(cx, cy, r_out, r_in, n, rot)), fill=fill, stroke=stroke, sw=sw, **kw)


def heart_path(cx, cy, s):
    """Heart centred at (cx, cy) of about 2s wide."""
    return (f"M {f(cx)} {f(cy + s * 0.9)} "
            f"C {f(cx - s * 1.3)} {f(cy + s * 0.1)} {f(cx - s * 0.9)} {f(cy - s * 0.95)} {f(cx)} {f(cy - s * 0.35)} "
            f"C {f(cx + s * 0.9)} {f(cy - s * 0.95)} {f(cx + s * 1.3)} {f(cy + s * 0.1)} {f(cx)} {f(cy + s * 0.9)} Z")


def sparkle_path(cx, cy, r):
    """Four-point twinkle."""
    k = r * 0.22
    return (f"M {f(cx)} {f(cy - r)} Q {f(cx + k)} {f(cy - k)} {f(cx + r)} {f(cy)} "
            f"Q {f(cx + k)} {f(cy + k)} {f(cx)} {f(cy + r)} Q {f(cx - k)} {f(cy + k)} {f(cx - r)} {f(cy)} "
            f"Q {f(cx - k)} {f(cy - k)} {f(cx)} {f(cy - r)} Z")


def flower(cx, cy, r, petal="#FFC7DA", centre="#FFE27A", stroke=None, sw=None, n=5):
    out = []
    for i in range(n):
        a = math.radians(-90 + i * 360 / n)
        out.append(circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.48, fill=petal,
                          stroke=stroke, sw=sw))
    out.append(circle(cx, cy, r * 0.36, fill=centre, stroke=stroke, sw=sw))
    return "".join(out)


# ---------------------------------------------------------------- colour

def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02X}" for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def darker(c, t=0.35):
    """Outline colour of a fill: darker and a little warmer."""
    return mix(c, "#4A3040", t) if t else c


def lighter(c, t=0.45):
    return mix(c, "#FFFFFF", t)


# ---------------------------------------------------------------- patterns

def pattern(doc, kind, base, accent, scale=1.0):
    """Defines a tile pattern on doc and returns its fill url, or None for "none"."""
    if kind in (None, "none"):
        return None
    pid = doc.uid("pat")
    s = scale
    if kind == "stripes":
        t = 24 * s
        body = rect(0, 0, t, t, fill=base) + rect(0, t * 0.55, t, t * 0.45, fill=accent)
    elif kind == "dots":
        t = 34 * s
        body = rect(0, 0, t, t, fill=base) + circle(t * 0.25, t * 0.25, 5.5 * s, fill=accent) + circle(
            t * 0.75, t * 0.75, 5.5 * s, fill=accent)
    elif kind == "dots_small":
        t = 22 * s
        body = rect(0, 0, t, t, fill=base) + circle(t * 0.25, t * 0.25, 2.6 * s, fill=accent) + circle(
            t * 0.75, t * 0.75, 2.6 * s, fill=accent)
    elif kind == "check":
        t = 36 * s
        c = accent
        body = (rect(0, 0, t, t, fill=base) + rect(0, 0, t / 2, t, fill=c, opacity="0.35")
                + rect(0, 0, t, t / 2, fill=c, opacity="0.35"))
    elif kind == "stars":
        t = 60 * s
        body = rect(0, 0, t, t, fill=base) + star(t * 0.25, t * 0.3, 7 * s, fill=accent) + star(
            t * 0.75, t * 0.8, 5 * s, fill=accent) + circle(t * 0.8, t * 0.2, 2 * s, fill=accent)
    elif kind == "hearts":
        t = 50 * s
        body = rect(0, 0, t, t, fill=base) + path(heart_path(t * 0.25, t * 0.3, 6 * s), fill=accent) + path(
            heart_path(t * 0.75, t * 0.78, 5 * s), fill=accent)
    elif kind == "sakura":
        t = 56 * s
        body = rect(0, 0, t, t, fill=base) + flower(t * 0.28, t * 0.3, 13 * s, petal=accent,
                                                   centre="#F48FB1") + flower(t * 0.78, t * 0.8, 9 * s,
                                                                             petal=accent, centre="#F48FB1")
    elif kind == "cherry":
        t = 56 * s
        body = (rect(0, 0, t, t, fill=base)
                + path(f"M {f(t*.3)} {f(t*.52)} Q {f(t*.35)} {f(t*.2)} {f(t*.5)} {f(t*.12)} "
                       f"M {f(t*.62)} {f(t*.5)} Q {f(t*.58)} {f(t*.25)} {f(t*.5)} {f(t*.12)}",
                       stroke="#6FAF5F", sw=2.2 * s)
                + circle(t * .3, t * .58, 6 * s, fill=accent) + circle(t * .62, t * .56, 6 * s, fill=accent))
    elif kind == "cable":
        t = 30 * s
        body = (rect(0, 0, t, t * 2, fill=base)
                + path(f"M {f(t*.2)} 0 Q {f(t*.8)} {f(t*.5)} {f(t*.2)} {f(t)} Q {f(t*.8)} {f(t*1.5)} {f(t*.2)} {f(t*2)}",
                       stroke=accent, sw=3 * s)
                + path(f"M {f(t*.8)} 0 Q {f(t*.2)} {f(t*.5)} {f(t*.8)} {f(t)} Q {f(t*.2)} {f(t*1.5)} {f(t*.8)} {f(t*2)}",
                       stroke=accent, sw=3 * s))
        doc.define(f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="{f(t)}" height="{f(t*2)}">{body}</pattern>')
        return f"url(#{pid})"
    elif kind == "sparkle":
        t = 64 * s
        body = (rect(0, 0, t, t, fill=base) + path(sparkle_path(t * .25, t * .3, 8 * s), fill=accent)
                + path(sparkle_path(t * .75, t * .75, 6 * s), fill="#FFFFFF")
                + circle(t * .7, t * .22, 2 * s, fill=accent))
    else:
        raise ValueError(kind)
    doc.define(f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="{f(t)}" height="{f(t)}">{body}</pattern>')
    return f"url(#{pid})"
