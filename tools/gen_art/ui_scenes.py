"""Screen backgrounds, title art, home decoration and the transition cover."""
import math
import random

import chara
import costumes
import frame
from items import ITEMS, COSTUME_TYPE
from svg import (Doc, path, circle, ellipse, rect, group, poly, mix, lighter, f, star, heart_path, sparkle_path,
                 flower, pattern)
from ui_common import *  # noqa: F401,F403

CW, CH = 1080, 1920


# ------------------------------------------------------------------ characters in scenes

def character_layers(body, uuids):
    """Piece documents of a dressed character, back to front."""
    t = chara.TYPES[body]
    slots = {
        "HairBack": [chara.hair_back(t)], "Tail": [chara.tail(t)], "Body": [chara.body(t)],
        "Head": [chara.head(t)], "Eye": [chara.eyes(t, "open")], "HairFront": [chara.hair_front(t)],
        "EarLeft": [chara.ear(t, -1)], "EarRight": [chara.ear(t, 1)],
    }
    by_uuid = {it["uuid"]: it for it in ITEMS}
    for u in uuids:
        it = by_uuid[u]
        for part in it["parts"]:
            slots.setdefault(frame.slot_for(COSTUME_TYPE[it["list"]], part), []).append(costumes.draw_piece(it, part))
    out = []
    for s in frame.DRAW_ORDER:
        out.extend(slots.get(s, []))
    return out


_inline_count = [0]


def place_character(d, body, uuids, x, y, scale):
    """Draws a character with its feet centre at (x, y)."""
    for doc in character_layers(body, uuids):
        _inline_count[0] += 1
        ox, oy = x - frame.ORIGIN[0] * scale, y - frame.ORIGIN[1] * scale
        d.add(inline(doc.text(), f"c{_inline_count[0]}_", ox, oy, scale))


# ------------------------------------------------------------------ scenery helpers

def sky(d, top="#FFD9E6", bottom="#CDE8FF", h=CH):
    d.add(rect(0, 0, CW, h, fill=linear(d, top, bottom)))


def cloud(d, x, y, s, opacity="0.95"):
    parts = [circle(x, y, 50 * s, fill="#FFFFFF"), circle(x + 56 * s, y - 20 * s, 62 * s, fill="#FFFFFF"),
             circle(x + 120 * s, y, 48 * s, fill="#FFFFFF"), rect(x, y - 10 * s, 120 * s, 50 * s, rx=25 * s, fill="#FFFFFF")]
    d.add(group(parts, opacity=opacity))


def hill(d, y, amp, colour, seed):
    rnd = random.Random(seed)
    pts = [(0, y)]
    s = f"M 0 {CH} L 0 {y}"
    x = 0
    while x < CW:
        nx = x + rnd.randint(220, 360)
        s += f" Q {x + (nx - x) / 2} {y - amp * rnd.uniform(0.6, 1.2)} {nx} {y}"
        x = nx
    s += f" L {x} {CH} Z"
    d.add(path(s, fill=colour))


def scatter_flowers(d, seed, y0, y1, n, colours=(PINK, "#FFFFFF", LEMON, LILAC)):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(20, CW - 20), rnd.uniform(y0, y1)
        r = rnd.uniform(10, 18)
        d.add(flower(x, y, r, petal=rnd.choice(colours), centre=LEMON if rnd.random() < 0.6 else "#FFFFFF"))


def scatter_marks(d, seed, n, kinds, colours, opacity="0.5", size=(10, 26), area=(0, 0, CW, CH)):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(area[0], area[2]), rnd.uniform(area[1], area[3])
        r = rnd.uniform(*size)
        k = rnd.choice(kinds)
        c = rnd.choice(colours)
        if k == "star":
            d.add(star(x, y, r, fill=c, opacity=opacity))
        elif k == "heart":
            d.add(path(heart_path(x, y, r * 0.8), fill=c, opacity=opacity))
        elif k == "sparkle":
            d.add(path(sparkle_path(x, y, r), fill=c, opacity=opacity))
        else:
            d.add(circle(x, y, r * 0.5, fill=c, opacity=opacity))


# ------------------------------------------------------------------ backgrounds

def bg_title():
    d = Doc(CW, CH)
    sky(d, "#FFD3E2", "#D6ECFF")
    g = radial(d, [(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)])
    d.add(circle(540, 600, 620, fill=g))
    for x, y, s in ((80, 180, 1.2), (760, 300, 1.0), (380, 120, 0.8), (860, 900, 0.9), (60, 980, 0.8)):
        cloud(d, x, y, s)
    scatter_marks(d, 3, 40, ["sparkle", "star"], ["#FFFFFF", LEMON], opacity="0.8", area=(0, 0, CW, 1100))
    hill(d, 1360, 90, "#CDEFC8", 1)
    hill(d, 1470, 70, "#B5E3AE", 2)
    scatter_flowers(d, 5, 1480, 1900, 60)
    outfits = [("inu", ["T2_00001", "BTM1_00003", "SS_00001", "ACT_00002"]),
               ("neko", ["ONE2_00002", "SS_00003", "ACT_00001"]),
               ("kitune", ["T3_00004", "BTM2_00004", "SS_00004", "ACT_00004"]),
               ("kuma", ["ONE3_00002", "SS_00002", "ACT_00003"]),
               ("usagi", ["SP_00003", "SS_00003"])]
    places = [(150, 1770, 0.62), (340, 1720, 0.66), (540, 1800, 0.78), (740, 1720, 0.66), (930, 1770, 0.62)]
    order = [0, 4, 1, 3, 2]
    for i in order:
        body, uu = outfits[i]
        x, y, s = places[i]
        d.add(ellipse(x, y - 4, 120 * s, 22 * s, fill=INK, opacity="0.12"))
        place_character(d, body, uu, x, y, s)
    return d


def title_logo(lang):
    d = Doc(980, 460)
    d.add(path(heart_path(190, 150, 52), fill=PINK, stroke=INK, sw=7))
    d.add(star(820, 110, 52, 24, fill=LEMON, stroke=INK, sw=7))
    d.add(text(490, 270, "Tavlo", 230, fill="#FFFFFF", stroke=INK, sw=40))
    d.add(text(490, 270, "Tavlo", 230, fill=PINK, stroke="#FFFFFF", sw=14))
    d.add(rect(190, 320, 600, 100, rx=50, fill=MINT, stroke=INK, sw=7))
    sub = "きせかえファーム" if lang == "ja" else "Dress-up Farm"
    d.add(text(490, 390, sub, 60, fill="#FFFFFF", stroke=INK, sw=10))
    twinkles(d, [(90, 300, 26), (900, 330, 22), (300, 60, 18)], colour=LEMON)
    return d


def bg_farm():
    d = Doc(CW, CH)
    sky(d, "#CDE9FF", "#FFF1DA", 700)
    d.add(circle(900, 160, 90, fill="#FFE9A0"))
    d.add(circle(900, 160, 120, fill="#FFE9A0", opacity="0.35"))
    cloud(d, 60, 170, 1.0)
    cloud(d, 520, 260, 0.8)
    hill(d, 520, 70, "#C9EBC0", 11)
    # barn
    d.add(path("M 120 560 L 120 400 L 210 330 L 300 400 L 300 560 Z", fill="#F28C8C", stroke=INK, sw=7))
    d.add(path("M 104 410 L 210 318 L 316 410", stroke="#FFFFFF", sw=16))
    d.add(path("M 104 410 L 210 318 L 316 410", stroke=INK, sw=5))
    d.add(rect(166, 450, 88, 110, fill="#FFFFFF", stroke=INK, sw=6))
    d.add(path("M 166 450 L 254 560 M 254 450 L 166 560", stroke=INK, sw=4))
    # tree
    d.add(rect(880, 420, 36, 140, rx=10, fill="#C99A6B", stroke=INK, sw=6))
    for x, y, r in ((898, 380, 80), (850, 420, 56), (950, 420, 56)):
        d.add(circle(x, y, r, fill="#9EDB8A", stroke=INK, sw=6))
    for x, y in ((870, 370), (930, 400), (896, 430)):
        d.add(circle(x, y, 10, fill=TOMATO_RED))
    # field
    d.add(rect(0, 560, CW, CH - 560, fill="#BFE6A8"))
    d.add(rect(0, 560, CW, CH - 560, fill=pattern(d, "dots", "#BFE6A8", "#B0DC98", 2.0)))
    for x in range(0, CW + 60, 120):
        d.add(rect(x + 20, 520, 22, 80, rx=6, fill="#F6E3C4", stroke=INK, sw=4))
    d.add(rect(0, 540, CW, 16, fill="#F6E3C4", stroke=INK, sw=4))
    d.add(rect(0, 574, CW, 16, fill="#F6E3C4", stroke=INK, sw=4))
    scatter_flowers(d, 21, 640, 1880, 40, colours=("#FFFFFF", LEMON, PINK))
    return d


TOMATO_RED = "#F2716B"


def bg_pattern(seed, top, bottom, marks, colours):
    d = Doc(CW, CH)
    sky(d, top, bottom)
    scatter_marks(d, seed, 90, marks, colours, opacity="0.45", size=(14, 34))
    return d


def bg_gacha():
    d = Doc(CW, CH)
    sky(d, "#E9DEFF", "#FFDDEB")
    for i in range(10):
        a = math.radians(200 + i * 14)
        d.add(path(f"M 540 -40 L {f(540 + 2400 * math.cos(a))} {f(-40 - 2400 * math.sin(a) * -1)} "
                   f"L {f(540 + 2400 * math.cos(a + 0.09))} {f(-40 - 2400 * math.sin(a + 0.09) * -1)} Z",
                   fill="#FFFFFF", opacity="0.16"))
    scatter_marks(d, 31, 70, ["star", "sparkle"], ["#FFFFFF", LEMON], opacity="0.7")
    d.add(ellipse(540, 1700, 520, 120, fill="#FFFFFF", opacity="0.35"))
    return d


def bg_dressup():
    d = Doc(CW, CH)
    sky(d, "#FFF0F5", "#FFE0EC")
    d.add(rect(0, 0, CW, CH, fill=pattern(d, "stripes", "#FFF0F5", "#FFE6EF", 3.0), opacity="0.8"))
    for sx in (-1, 1):
        x = 0 if sx < 0 else CW
        curtain = (f"M {x} 0 L {x - sx * 260} 0 Q {x - sx * 170} 500 {x - sx * 120} 900 Q {x - sx * 60} 960 {x} 980 Z")
        d.add(path(curtain, fill=PINK, stroke=INK, sw=7))
        for k in range(1, 4):
            d.add(path(f"M {x - sx * 65 * k} 0 Q {x - sx * 45 * k} 500 {x - sx * 30 * k} 930", stroke=PINK_D, sw=5))
    d.add(path("M 0 0 L 1080 0 L 1080 90 " + " ".join(f"Q {1080 - i * 90 - 45} 150 {1080 - (i + 1) * 90} 90" for i in range(12)) + " Z",
               fill=PINK_D, stroke=INK, sw=7))
    d.add(ellipse(540, 1500, 420, 110, fill="#FFFFFF", opacity="0.6"))
    d.add(ellipse(540, 1500, 420, 110, stroke=PINK, sw=8, stroke_dasharray="24 16"))
    scatter_marks(d, 41, 24, ["sparkle"], ["#FFFFFF"], opacity="0.9", area=(200, 200, 880, 1300))
    return d


def room(wall, wall2, floor, kind, seed, rug):
    d = Doc(CW, CH)
    d.add(rect(0, 0, CW, 1300, fill=wall))
    d.add(rect(0, 0, CW, 1300, fill=pattern(d, kind, wall, wall2, 3.0)))
    d.add(rect(0, 1240, CW, 60, fill=PAPER, stroke=INK, sw=6))
    d.add(rect(0, 1300, CW, CH - 1300, fill=floor))
    for y in range(1360, CH, 110):
        d.add(path(f"M 0 {y} L {CW} {y}", stroke=mix(floor, INK, 0.2), sw=4))
    rnd = random.Random(seed)
    for y in range(1300, CH, 110):
        off = rnd.randint(0, 260)
        for x in range(off, CW, 340):
            d.add(path(f"M {x} {y} L {x} {y + 110}", stroke=mix(floor, INK, 0.2), sw=4))
    d.add(ellipse(540, 1660, 420, 150, fill=rug, stroke=INK, sw=6))
    d.add(ellipse(540, 1660, 360, 118, stroke="#FFFFFF", sw=6, stroke_dasharray="20 14"))
    return d


def transition_cover():
    d = Doc(CW, CH)
    sky(d, "#FFD3E2", "#FFE9C9")
    d.add(rect(0, 0, CW, CH, fill=pattern(d, "hearts", "#FFD9E6", "#FFFFFF", 3.0), opacity="0.6"))
    return d


# ------------------------------------------------------------------ home decoration

def window(kind):
    d = Doc(460, 520)
    if kind == 1:
        d.add(rect(40, 40, 380, 400, rx=20, fill=linear(d, "#BFE3FF", "#E6F4FF"), stroke=INK, sw=10))
        cloud(d, 110, 170, 0.6)
        d.add(path("M 230 40 L 230 440 M 40 240 L 420 240", stroke=PAPER, sw=16))
        d.add(rect(40, 40, 380, 400, rx=20, stroke=INK, sw=8))
        for sx in (-1, 1):
            x = 40 if sx < 0 else 420
            d.add(path(f"M {x + sx * -6} 20 Q {x - sx * 80} 240 {x - sx * 20} 470 L {x + sx * 30} 470 L {x + sx * 30} 20 Z",
                       fill=PINK, stroke=INK, sw=6))
        d.add(rect(0, 10, 460, 26, rx=13, fill="#D7A97E", stroke=INK, sw=6))
        d.add(rect(20, 440, 420, 30, rx=10, fill=PAPER, stroke=INK, sw=6))
    elif kind == 2:
        d.add(circle(230, 250, 200, fill=linear(d, "#2E3C7A", "#6E6AB8"), stroke=INK, sw=10))
        for x, y, r in ((150, 170, 12), (300, 140, 9), (330, 300, 11), (180, 320, 8), (250, 220, 6)):
            d.add(star(x, y, r, fill=LEMON))
        d.add(circle(290, 200, 40, fill="#FFF3C0"))
        d.add(circle(310, 190, 36, fill="#3A4586"))
        d.add(path("M 230 50 L 230 450 M 30 250 L 430 250", stroke=PAPER, sw=14))
        d.add(circle(230, 250, 200, stroke="#D7A97E", sw=22))
        d.add(circle(230, 250, 200, stroke=INK, sw=6))
    elif kind == 4:
        # a wide window on the sea at sunset, a blind rolled half down
        d.add(rect(20, 90, 420, 330, rx=14, fill=linear(d, "#FFB59A", "#FFE7B0"), stroke=INK, sw=10))
        d.add(circle(300, 300, 54, fill="#FFF1C0"))
        d.add(rect(24, 300, 412, 116, fill=linear(d, "#7FB8E0", "#B9DDF2")))
        for y in (330, 360, 392):
            d.add(path(f"M 60 {y} Q 90 {y - 8} 120 {y} M 250 {y + 6} Q 280 {y - 2} 310 {y + 6}", stroke="#FFFFFF",
                       sw=4, opacity="0.8"))
        d.add(path("M 130 330 L 190 330 L 180 346 L 140 346 Z", fill=PAPER, stroke=INK, sw=4))
        d.add(path("M 160 326 L 160 260 L 196 320 Z", fill=PINK, stroke=INK, sw=4))
        d.add(path("M 230 90 L 230 420", stroke=PAPER, sw=14))
        d.add(rect(20, 90, 420, 330, rx=14, stroke=INK, sw=8))
        d.add(rect(14, 60, 432, 110, rx=10, fill=MINT, stroke=INK, sw=6))
        for y in (82, 104, 126, 148):
            d.add(path(f"M 24 {y} L 436 {y}", stroke=mix(MINT, INK, 0.25), sw=3))
        d.add(path("M 230 170 L 230 196", stroke=INK, sw=4))
        d.add(circle(230, 204, 10, fill=LEMON, stroke=INK, sw=4))
        d.add(rect(0, 416, 460, 34, rx=12, fill="#D7A97E", stroke=INK, sw=6))
        for x in (70, 390):
            d.add(path(f"M {x - 30} 416 L {x - 22} 380 L {x + 22} 380 L {x + 30} 416 Z", fill="#F2A7A0", stroke=INK,
                       sw=5))
            d.add(flower(x, 366, 22, petal=LEMON if x < 200 else PINK))
    else:
        d.add(path("M 60 470 L 60 200 Q 60 40 230 40 Q 400 40 400 200 L 400 470 Z", fill=linear(d, "#FFE2C4", "#FFF6E6"),
                   stroke=INK, sw=10))
        hill_doc = [path("M 64 400 Q 150 320 240 380 Q 320 320 396 370 L 396 466 L 64 466 Z", fill="#BFE6A8")]
        d.add(group(hill_doc))
        d.add(circle(300, 180, 40, fill="#FFD36E"))
        d.add(path("M 230 40 L 230 470 M 60 260 L 400 260", stroke=PAPER, sw=14))
        d.add(path("M 60 470 L 60 200 Q 60 40 230 40 Q 400 40 400 200 L 400 470 Z", stroke=INK, sw=8))
        d.add(rect(30, 460, 400, 34, rx=12, fill=PAPER, stroke=INK, sw=6))
        for x in (70, 150, 230, 310, 390):
            d.add(flower(x, 456, 18, petal=PINK if x % 160 else LEMON))
    return d


def shelf_board():
    d = Doc(640, 80, border=(30, 20, 30, 20))
    d.add(rect(6, 10, 628, 40, rx=12, fill="#E3B98D", stroke=INK, sw=6))
    d.add(path("M 60 50 L 80 74 L 110 50 M 530 50 L 560 74 L 580 50", fill="#C99A6B", stroke=INK, sw=5))
    return d


def shelf_item(kind):
    d = Doc(200, 200, pivot=(100, 196))
    if kind == "plant":
        d.add(path("M 62 196 L 52 130 L 148 130 L 138 196 Z", fill="#F2A7A0", stroke=INK, sw=6))
        for a in (-40, -10, 20, 50):
            d.add(path(f"M 100 130 Q {100 + a} 60 {100 + a * 1.6} 40 Q {100 + a * 0.4} 80 100 130 Z", fill="#9EDB8A",
                       stroke=INK, sw=5))
    elif kind == "teddy":
        d.add(ellipse(100, 160, 52, 40, fill="#D7A97E", stroke=INK, sw=6))
        for x in (64, 136):
            d.add(circle(x, 70, 22, fill="#D7A97E", stroke=INK, sw=6))
        d.add(circle(100, 100, 50, fill="#D7A97E", stroke=INK, sw=6))
        d.add(ellipse(100, 116, 18, 13, fill="#F3DCC3"))
        d.add(circle(82, 96, 5, fill=INK) + circle(118, 96, 5, fill=INK) + ellipse(100, 110, 6, 4, fill=INK))
    elif kind == "books":
        for i, (c, h) in enumerate(((PINK, 150), (SKY, 130), (MINT, 160), (LEMON, 120))):
            x = 30 + i * 36
            d.add(rect(x, 196 - h, 32, h, rx=5, fill=c, stroke=INK, sw=5))
            d.add(rect(x + 6, 210 - h, 20, 10, rx=3, fill="#FFFFFF", opacity="0.7"))
    elif kind == "clock":
        d.add(circle(100, 110, 70, fill=LILAC, stroke=INK, sw=7))
        d.add(circle(100, 110, 54, fill=PAPER, stroke=INK, sw=5))
        d.add(path("M 100 110 L 100 74 M 100 110 L 126 122", stroke=INK, sw=6))
        for x in (58, 142):
            d.add(circle(x, 46, 18, fill=LEMON, stroke=INK, sw=5))
        d.add(path("M 62 176 L 52 196 M 138 176 L 148 196", stroke=INK, sw=7))
    elif kind == "cake":
        d.add(rect(40, 110, 120, 86, rx=14, fill="#FFF1D6", stroke=INK, sw=6))
        d.add(path("M 40 130 Q 70 150 100 130 Q 130 150 160 130 L 160 120 Q 160 104 146 104 L 54 104 Q 40 104 40 120 Z",
                   fill=PINK, stroke=INK, sw=5))
        d.add(circle(100, 90, 16, fill="#F2716B", stroke=INK, sw=5))
    elif kind == "radio":
        d.add(rect(26, 90, 148, 106, rx=20, fill=MINT, stroke=INK, sw=6))
        d.add(circle(72, 144, 30, fill=PAPER, stroke=INK, sw=5))
        d.add(rect(116, 118, 40, 16, rx=6, fill=LEMON, stroke=INK, sw=4))
        d.add(path("M 60 90 L 150 30", stroke=INK, sw=6))
    elif kind == "vase":
        d.add(path("M 70 196 Q 40 150 70 110 L 76 86 L 124 86 L 130 110 Q 160 150 130 196 Z", fill=SKY, stroke=INK, sw=6))
        for x, y, c in ((80, 50, PINK), (120, 40, LEMON), (100, 24, "#FFFFFF")):
            d.add(path(f"M 100 90 L {x} {y}", stroke="#6FAF5F", sw=5))
            d.add(flower(x, y, 22, petal=c))
    elif kind == "globe":
        d.add(circle(100, 90, 66, fill="#9ED8F5", stroke=INK, sw=6))
        d.add(path("M 60 70 Q 90 50 110 80 Q 96 110 70 100 Z M 120 110 Q 150 100 150 130 Q 126 146 118 126 Z",
                   fill="#9EDB8A", stroke=INK, sw=4))
        d.add(path("M 100 156 L 100 184 M 60 196 L 140 196", stroke=INK, sw=8))
    return d


def generate(write):
    write("single/bg_title.svg", bg_title())
    write("single/title_logo_ja.svg", title_logo("ja"))
    write("single/title_logo_en.svg", title_logo("en"))
    write("single/bg_farm.svg", bg_farm())
    write("single/bg_gacha.svg", bg_gacha())
    write("single/bg_dressup.svg", bg_dressup())
    write("single/bg_collection.svg", bg_pattern(51, "#E6F7F0", "#FFF6E4", ["star", "heart", "dot"], [MINT, PINK, LEMON]))
    write("single/bg_bokinbako.svg", bg_pattern(61, "#FFF5D8", "#FFE4EE", ["heart", "dot", "sparkle"], [LEMON, PINK, "#FFFFFF"]))
    write("single/bg_menu.svg", bg_pattern(71, "#E8F2FF", "#FFEFF5", ["star", "heart", "sparkle"], [SKY, PINK, "#FFFFFF"]))
    write("single/room_bg_01.svg", room("#FFE6EE", "#FFFFFF", "#E9C8A4", "dots", 1, "#F7B6CC"))
    write("single/room_bg_02.svg", room("#E2F5EC", "#FFFFFF", "#D9B894", "stripes", 2, "#9EDDC4"))
    write("single/room_bg_03.svg", room("#E6E0FA", "#F7F3FF", "#CDB3A0", "stars", 3, "#C9B6F5"))
    write("single/room_bg_04.svg", room("#FFF1D6", "#FFB8C8", "#C99A6B", "hearts", 4, "#F7C88A"))
    write("single/transition_cover.svg", transition_cover())
    # What the room starts with (the first of each) is sheet "home_deco". The
    # other choices load when the decoration panel opens, each window frame as
    # a sheet of its own ("home_window_02" ...) and the shelf items together
    # ("home_shelf"): a sheet is held twice while it is uploaded, so the
    # panel's pictures come in small steps.
    for k in (1, 2, 3, 4):
        write(f"sheets/{'home_deco' if k == 1 else f'home_window_{k:02d}'}/window_{k:02d}.svg", window(k))
    write("sheets/home_deco/shelf_board.svg", shelf_board())
    for i, k in enumerate(("plant", "teddy", "books", "clock"), 1):
        write(f"sheets/{'home_deco' if i == 1 else 'home_shelf'}/shelf_top_{i:02d}.svg", shelf_item(k))
    for i, k in enumerate(("cake", "radio", "vase", "globe"), 1):
        write(f"sheets/{'home_deco' if i == 1 else 'home_shelf'}/shelf_bottom_{i:02d}.svg", shelf_item(k))
