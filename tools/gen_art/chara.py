"""Body pieces of the five body types: kitune, inu, kuma, neko, usagi."""
import math

from frame import *  # noqa: F401,F403
from svg import (Doc, path, circle, ellipse, group, tube, poly, mix, lighter, darker, P, f, heart_path)

SKIN = "#FFE6D8"
SKIN_LINE = "#A8726A"
CHEEK = "#FFAFB4"
LINE = "#6B4656"

TYPES = {
    "kitune": dict(hair="#F7B66E", hair2="#FFE2BC", inner="#FFF4E4", eye="#D0782E", tip="#FFFFFF",
                   ears="fox", tail="fox", style="long", mouth="cat", inner_wear="#FFF6EC"),
    "inu": dict(hair="#D8B48E", hair2="#F2DCC2", inner="#F7D9C4", eye="#80522F", tip="#B78A62",
                ears="floppy", tail="dog", style="wavy", mouth="smile", inner_wear="#F4FAFF"),
    "kuma": dict(hair="#A87A5C", hair2="#D2AE92", inner="#F2C7B8", eye="#5A3A2C", tip="#A87A5C",
                 ears="round", tail="bear", style="bob", mouth="smile", inner_wear="#FFF8EE"),
    "neko": dict(hair="#B7B6D9", hair2="#E1E0F3", inner="#FFD3DE", eye="#5FB36A", tip="#8F8EB8",
                 ears="cat", tail="cat", style="short", mouth="cat", inner_wear="#F8F6FF"),
    "usagi": dict(hair="#FFF4EE", hair2="#FFFFFF", inner="#FFC4D6", eye="#E2607E", tip="#FFF4EE",
                  ears="bunny", tail="bunny", style="curly", mouth="smile", inner_wear="#FFF5F8"),
}

PIECES = ["Body", "Head", "EarLeft", "EarRight", "Tail", "HairFront", "HairBack", "EyeOpen", "EyeHalf", "EyeClose"]


def frame_doc(pivot=ORIGIN):
    return Doc(W, H, crop=True, pivot=pivot)


def hair_line(t):
    return mix(t["hair"], "#5A3846", 0.5)


# ------------------------------------------------------------------ body

TORSO = ("M 288 482 Q 268 486 257 492 Q 246 498 247 512 L 259 600 Q 252 628 252 662 "
         "Q 256 700 300 706 Q 344 700 348 662 Q 348 628 341 600 L 353 512 Q 354 498 343 492 "
         "Q 332 486 312 482 Z")


def body(t):
    d = frame_doc()
    sw = OUTLINE_W
    # legs and feet
    for hip, ankle, foot in ((HIP_L, ANKLE_L, FOOT_L), (HIP_R, ANKLE_R, FOOT_R)):
        d.add(path(tube(hip, ankle, LEG_W + 2, LEG_W - 6, "round", "flat"), fill=SKIN, stroke=SKIN_LINE, sw=sw))
        d.add(ellipse(foot[0], foot[1], 24, 14, fill=SKIN, stroke=SKIN_LINE, sw=sw))
        # knee hint
        k = (hip[0] + (ankle[0] - hip[0]) * 0.5, hip[1] + (ankle[1] - hip[1]) * 0.5)
        d.add(path(f"M {f(k[0]-7)} {f(k[1])} Q {f(k[0])} {f(k[1]+5)} {f(k[0]+7)} {f(k[1])}", stroke=SKIN_LINE,
                   sw=2.2, opacity="0.5"))
    # arms (behind the torso, so the shoulders read as one line)
    for sh, wr, hd in ((SHOULDER_L, WRIST_L, HAND_L), (SHOULDER_R, WRIST_R, HAND_R)):
        d.add(path(tube(sh, wr, ARM_W + 2, ARM_W - 6, "round", "flat"), fill=SKIN, stroke=SKIN_LINE, sw=sw))
        d.add(circle(hd[0], hd[1], HAND_R_RADIUS, fill=SKIN, stroke=SKIN_LINE, sw=sw))
    # neck
    d.add(path("M 287 410 L 287 490 L 313 490 L 313 410 Z", fill=SKIN, stroke=SKIN_LINE, sw=sw))
    # torso with innerwear
    clip = d.uid("torso")
    d.define(f'<clipPath id="{clip}"><path d="{TORSO}"/></clipPath>')
    d.add(path(TORSO, fill=SKIN))
    iw = t["inner_wear"]
    d.add(group([
        path("M 240 528 Q 300 516 360 528 L 360 640 L 240 640 Z", fill=iw),
        path("M 240 636 Q 300 646 360 636 L 360 720 L 240 720 Z", fill=mix(iw, "#F6C9D6", 0.35)),
        path("M 240 528 Q 300 516 360 528", stroke=mix(iw, SKIN_LINE, 0.5), sw=2.5),
        path("M 240 638 Q 300 648 360 638", stroke=mix(iw, SKIN_LINE, 0.5), sw=2.5),
    ], clip_path=f"url(#{clip})"))
    d.add(path("M 270 528 L 266 494 M 330 528 L 334 494", stroke=mix(iw, SKIN_LINE, 0.4), sw=3))
    d.add(path(TORSO, stroke=SKIN_LINE, sw=sw))
    # collarbone / tummy hints
    d.add(path("M 292 498 Q 300 503 308 498", stroke=SKIN_LINE, sw=2, opacity="0.5"))
    return d


# ------------------------------------------------------------------ head

def head(t):
    d = frame_doc()
    cx, cy = HEAD_C
    d.add(ellipse(cx, cy, HEAD_RX, HEAD_RY, fill=SKIN, stroke=SKIN_LINE, sw=OUTLINE_W))
    # cheeks
    for x in (214, 386):
        d.add(ellipse(x, 372, 24, 13, fill=CHEEK, opacity="0.55"))
        for dx in (-9, 0, 9):
            d.add(path(f"M {x+dx-3} 368 L {x+dx+2} 376", stroke="#F08C98", sw=2, opacity="0.6"))
    mx, my = MOUTH
    if t["mouth"] == "cat":
        d.add(path(f"M {mx-16} {my-4} Q {mx-8} {my+8} {mx} {my-2} Q {mx+8} {my+8} {mx+16} {my-4}",
                   stroke=LINE, sw=3.5))
    else:
        d.add(path(f"M {mx-13} {my-4} Q {mx} {my+14} {mx+13} {my-4} Q {mx} {my+2} {mx-13} {my-4} Z",
                   fill="#F58C9A", stroke=LINE, sw=3))
    d.add(ellipse(mx, my - 22, 3, 2, fill=SKIN_LINE, opacity="0.6"))
    return d


def eyes(t, state):
    d = frame_doc()
    for (ex, ey), side in ((EYE_L, -1), (EYE_R, 1)):
        if state == "close":
            d.add(path(f"M {ex-22} {ey+2} Q {ex} {ey+18} {ex+22} {ey+2}", stroke=LINE, sw=5))
            d.add(path(f"M {ex+side*22} {ey+2} L {ex+side*30} {ey-4}", stroke=LINE, sw=4))
            continue
        clip = d.uid("eye")
        top = ey - 27 if state == "open" else ey - 4
        d.define(f'<clipPath id="{clip}"><rect x="{ex-30}" y="{top}" width="60" height="70"/></clipPath>')
        g = [
            ellipse(ex, ey, 20, 27, fill="#FFFFFF"),
            ellipse(ex, ey + 3, 16, 23, fill=t["eye"]),
            ellipse(ex, ey + 8, 10, 14, fill=mix(t["eye"], "#2A1A24", 0.55)),
            ellipse(ex, ey + 14, 11, 7, fill=lighter(t["eye"], 0.35), opacity="0.8"),
            circle(ex - 6, ey - 7, 6.5, fill="#FFFFFF"),
            circle(ex + 7, ey + 10, 3, fill="#FFFFFF"),
            ellipse(ex, ey, 20, 27, stroke=LINE, sw=3),
        ]
        d.add(group(g, clip_path=f"url(#{clip})"))
        # upper lash line
        if state == "open":
            d.add(path(f"M {ex-22} {ey-14} Q {ex} {ey-34} {ex+22} {ey-14}", stroke=LINE, sw=6))
            d.add(path(f"M {ex+side*20} {ey-17} L {ex+side*29} {ey-24}", stroke=LINE, sw=4))
        else:
            d.add(path(f"M {ex-23} {ey-3} Q {ex} {ey-9} {ex+23} {ey-3}", stroke=LINE, sw=6))
            d.add(path(f"M {ex+side*21} {ey-4} L {ex+side*29} {ey-9}", stroke=LINE, sw=4))
    return d


# ------------------------------------------------------------------ hair

def hair_back(t):
    d = frame_doc(pivot=HAIR_ROOT)
    c, ln = t["hair"], hair_line(t)
    style = t["style"]
    if style == "long":
        s = ("M 300 150 C 200 150 140 210 138 300 C 136 400 150 520 168 600 Q 190 590 205 605 Q 225 588 240 600 "
             "L 360 600 Q 375 588 395 605 Q 410 590 432 600 C 450 520 464 400 462 300 C 460 210 400 150 300 150 Z")
    elif style == "wavy":
        s = ("M 300 150 C 200 150 140 210 138 300 C 134 380 140 450 150 500 Q 172 520 186 500 Q 204 522 222 502 "
             "L 378 502 Q 396 522 414 500 Q 428 520 450 500 C 460 450 466 380 462 300 C 460 210 400 150 300 150 Z")
    elif style == "bob":
        s = ("M 300 150 C 196 150 138 214 138 306 C 138 370 146 420 160 448 Q 200 462 240 446 L 360 446 "
             "Q 400 462 440 448 C 454 420 462 370 462 306 C 462 214 404 150 300 150 Z")
    elif style == "short":
        s = ("M 300 150 C 200 150 140 210 138 300 C 136 370 146 430 162 470 Q 186 480 200 462 L 400 462 "
             "Q 414 480 438 470 C 454 430 464 370 462 300 C 460 210 400 150 300 150 Z")
    else:  # curly
        s = ("M 300 150 C 200 150 138 210 136 300 C 132 400 136 520 150 610 Q 170 628 186 610 Q 204 630 222 610 "
             "Q 236 626 250 606 L 350 606 Q 364 626 378 610 Q 396 630 414 610 Q 430 628 450 610 "
             "C 464 520 468 400 464 300 C 462 210 400 150 300 150 Z")
    d.add(path(s, fill=mix(c, ln, 0.12), stroke=ln, sw=OUTLINE_W))
    if style == "curly":
        # two soft twin curls at the sides
        for x, side in ((150, -1), (450, 1)):
            d.add(path(f"M {x} 420 C {x+side*40} 450 {x+side*36} 540 {x+side*6} 560 "
                       f"C {x-side*20} 540 {x-side*6} 500 {x+side*14} 500", stroke=ln, sw=3, opacity="0.6"))
    return d


def hair_front(t):
    d = frame_doc(pivot=HAIR_ROOT)
    c, c2, ln = t["hair"], t["hair2"], hair_line(t)
    style = t["style"]
    # cap over the top of the head, then the fringe edge from right to left
    cap = "M 152 318 C 140 210 214 152 300 152 C 386 152 460 210 448 318"
    if style == "long":
        fringe = [(430, 262), (412, 250), (396, 282), (372, 246), (350, 276), (330, 240), (306, 272),
                  (286, 236), (262, 274), (238, 244), (214, 282), (196, 252), (172, 270)]
        lock = 470
    elif style == "wavy":
        fringe = [(432, 270), (404, 238), (388, 272), (360, 236), (334, 268), (306, 232), (280, 266),
                  (252, 234), (226, 268), (202, 240), (176, 272)]
        lock = 430
    elif style == "bob":
        fringe = [(432, 262), (400, 262), (398, 270), (360, 264), (358, 272), (320, 266), (300, 274),
                  (280, 266), (242, 272), (240, 264), (202, 270), (200, 262), (170, 262)]
        lock = 420
    elif style == "short":
        fringe = [(434, 256), (414, 244), (402, 276), (376, 240), (352, 270), (324, 238), (300, 268),
                  (276, 238), (248, 270), (224, 240), (198, 276), (186, 244), (168, 258)]
        lock = 450
    else:
        fringe = [(432, 264), (408, 246), (392, 278), (366, 244), (344, 274), (316, 240), (296, 270),
                  (272, 240), (250, 276), (226, 246), (204, 278), (186, 250), (170, 266)]
        lock = 480
    s = cap + f" C 452 360 456 {lock-60} 446 {lock} Q 430 {lock-70} 420 {lock-120} Q 420 300 432 286"
    # rounded zigzag: the points are control points between their midpoints
    s += f" L {fringe[0][0]} {fringe[0][1]}"
    for a, b in zip(fringe[1:-1], fringe[2:]):
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        s += f" Q {a[0]} {a[1]} {f(m[0])} {f(m[1])}"
    s += f" L {fringe[-1][0]} {fringe[-1][1]}"
    s += f" Q 180 300 180 {lock-120} Q 170 {lock-70} 154 {lock} C 144 {lock-60} 148 360 152 318 Z"
    d.add(path(s, fill=c, stroke=ln, sw=OUTLINE_W))
    # shine band
    d.add(path("M 196 214 Q 300 168 404 214", stroke=c2, sw=10, opacity="0.75"))
    d.add(path("M 230 206 L 236 222 M 300 190 L 300 206 M 368 204 L 362 220", stroke=c2, sw=5, opacity="0.9"))
    # strand lines
    d.add(path("M 300 156 Q 290 200 286 236 M 300 156 Q 336 196 350 244 M 300 156 Q 250 190 226 240",
               stroke=ln, sw=2.2, opacity="0.45"))
    return d


# ------------------------------------------------------------------ ears

def ear(t, side):
    """side -1 = left of the picture, +1 = right."""
    d = frame_doc()
    c, ln, inner = t["hair"], hair_line(t), t["inner"]

    def mx(x):
        return x if side < 0 else W - x

    def pts(lst):
        return [(mx(x), y) for x, y in lst]

    kind = t["ears"]
    if kind in ("fox", "cat"):
        tip_y = 62 if kind == "fox" else 104
        tip_x = 176 if kind == "fox" else 186
        outer = pts([(176, 246), (tip_x, tip_y), (280, 182)])
        s = (f"M {P(outer[0])} Q {P(pts([(160, 150)])[0])} {P(outer[1])} "
             f"Q {P(pts([(250, 130)])[0])} {P(outer[2])} Z")
        d.add(path(s, fill=c, stroke=ln, sw=OUTLINE_W))
        io = pts([(196, 230), (tip_x + 10, tip_y + 38), (258, 190)])
        d.add(path(f"M {P(io[0])} Q {P(pts([(186, 160)])[0])} {P(io[1])} Q {P(pts([(238, 150)])[0])} {P(io[2])} Z",
                   fill=inner))
        if kind == "fox":
            tp = pts([(tip_x, tip_y), (tip_x - 6, tip_y + 34), (tip_x + 26, tip_y + 26)])
            d.add(path(f"M {P(tp[0])} Q {P(pts([(tip_x - 8, tip_y + 20)])[0])} {P(tp[1])} "
                       f"Q {P(pts([(tip_x + 8, tip_y + 36)])[0])} {P(tp[2])} Q {P(pts([(tip_x + 14, tip_y + 8)])[0])} {P(tp[0])} Z",
                       fill=mix(c, "#7A4A3A", 0.45)))
    elif kind == "floppy":
        s = pts([(210, 190), (150, 214), (128, 300), (132, 370), (162, 386), (186, 340), (196, 262), (236, 204)])
        dd = (f"M {P(s[0])} Q {P(s[1])} {P(s[2])} Q {P(s[3])} {P(s[4])} Q {P(pts([(200, 380)])[0])} {P(s[5])} "
              f"Q {P(s[6])} {P(s[7])} Z")
        d.add(path(dd, fill=mix(c, t["tip"], 0.6), stroke=ln, sw=OUTLINE_W))
        d.add(path(f"M {P(pts([(160, 250)])[0])} Q {P(pts([(150, 310)])[0])} {P(pts([(158, 360)])[0])}",
                   stroke=ln, sw=2.5, opacity="0.5"))
    elif kind == "round":
        cxy = pts([(184, 190)])[0]
        d.add(circle(cxy[0], cxy[1], 42, fill=c, stroke=ln, sw=OUTLINE_W))
        d.add(circle(cxy[0] + side * 4, cxy[1] + 4, 24, fill=inner))
    else:  # bunny
        base = pts([(226, 200), (270, 176)])
        top = pts([(214, 20)])[0]
        s = (f"M {P(base[0])} C {P(pts([(180, 140)])[0])} {P(pts([(168, 40)])[0])} {P(top)} "
             f"C {P(pts([(262, 2)])[0])} {P(pts([(280, 110)])[0])} {P(base[1])} Z")
        d.add(path(s, fill=c, stroke=ln, sw=OUTLINE_W))
        s2 = (f"M {P(pts([(232, 180)])[0])} C {P(pts([(200, 130)])[0])} {P(pts([(196, 60)])[0])} {P(pts([(216, 44)])[0])} "
              f"C {P(pts([(246, 40)])[0])} {P(pts([(262, 120)])[0])} {P(pts([(258, 176)])[0])} Z")
        d.add(path(s2, fill=inner))
    return d


# ------------------------------------------------------------------ tail

def tail(t):
    root = TAIL_ROOT
    d = frame_doc(pivot=root)
    c, ln, tip = t["hair"], hair_line(t), t["tip"]
    kind = t["tail"]
    rx, ry = root
    if kind == "fox":
        s = (f"M {rx} {ry+14} C {rx+60} {ry+40} {rx+150} {ry+10} {rx+180} {ry-90} "
             f"C {rx+196} {ry-150} {rx+170} {ry-200} {rx+150} {ry-210} "
             f"C {rx+120} {ry-160} {rx+100} {ry-90} {rx+40} {ry-40} C {rx+20} {ry-26} {rx} {ry-20} {rx} {ry+14} Z")
        d.add(path(s, fill=c, stroke=ln, sw=OUTLINE_W))
        d.add(path(f"M {rx+186} {ry-112} C {rx+196} {ry-160} {rx+170} {ry-200} {rx+150} {ry-210} "
                   f"C {rx+136} {ry-186} {rx+130} {ry-160} {rx+126} {ry-140} Q {rx+160} {ry-140} {rx+186} {ry-112} Z",
                   fill=tip, stroke=ln, sw=OUTLINE_W))
    elif kind == "dog":
        s = (f"M {rx} {ry+10} C {rx+50} {ry+10} {rx+96} {ry-30} {rx+104} {ry-90} "
             f"C {rx+108} {ry-120} {rx+90} {ry-130} {rx+78} {ry-118} C {rx+80} {ry-70} {rx+40} {ry-28} {rx} {ry-18} Z")
        d.add(path(s, fill=c, stroke=ln, sw=OUTLINE_W))
        d.add(path(f"M {rx+104} {ry-90} C {rx+108} {ry-120} {rx+90} {ry-130} {rx+78} {ry-118} Q {rx+84} {ry-98} {rx+104} {ry-90} Z",
                   fill=tip))
    elif kind == "bear":
        d.add(circle(rx + 44, ry + 8, 30, fill=c, stroke=ln, sw=OUTLINE_W))
        d.add(circle(rx + 50, ry + 2, 10, fill=lighter(c, 0.3), opacity="0.8"))
    elif kind == "cat":
        s = (f"M {rx} {ry+6} C {rx+80} {ry+30} {rx+130} {ry-20} {rx+120} {ry-100} "
             f"C {rx+114} {ry-150} {rx+150} {ry-170} {rx+176} {ry-150}")
        d.add(path(s, stroke=ln, sw=26))
        d.add(path(s, stroke=c, sw=18))
        d.add(path(f"M {rx+164} {ry-160} L {rx+176} {ry-150}", stroke=t["tip"], sw=18))
    else:  # bunny puff
        d.add(circle(rx + 42, ry + 12, 32, fill=c, stroke=ln, sw=OUTLINE_W))
        for a in range(0, 360, 60):
            x = rx + 42 + 26 * math.cos(math.radians(a))
            y = ry + 12 + 26 * math.sin(math.radians(a))
            d.add(circle(x, y, 12, fill=c))
        d.add(circle(rx + 42, ry + 12, 32, stroke=ln, sw=OUTLINE_W))
    return d


def generate(write):
    """write(relative_path, Doc) for every body piece."""
    for name, t in TYPES.items():
        sheet = f"sheets/chara_{name}/{name}_"
        write(sheet + "Body.svg", body(t))
        write(sheet + "Head.svg", head(t))
        write(sheet + "EarLeft.svg", ear(t, -1))
        write(sheet + "EarRight.svg", ear(t, 1))
        write(sheet + "Tail.svg", tail(t))
        write(sheet + "HairFront.svg", hair_front(t))
        write(sheet + "HairBack.svg", hair_back(t))
        write(sheet + "EyeOpen.svg", eyes(t, "open"))
        write(sheet + "EyeHalf.svg", eyes(t, "half"))
        write(sheet + "EyeClose.svg", eyes(t, "close"))
