"""Farm pictures: plots, the five crops in three stages (sheet "farm"), the
request pictures "mugi", "tomato", "cone", "ichigo", "kabocha" and the request board."""
import math

from svg import Doc, path, circle, ellipse, rect, group, poly, mix, lighter, f, star, heart_path
from ui_common import *  # noqa: F401,F403

SOIL = "#C99A6B"
SOIL_D = "#9C6E48"
LEAF = "#8CCB6E"
LEAF_D = "#5E9A4A"
STEM = "#6FAF5F"
WHEAT = "#F3CF6A"
WHEAT_D = "#C9A040"
TOMATO = "#F2716B"
TOMATO_D = "#C24E4E"
CORN = "#FFD95A"
CORN_D = "#D8A93A"
BERRY = "#F0506E"
BERRY_D = "#B8344E"
PUMPKIN = "#F5A04A"
PUMPKIN_D = "#C9742E"


def strawberry(d, x, y, r, sw=3.5):
    d.add(path(f"M {x} {y + r * 1.2} Q {x - r * 1.2} {y + r * 0.2} {x - r * 0.9} {y - r * 0.5} "
               f"Q {x} {y - r * 0.9} {x + r * 0.9} {y - r * 0.5} Q {x + r * 1.2} {y + r * 0.2} {x} {y + r * 1.2} Z",
               fill=BERRY, stroke=INK, sw=sw))
    for dx, dy in ((-0.4, -0.1), (0.4, -0.1), (0, 0.3), (-0.3, 0.6), (0.3, 0.6), (0, -0.35)):
        d.add(ellipse(x + dx * r, y + dy * r, r * 0.07, r * 0.11, fill="#FFE27A"))
    d.add(star(x, y - r * 0.62, r * 0.5, r * 0.2, fill=LEAF, stroke=INK, sw=2))


def pumpkin(d, x, y, r, sw=4):
    for dx, w in ((-0.55, 0.6), (0.55, 0.6), (0, 0.62)):
        d.add(ellipse(x + dx * r, y, w * r, r * 0.78, fill=PUMPKIN, stroke=INK, sw=sw))
    d.add(path(f"M {x} {y - r * 0.7} Q {x + r * 0.05} {y - r * 1.0} {x + r * 0.2} {y - r * 1.1}", stroke=LEAF_D,
               sw=sw * 2))
    d.add(ellipse(x - r * 0.35, y - r * 0.3, r * 0.14, r * 0.22, fill="#FFFFFF", opacity="0.5"))


def mound(d, cx=120, cy=214, w=96, h=22):
    d.add(ellipse(cx, cy, w, h, fill=SOIL, stroke=INK, sw=5))
    d.add(path(f"M {cx - w * 0.6} {cy - 4} Q {cx} {cy - 12} {cx + w * 0.6} {cy - 4}", stroke=SOIL_D, sw=4))


def leaf(d, x, y, ang, size, fill=LEAF):
    tr = f"rotate({f(ang)} {f(x)} {f(y)})"
    d.add(path(f"M {x} {y} Q {x + size * 0.45} {y - size * 0.5} {x} {y - size} Q {x - size * 0.45} {y - size * 0.5} {x} {y} Z",
               fill=fill, stroke=INK, sw=4, transform=tr))
    d.add(path(f"M {x} {y - size * 0.15} L {x} {y - size * 0.8}", stroke=LEAF_D, sw=2.5, transform=tr))


def sprout(d, cx, base):
    d.add(path(f"M {cx} {base} Q {cx - 2} {base - 24} {cx} {base - 40}", stroke=STEM, sw=7))
    leaf(d, cx, base - 34, -55, 36)
    leaf(d, cx, base - 34, 55, 36)


def crop(kind, stage):
    d = Doc(240, 300, pivot=(120, 282))
    base = 212
    mound(d)
    first = len(d.items)
    if stage == 0:
        for dx in ((-36, 0, 36) if kind == "mugi" else (0,)):
            sprout(d, 120 + dx, base)
        return _grow(d, first)
    if kind == "mugi":
        for i, dx in enumerate((-52, -26, 0, 26, 52)):
            top = base - (150 if stage == 2 else 110) + (i % 2) * 12
            x = 120 + dx
            lean = dx * 0.18
            d.add(path(f"M {x} {base} Q {x + lean * 0.3} {(base + top) / 2} {x + lean} {top}",
                       stroke=WHEAT_D if stage == 2 else STEM, sw=6))
            if stage == 1:
                leaf(d, x, base - 30, -30 if dx < 0 else 30, 50)
            else:
                for k in range(4):
                    y = top + 8 + k * 14
                    for sx in (-1, 1):
                        d.add(ellipse(x + lean + sx * 7, y, 7, 11, fill=WHEAT, stroke=INK, sw=3,
                                      transform=f"rotate({sx * 25} {f(x + lean + sx * 7)} {y})"))
                d.add(ellipse(x + lean, top, 6, 10, fill=WHEAT, stroke=INK, sw=3))
                d.add(path(f"M {x + lean} {top - 8} L {x + lean} {top - 30}", stroke=WHEAT_D, sw=2.5))
    elif kind == "tomato":
        d.add(path(f"M 120 {base} L 120 {base - 120}", stroke=STEM, sw=9))
        for y, sx, s in ((base - 40, -1, 56), (base - 60, 1, 56), (base - 90, -1, 50), (base - 108, 1, 46),
                         (base - 124, 0, 40)):
            leaf(d, 120, y, sx * 58, s)
        if stage == 1:
            for x, y in ((84, base - 80), (156, base - 100), (118, base - 140)):
                for a in range(0, 360, 72):
                    d.add(ellipse(x + 7 * math.cos(math.radians(a)), y + 7 * math.sin(math.radians(a)), 6, 6,
                                  fill="#FFE27A", stroke=INK, sw=2))
                d.add(circle(x, y, 4, fill="#F4A93E"))
        else:
            for x, y, r in ((80, base - 70, 24), (160, base - 86, 26), (112, base - 126, 22), (150, base - 150, 18)):
                d.add(circle(x, y, r, fill=TOMATO, stroke=INK, sw=4))
                d.add(star(x, y - r + 4, 9, 4, fill=LEAF))
                d.add(ellipse(x - r * 0.35, y - r * 0.3, r * 0.25, r * 0.15, fill="#FFFFFF", opacity="0.6"))
    elif kind == "ichigo":
        # a low bush of three-part leaves; white flowers, then berries hanging over the mound
        for x, y, a in ((80, base - 30, -50), (160, base - 30, 50), (100, base - 60, -20), (140, base - 62, 20),
                        (120, base - 76, 0)):
            d.add(path(f"M 120 {base} Q {(120 + x) / 2} {base - 10} {x} {y}", stroke=STEM, sw=5))
            for k in (-35, 0, 35):
                leaf(d, x, y, a + k, 34)
        if stage == 1:
            for x, y in ((76, base - 14), (164, base - 20), (120, base - 96)):
                for a in range(0, 360, 72):
                    d.add(circle(x + 8 * math.cos(math.radians(a)), y + 8 * math.sin(math.radians(a)), 7,
                                 fill="#FFFFFF", stroke=INK, sw=2))
                d.add(circle(x, y, 5, fill="#FFE27A"))
        else:
            for x, y, r in ((70, base - 4, 20), (170, base - 8, 20), (116, base - 20, 22), (140, base - 92, 16)):
                strawberry(d, x, y, r)
    elif kind == "kabocha":
        # a creeping vine with big round leaves; a flower, then pumpkins on the ground
        d.add(path(f"M 40 {base - 6} Q 80 {base - 40} 120 {base - 20} Q 170 {base - 2} 204 {base - 30}",
                   stroke=STEM, sw=7))
        for x, y, r in ((64, base - 40, 30), (176, base - 50, 30), (120, base - 58, 34)):
            d.add(circle(x, y, r, fill=LEAF, stroke=INK, sw=4))
            d.add(path(f"M {x} {y + r * 0.8} L {x} {y - r * 0.5} M {x} {y} L {x - r * 0.5} {y - r * 0.4} "
                       f"M {x} {y} L {x + r * 0.5} {y - r * 0.4}", stroke=LEAF_D, sw=2.5))
        d.add(path(f"M 200 {base - 30} q 12 -6 6 -18 q -8 -8 -14 2", stroke=STEM, sw=3))
        if stage == 1:
            for x, y in ((92, base - 84), (156, base - 88)):
                d.add(star(x, y, 16, 9, fill="#FFD24A", stroke=INK, sw=2.5))
                d.add(circle(x, y, 5, fill="#F4A93E"))
        else:
            pumpkin(d, 84, base - 14, 40)
            pumpkin(d, 166, base - 6, 30)
    else:  # cone (corn)
        h = 150 if stage == 1 else 176
        d.add(path(f"M 120 {base} L 120 {base - h}", stroke=STEM, sw=11))
        for y, sx in ((base - 30, -1), (base - 56, 1), (base - 90, -1), (base - 120, 1)):
            d.add(path(f"M 120 {y} Q {120 + sx * 50} {y - 52} {120 + sx * 96} {y - 16} Q {120 + sx * 56} {y + 4} 120 {y - 2} Z",
                       fill=LEAF, stroke=INK, sw=4))
        d.add(path(f"M 120 {base - h} L 108 {base - h - 26} M 120 {base - h} L 132 {base - h - 24} M 120 {base - h} L 120 {base - h - 30}",
                   stroke=WHEAT_D, sw=4))
        if stage == 2:
            for x, y, sx in ((150, base - 80, 1), (90, base - 112, -1)):
                cob = f"rotate({sx * 18} {x} {y})"
                d.add(ellipse(x, y, 18, 38, fill=CORN, stroke=INK, sw=4, transform=cob))
                for k in range(-2, 3):
                    d.add(path(f"M {x - 12} {y + k * 12} L {x + 12} {y + k * 12}", stroke=CORN_D, sw=2, transform=cob))
                d.add(path(f"M {x} {y + 38} Q {x - sx * 26} {y + 10} {x - sx * 16} {y - 30} Q {x} {y} {x} {y + 38} Z",
                           fill=LEAF, stroke=INK, sw=3.5, transform=cob))
    return _grow(d, first)


def _grow(d, first):
    """Moves the drawing down onto the taller canvas and enlarges the plant
    (not the soil mound) about its base."""
    plant = d.items[first:]
    soil = d.items[:first]
    d.items = [group(soil + [group(plant, transform="translate(120 212) scale(1.22) translate(-120 -212)")],
                     transform="translate(0 58)")]
    return d


def plot_soil():
    d = Doc(280, 190)
    d.add(ellipse(140, 100, 132, 80, fill=mix(SOIL, INK, 0.25)))
    d.add(ellipse(140, 92, 132, 80, fill=SOIL, stroke=INK, sw=6))
    for k in (-1, 0, 1):
        d.add(path(f"M {40 + abs(k) * 20} {92 + k * 30} Q 140 {80 + k * 30} {240 - abs(k) * 20} {92 + k * 30}",
                   stroke=SOIL_D, sw=6))
    return d


def plot_empty():
    d = plot_soil()
    d.add(ellipse(140, 92, 110, 62, stroke="#FFFFFF", sw=5, stroke_dasharray="14 12", opacity="0.8"))
    return d


def plot_ready():
    """Glow shown under a ripe plot."""
    d = Doc(300, 210)
    g = radial(d, [(0, LEMON, 0.8), (0.7, LEMON, 0.35), (1, LEMON, 0)])
    d.add(ellipse(150, 105, 150, 105, fill=g))
    return d


def request_picture(kind):
    d = Doc(256, 256)
    d.add(circle(128, 128, 120, fill="#FFF6DE"))
    if kind == "mugi":
        for i, a in enumerate(range(-30, 31, 12)):
            tr = f"rotate({a} 128 220)"
            d.add(path("M 128 220 L 128 80", stroke=WHEAT_D, sw=7, transform=tr))
            for k in range(4):
                for sx in (-1, 1):
                    d.add(ellipse(128 + sx * 8, 90 + k * 15, 8, 12, fill=WHEAT, stroke=INK, sw=3,
                                  transform=tr + f" rotate({sx * 25} {128 + sx * 8} {90 + k * 15})"))
        d.add(path("M 100 166 Q 128 180 156 166 L 158 186 Q 128 198 98 186 Z", fill=TOMATO, stroke=INK, sw=4))
    elif kind == "tomato":
        for x, y, r in ((92, 150, 52), (164, 152, 50), (128, 96, 46)):
            d.add(circle(x, y, r, fill=TOMATO, stroke=INK, sw=6))
            d.add(star(x, y - r + 8, 18, 8, fill=LEAF, stroke=INK, sw=3))
            d.add(ellipse(x - r * 0.35, y - r * 0.25, r * 0.25, r * 0.15, fill="#FFFFFF", opacity="0.6"))
    elif kind == "ichigo":
        for x, y, r in ((90, 150, 44), (168, 146, 42), (128, 96, 40)):
            strawberry(d, x, y, r, sw=5)
    elif kind == "kabocha":
        pumpkin(d, 128, 150, 84, sw=6)
        d.add(path("M 140 70 Q 190 40 214 74 Q 180 96 140 70 Z", fill=LEAF, stroke=INK, sw=5))
    else:
        tr = "rotate(-25 128 128)"
        d.add(ellipse(128, 120, 42, 88, fill=CORN, stroke=INK, sw=6, transform=tr))
        for k in range(-3, 4):
            d.add(path(f"M 96 {120 + k * 20} L 160 {120 + k * 20}", stroke=CORN_D, sw=3, transform=tr))
        d.add(path("M 86 224 Q 60 150 90 90 Q 110 160 128 208 Z", fill=LEAF, stroke=INK, sw=5, transform=tr))
        d.add(path("M 170 224 Q 196 150 166 90 Q 146 160 128 208 Z", fill=LEAF, stroke=INK, sw=5, transform=tr))
    return d


def request_board():
    d = Doc(480, 480, border=(120, 140, 120, 100))
    d.add(rect(10, 30, 460, 440, rx=40, fill="#B98A5E"))
    d.add(rect(10, 20, 460, 440, rx=40, fill="#E6C39A", stroke=INK, sw=7))
    for y in (110, 200, 290, 380):
        d.add(path(f"M 30 {y} L 450 {y}", stroke="#D2A878", sw=4))
    d.add(rect(60, 0, 360, 80, rx=30, fill=MINT, stroke=INK, sw=6))
    for x in (40, 440):
        d.add(circle(x, 50, 10, fill="#9C6E48", stroke=INK, sw=3))
    return d


def request_card():
    d = Doc(420, 220, border=(60, 60, 60, 60))
    d.add(rect(6, 14, 408, 200, rx=32, fill=mix(PAPER, INK, 0.2)))
    d.add(rect(6, 6, 408, 200, rx=32, fill=PAPER, stroke=INK, sw=5))
    d.add(rect(22, 22, 160, 168, rx=24, fill="#FFF1D6"))
    return d


def generate(write):
    for kind in ("mugi", "tomato", "cone", "ichigo", "kabocha"):
        for stage in range(3):
            write(f"sheets/farm/{kind}_{stage}.svg", crop(kind, stage))
        write(f"single/{kind}.svg", request_picture(kind))
    write("sheets/farm/plot_soil.svg", plot_soil())
    write("sheets/farm/plot_empty.svg", plot_empty())
    write("sheets/farm/plot_ready.svg", plot_ready())
    write("sheets/farm/request_board.svg", request_board())
    write("sheets/farm/request_card.svg", request_card())
