"""Shared look of the interface pictures: palette, rounded shapes, text."""
import re

from svg import Doc, path, circle, ellipse, rect, group, mix, lighter, f, star, heart_path, sparkle_path

INK = "#6B4656"          # outlines and text
CREAM = "#FFF8EE"
PAPER = "#FFFDF8"
PINK = "#F7A8C4"
PINK_D = "#E37FA6"
MINT = "#9EDDC4"
MINT_D = "#62B79A"
SKY = "#A9CDF2"
SKY_D = "#6F9FD6"
LEMON = "#FFE27A"
LEMON_D = "#E9B93E"
LILAC = "#C9B6F5"
LILAC_D = "#9C84D8"
GRAY = "#D8D2D6"
GRAY_D = "#A79DA4"
GOLD = "#F5C84C"
GOLD_D = "#B8862A"

FONT = "'M PLUS 2', 'M PLUS 1', sans-serif"


def text(x, y, s, size, fill="#FFFFFF", stroke=INK, sw=None, weight=800, anchor="middle", **kw):
    sw = sw if sw is not None else size * 0.16
    extra = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in kw.items())
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-weight="{weight}" font-size="{f(size)}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" stroke-width="{f(sw)}" '
            f'stroke-linejoin="round" paint-order="stroke" {extra}>{s}</text>')


def linear(doc, c0, c1, x1=0, y1=0, x2=0, y2=1, stops=None):
    gid = doc.uid("lg")
    st = stops or [(0, c0), (1, c1)]
    body = "".join(f'<stop offset="{f(o)}" stop-color="{c}"/>' for o, c in st)
    doc.define(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{body}</linearGradient>')
    return f"url(#{gid})"


def radial(doc, stops, cx=0.5, cy=0.5, r=0.5):
    gid = doc.uid("rg")
    body = "".join(f'<stop offset="{f(o)}" stop-color="{c}" stop-opacity="{f(a)}"/>' for o, c, a in stops)
    doc.define(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}">{body}</radialGradient>')
    return f"url(#{gid})"


def rounded_box(doc, x, y, w, h, r, fill, line=INK, sw=6, shadow=True, shine=True):
    """A soft rounded box with a drop shadow line and a top shine."""
    if shadow:
        doc.add(rect(x, y + sw * 1.2, w, h, rx=r, fill=mix(fill, INK, 0.35)))
    doc.add(rect(x, y, w, h, rx=r, fill=fill, stroke=line, sw=sw))
    if shine and h > 2 * r * 0.6:
        doc.add(rect(x + r * 0.5, y + sw + 3, w - r, min(h * 0.32, r * 0.9), rx=min(h * 0.16, r * 0.45),
                     fill="#FFFFFF", opacity="0.35"))


def inline(doc_text, prefix, x, y, scale, opacity=None):
    """Embeds a whole SVG document (text) at (x, y) scaled, renaming its ids."""
    body = doc_text
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}{m.group(1)})', body)
    m = re.search(r"<svg[^>]*width=\"(\d+)\" height=\"(\d+)\"[^>]*>", body)
    w, h = int(m.group(1)), int(m.group(2))
    inner = body[m.end():body.rindex("</svg>")]
    op = f' opacity="{opacity}"' if opacity else ""
    return (f'<svg x="{f(x)}" y="{f(y)}" width="{f(w * scale)}" height="{f(h * scale)}" '
            f'viewBox="0 0 {w} {h}"{op}>{inner}</svg>')


def twinkles(doc, pts, colour="#FFFFFF", opacity="0.9"):
    for x, y, r in pts:
        doc.add(path(sparkle_path(x, y, r), fill=colour, opacity=opacity))
