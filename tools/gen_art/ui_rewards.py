"""Reward pictures ("cloth", "heart", "diamond", ...), rarity tiles
("N_Back" ... "PSR_Back"), effects (sheet "effects"), the gacha machines (sheet
"gacha") and the donation box (sheet "bokinbako")."""
import math

from svg import (Doc, path, circle, ellipse, rect, group, poly, mix, lighter, f, star, heart_path, sparkle_path,
                 pattern)
from ui_common import *  # noqa: F401,F403


def reward_doc():
    return Doc(256, 256)


def halo(d, colour="#FFF3C8"):
    g = radial(d, [(0, colour, 1), (0.75, colour, 0.6), (1, colour, 0)])
    d.add(circle(128, 128, 124, fill=g))


def cloth():
    """The soft currency: a little stack of folded fabric tied with a ribbon."""
    d = reward_doc()
    halo(d, "#FFE4EE")
    for y, c, pat in ((150, MINT, "dots"), (96, PINK, "stripes")):
        body = f"M 40 {y} Q 40 {y - 22} 62 {y - 22} L 194 {y - 22} Q 216 {y - 22} 216 {y} L 216 {y + 44} Q 216 {y + 62} 196 {y + 62} L 60 {y + 62} Q 40 {y + 62} 40 {y + 44} Z"
        d.add(path(body, fill=c, stroke=INK, sw=7))
        d.add(path(body, fill=pattern(d, pat, c, lighter(c, 0.55), 1.0), opacity="0.8"))
        d.add(path(body, stroke=INK, sw=7))
        d.add(path(f"M 52 {y + 50} L 204 {y + 50}", stroke="#FFFFFF", sw=4, stroke_dasharray="10 8"))
        d.add(path(f"M 40 {y + 4} Q 70 {y + 16} 40 {y + 34}", stroke=INK, sw=4, opacity="0.5"))
    d.add(path("M 150 74 L 150 212", stroke=LEMON_D, sw=16))
    d.add(path("M 150 74 L 150 212", stroke=LEMON, sw=10))
    d.add(path("M 150 96 Q 110 56 104 84 Q 102 104 150 96 Q 190 56 196 84 Q 198 104 150 96 Z", fill=LEMON,
               stroke=INK, sw=5))
    twinkles(d, [(220, 40, 16), (36, 210, 12)], colour=LEMON)
    return d


def heart():
    d = reward_doc()
    halo(d, "#FFE4EE")
    d.add(path(heart_path(128, 132, 96), fill=PINK, stroke=INK, sw=8))
    d.add(path(heart_path(128, 132, 66), fill=lighter(PINK, 0.35)))
    d.add(ellipse(84, 92, 22, 13, fill="#FFFFFF", opacity="0.75", transform="rotate(-35 84 92)"))
    twinkles(d, [(214, 48, 16), (46, 206, 12)], colour="#FFFFFF")
    return d


def diamond(big=False):
    d = reward_doc()
    halo(d, "#E2F4FF")

    def gem(cx, cy, s):
        pts = [(cx - s * 0.55, cy - s * 0.6), (cx + s * 0.55, cy - s * 0.6), (cx + s, cy - s * 0.15),
               (cx, cy + s), (cx - s, cy - s * 0.15)]
        d.add(path(poly(pts), fill="#9ED8F5", stroke=INK, sw=max(4, s * 0.08)))
        d.add(path(f"M {cx - s} {cy - s * 0.15} L {cx + s} {cy - s * 0.15} "
                   f"M {cx - s * 0.55} {cy - s * 0.6} L {cx - s * 0.3} {cy - s * 0.15} L {cx} {cy + s} "
                   f"M {cx + s * 0.55} {cy - s * 0.6} L {cx + s * 0.3} {cy - s * 0.15} L {cx} {cy + s} "
                   f"M {cx - s * 0.3} {cy - s * 0.15} L {cx} {cy - s * 0.6} L {cx + s * 0.3} {cy - s * 0.15}",
                   stroke=INK, sw=max(2.5, s * 0.04)))
        d.add(path(poly([(cx - s * 0.85, cy - s * 0.15), (cx - s * 0.5, cy - s * 0.55), (cx - s * 0.35, cy - s * 0.15)]),
                   fill="#FFFFFF", opacity="0.65"))
    if big:
        gem(84, 150, 54)
        gem(176, 156, 50)
        gem(130, 102, 70)
    else:
        gem(128, 118, 96)
    twinkles(d, [(214, 44, 18), (46, 206, 14), (210, 196, 10)])
    return d


def cardcoin():
    d = reward_doc()
    halo(d)
    d.add(circle(128, 134, 96, fill=LEMON_D, stroke=INK, sw=7))
    d.add(circle(128, 124, 96, fill=LEMON, stroke=INK, sw=7))
    d.add(circle(128, 124, 70, stroke=LEMON_D, sw=6))
    d.add(star(128, 124, 40, 18, fill="#FFFFFF", stroke=LEMON_D, sw=4))
    return d


def stamina():
    d = reward_doc()
    halo(d, "#E4FFF0")
    d.add(path("M 150 20 L 64 140 L 122 140 L 104 236 L 196 104 L 136 104 Z", fill=LEMON, stroke=INK, sw=8))
    return d


def item1():
    d = reward_doc()
    halo(d)
    d.add(rect(44, 108, 168, 120, rx=14, fill=SKY, stroke=INK, sw=7))
    d.add(rect(34, 78, 188, 44, rx=12, fill=lighter(SKY, 0.3), stroke=INK, sw=7))
    d.add(rect(114, 78, 28, 150, fill=PINK, stroke=INK, sw=5))
    d.add(path("M 128 78 Q 80 20 70 60 Q 66 84 128 78 Q 176 20 186 60 Q 190 84 128 78 Z", fill=PINK, stroke=INK, sw=6))
    return d


RARITY = {
    "N": dict(c0="#F1F4EE", c1="#D9E6D2", frame="#B9C9B0", gold=False, label="#8FA884"),
    "R": dict(c0="#E6F3FF", c1="#B9DBF7", frame="#8DB8E8", gold=False, label="#6F9FD6"),
    "SR": dict(c0="#F3ECFF", c1="#D3C2F6", frame="#A994E0", gold=False, label="#9C84D8"),
    "PN": dict(c0="#FFF1F6", c1="#FFD0E0", frame=GOLD, gold=True, label="#E37FA6"),
    "PR": dict(c0="#FFF0E6", c1="#FFC9B8", frame=GOLD, gold=True, label="#E58F7A"),
    "PSR": dict(c0="#FFF6D6", c1="#FFD9EE", frame=GOLD, gold=True, label="#C98AE0", rainbow=True),
}


def rarity_tile(code):
    r = RARITY[code]
    d = Doc(256, 256)
    if r.get("rainbow"):
        g = linear(d, None, None, 0, 0, 1, 1, stops=[(0, "#FFE3EF"), (0.3, "#FFF3C4"), (0.55, "#DDF7E8"),
                                                     (0.8, "#DCEBFF"), (1, "#EBDDFF")])
    else:
        g = linear(d, r["c0"], r["c1"], 0, 0, 0, 1)
    d.add(rect(6, 6, 244, 244, rx=36, fill=g))
    if r["gold"]:
        d.add(rect(6, 6, 244, 244, rx=36, stroke=GOLD_D, sw=12))
        d.add(rect(6, 6, 244, 244, rx=36, stroke=GOLD, sw=7))
        d.add(rect(20, 20, 216, 216, rx=26, stroke="#FFFFFF", sw=2.5, opacity="0.8"))
    else:
        d.add(rect(6, 6, 244, 244, rx=36, stroke=r["frame"], sw=8))
    rays = []
    for i in range(12):
        rays.append(path(f"M 128 128 L {f(128 + 200 * math.cos(math.radians(i * 30)))} {f(128 + 200 * math.sin(math.radians(i * 30)))} "
                         f"L {f(128 + 200 * math.cos(math.radians(i * 30 + 10)))} {f(128 + 200 * math.sin(math.radians(i * 30 + 10)))} Z",
                         fill="#FFFFFF", opacity="0.18"))
    clip = d.uid("tile")
    d.define(f'<clipPath id="{clip}"><rect x="10" y="10" width="236" height="236" rx="32"/></clipPath>')
    d.add(group(rays, clip_path=f"url(#{clip})"))
    if code in ("SR", "PR", "PSR"):
        twinkles(d, [(210, 46, 14), (46, 212, 10), (220, 200, 8)])
    w = 40 + 22 * len(code)
    d.add(rect(14, 14, w, 46, rx=23, fill=r["label"], stroke="#FFFFFF", sw=4))
    d.add(text(14 + w / 2, 48, code, 32, fill="#FFFFFF", stroke=mix(r["label"], INK, 0.4), sw=5))
    return d


# ------------------------------------------------------------------ effects

def reveal_spin():
    d = Doc(720, 720)
    rays = []
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        rays.append(path(f"M 360 360 L {f(360 + 380 * math.cos(a0))} {f(360 + 380 * math.sin(a0))} "
                         f"L {f(360 + 380 * math.cos(a1))} {f(360 + 380 * math.sin(a1))} Z",
                         fill=LEMON if i % 2 else "#FFFFFF", opacity="0.55"))
    g = radial(d, [(0, "#FFFFFF", 1), (0.4, "#FFF6D0", 0.6), (1, "#FFF6D0", 0)])
    clip = d.uid("spin")
    d.define(f'<clipPath id="{clip}"><circle cx="360" cy="360" r="356"/></clipPath>')
    d.add(group(rays, clip_path=f"url(#{clip})"))
    d.add(circle(360, 360, 356, fill=g))
    return d


def particle(kind):
    d = Doc(64, 64)
    if kind == "sparkle":
        d.add(path(sparkle_path(32, 32, 30), fill="#FFFFFF"))
        d.add(path(sparkle_path(32, 32, 16), fill=LEMON))
    elif kind == "star":
        d.add(star(32, 34, 28, 13, fill=LEMON, stroke=INK, sw=3))
    elif kind == "heart":
        d.add(path(heart_path(32, 32, 26), fill=PINK, stroke=INK, sw=3))
    elif kind == "glow":
        g = radial(d, [(0, "#FFFFFF", 1), (0.5, LEMON, 0.5), (1, LEMON, 0)])
        d.add(circle(32, 32, 32, fill=g))
    elif kind == "seed":
        d.add(ellipse(32, 32, 12, 18, fill="#C99A6B", stroke=INK, sw=3, transform="rotate(30 32 32)"))
        d.add(ellipse(28, 26, 4, 6, fill="#FFFFFF", opacity="0.6", transform="rotate(30 28 26)"))
    elif kind == "leaf":
        d.add(path("M 10 54 Q 10 10 54 10 Q 54 54 10 54 Z", fill="#8CCB6E", stroke=INK, sw=3))
        d.add(path("M 14 50 L 44 20", stroke="#5E9A4A", sw=2.5))
    elif kind == "dust":
        for x, y, r in ((24, 36, 16), (40, 28, 14), (42, 42, 12)):
            d.add(circle(x, y, r, fill="#F3E4CF", opacity="0.9"))
    elif kind == "coin":
        d.add(circle(32, 32, 26, fill=LEMON, stroke=INK, sw=3))
        d.add(star(32, 32, 12, 5, fill="#FFFFFF"))
    elif kind.startswith("confetti"):
        c = {"confetti_pink": PINK, "confetti_blue": SKY, "confetti_yellow": LEMON}[kind]
        d.add(rect(18, 26, 28, 12, rx=4, fill=c, transform="rotate(-25 32 32)"))
    return d


# ------------------------------------------------------------------ gacha

def gacha_machine(kind):
    body = PINK if kind == "cloth" else LILAC
    dark = PINK_D if kind == "cloth" else LILAC_D
    d = Doc(560, 760)
    d.add(ellipse(280, 730, 220, 24, fill=INK, opacity="0.15"))
    d.add(circle(280, 250, 220, fill="#EAF7FF", stroke=INK, sw=9))
    caps = [(200, 300, PINK), (290, 330, LEMON), (370, 290, MINT), (240, 220, SKY), (330, 210, LILAC),
            (170, 370, LEMON), (280, 400, PINK), (390, 370, SKY), (200, 140, MINT), (350, 130, PINK)]
    for x, y, c in caps:
        d.add(circle(x, y, 42, fill=c, stroke=INK, sw=5))
        d.add(path(f"M {x - 42} {y} L {x + 42} {y}", stroke=INK, sw=4))
        d.add(path(f"M {x - 42} {y} A 42 42 0 0 0 {x + 42} {y} Z", fill="#FFFFFF", opacity="0.65"))
    d.add(path("M 130 100 Q 180 60 240 56", stroke="#FFFFFF", sw=16, opacity="0.8"))
    d.add(path("M 70 420 L 490 420 L 520 720 L 40 720 Z", fill=body, stroke=INK, sw=9))
    d.add(rect(50, 410, 460, 40, rx=18, fill=dark, stroke=INK, sw=7))
    d.add(circle(280, 540, 60, fill="#FFFFFF", stroke=INK, sw=8))
    d.add(rect(264, 494, 32, 92, rx=12, fill=LEMON, stroke=INK, sw=6))
    d.add(rect(196, 620, 168, 70, rx=20, fill=mix(body, INK, 0.35), stroke=INK, sw=7))
    if kind == "cloth":
        d.add(path(heart_path(110, 560, 26), fill="#FFFFFF", stroke=INK, sw=4))
        d.add(path(heart_path(450, 560, 26), fill="#FFFFFF", stroke=INK, sw=4))
    else:
        for x in (110, 450):
            d.add(path(poly([(x - 20, 540), (x + 20, 540), (x + 32, 556), (x, 592), (x - 32, 556)]),
                       fill="#9ED8F5", stroke=INK, sw=4))
    twinkles(d, [(500, 60, 26), (60, 110, 18), (480, 330, 14)], colour=LEMON)
    return d


def capsule(colour):
    d = Doc(180, 180)
    d.add(circle(90, 90, 80, fill="#FFFFFF", stroke=INK, sw=7))
    d.add(path("M 10 90 A 80 80 0 0 1 170 90 Z", fill=colour, stroke=INK, sw=7))
    d.add(path("M 10 90 L 170 90", stroke=INK, sw=7))
    d.add(ellipse(60, 50, 22, 12, fill="#FFFFFF", opacity="0.7", transform="rotate(-30 60 50)"))
    return d


def gacha_banner(kind):
    d = Doc(900, 380, border=(80, 80, 80, 80))
    c0, c1 = ("#FFE3EF", "#FFC2D8") if kind == "cloth" else ("#EDE4FF", "#CBB8F5")
    g = linear(d, c0, c1, 0, 0, 1, 1)
    d.add(rect(8, 18, 884, 354, rx=50, fill=mix(c1, INK, 0.3)))
    d.add(rect(8, 8, 884, 354, rx=50, fill=g, stroke=INK, sw=7))
    for i in range(9):
        d.add(circle(80 + i * 95, 320, 22, fill="#FFFFFF", opacity="0.4"))
    d.add(path(heart_path(780, 120, 40) if kind == "cloth" else poly(
        [(750, 90), (810, 90), (836, 124), (780, 190), (724, 124)]),
        fill="#FFFFFF" if kind == "cloth" else "#9ED8F5", stroke=INK, sw=5))
    twinkles(d, [(840, 60, 18), (700, 70, 12), (120, 80, 16)], colour=LEMON)
    return d


# ------------------------------------------------------------------ donation box

def bokinbako_box(full):
    d = Doc(440, 440)
    d.add(ellipse(220, 410, 170, 20, fill=INK, opacity="0.15"))
    if full:
        for x, y, c in ((150, 120, PINK), (220, 96, LEMON), (292, 124, SKY), (186, 140, LEMON), (256, 136, PINK)):
            d.add(circle(x, y, 34, fill=c, stroke=INK, sw=5))
            d.add(path(heart_path(x, y, 12), fill="#FFFFFF"))
    d.add(path("M 50 170 L 390 170 L 362 404 L 78 404 Z", fill="#F2C38E", stroke=INK, sw=8))
    d.add(rect(32, 146, 376, 52, rx=14, fill="#E9A867", stroke=INK, sw=7))
    d.add(rect(150, 162, 140, 18, rx=9, fill=INK))
    d.add(path("M 80 240 L 360 240 M 90 320 L 350 320", stroke="#D99A5E", sw=5))
    d.add(path(heart_path(220, 290, 48), fill=PINK, stroke=INK, sw=6))
    d.add(ellipse(200, 270, 12, 8, fill="#FFFFFF", opacity="0.7"))
    if full:
        twinkles(d, [(390, 90, 22), (60, 110, 16)], colour=LEMON)
    return d


def bokinbako_gauge_frame():
    d = Doc(560, 96, border=(48, 40, 48, 40))
    d.add(rect(4, 10, 552, 82, rx=41, fill=mix(CREAM, INK, 0.25)))
    d.add(rect(4, 4, 552, 82, rx=41, fill=CREAM, stroke=INK, sw=6))
    return d


def bokinbako_gauge_fill():
    d = Doc(520, 56)
    g = linear(d, "#FFF0A8", LEMON_D, 0, 0, 0, 1)
    d.add(rect(0, 0, 520, 56, rx=28, fill=g))
    d.add(rect(20, 8, 480, 14, rx=7, fill="#FFFFFF", opacity="0.55"))
    for x in range(60, 520, 80):
        d.add(path(heart_path(x, 34, 9), fill="#FFFFFF", opacity="0.6"))
    return d


def generate(write):
    write("single/cloth.svg", cloth())
    write("single/heart.svg", heart())
    write("single/diamond.svg", diamond())
    write("single/diamond_high.svg", diamond(True))
    write("single/cardcoin.svg", cardcoin())
    write("single/stamina.svg", stamina())
    write("single/item1.svg", item1())
    for code in RARITY:
        write(f"single/{code}_Back.svg", rarity_tile(code))
    write("sheets/reveal/reveal_spin.svg", reveal_spin())
    for k in ("sparkle", "star", "heart", "glow", "seed", "leaf", "dust", "coin", "confetti_pink", "confetti_blue",
              "confetti_yellow"):
        write(f"sheets/effects/fx_{k}.svg", particle(k))
    for kind in ("cloth", "diamond"):
        write(f"sheets/gacha/gacha_machine_{kind}.svg", gacha_machine(kind))
        write(f"sheets/gacha_banner/gacha_banner_{kind}.svg", gacha_banner(kind))
    for name, c in (("pink", PINK), ("blue", SKY), ("gold", GOLD), ("mint", MINT)):
        write(f"sheets/gacha_capsule/capsule_{name}.svg", capsule(c))
    write("sheets/bokinbako/bokinbako_box.svg", bokinbako_box(False))
    write("sheets/bokinbako/bokinbako_box_full.svg", bokinbako_box(True))
    write("sheets/bokinbako/bokinbako_gauge_frame.svg", bokinbako_gauge_frame())
    write("sheets/bokinbako/bokinbako_gauge_fill.svg", bokinbako_gauge_fill())
