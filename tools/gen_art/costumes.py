"""Costume pieces. Every piece is drawn in the shared character frame (frame.py)
so it sits on the body when placed at local (0, 0)."""
import math

from frame import *  # noqa: F401,F403
from items import ITEMS
from svg import (Doc, path, circle, ellipse, rect, group, tube, poly, mix, lighter, darker, P, f, lerp, add, sub,
                 mul, norm, perp, pattern, star, heart_path, sparkle_path, flower)

GOLD = "#F5C84C"
GOLD_LINE = "#B8862A"
RIBBON = "#F06E8C"


def line_of(c):
    return mix(c, "#4E3446", 0.55)


def piece():
    return Doc(W, H, crop=True, pivot=ORIGIN)


def cloth(d, shape, base, pat=None, line=None, sw=OUTLINE_W, **kw):
    """A filled garment shape with optional pattern overlay and outline."""
    d.add(path(shape, fill=base, **kw))
    if pat:
        d.add(path(shape, fill=pat, **kw))
    d.add(path(shape, stroke=line or line_of(base), sw=sw))


def mirror_x(x):
    return W - x


ARM_DIR_L = norm(sub(WRIST_L, SHOULDER_L))
ARM_DIR_R = norm(sub(WRIST_R, SHOULDER_R))


def arm(side):
    return (SHOULDER_L, WRIST_L, HAND_L, ARM_DIR_L) if side < 0 else (SHOULDER_R, WRIST_R, HAND_R, ARM_DIR_R)


def leg(side):
    return (HIP_L, ANKLE_L, FOOT_L) if side < 0 else (HIP_R, ANKLE_R, FOOT_R)


# =================================================================== shapes

def top_shape(hem=676, flare=0, neck_depth=20, shoulder=0):
    """Torso garment from neckline to hem (canvas y)."""
    l, r = 241 - shoulder, 359 + shoulder
    return (f"M 281 478 Q 300 {478 + neck_depth} 319 478 L 342 483 Q {r} 490 {r} 510 L 349 598 "
            f"Q {355 + flare * 0.5} {hem - 40} {356 + flare} {hem} Q 300 {hem + 8} {244 - flare} {hem} "
            f"Q {245 - flare * 0.5} {hem - 40} 251 598 L {l} 510 Q {l} 490 258 483 Z")


def bodice_shape(waist=606, neck_depth=20):
    return (f"M 281 478 Q 300 {478 + neck_depth} 319 478 L 342 483 Q 359 490 359 510 L 347 {waist} "
            f"L 253 {waist} L 241 510 Q 241 490 258 483 Z")


def skirt_shape(top=596, hem=770, top_half=50, hem_half=100, wave=0, points=8):
    """A flared skirt from its waistband to its hem; wave > 0 scallops the hem."""
    s = f"M {300 - top_half} {top} L {300 + top_half} {top} Q {300 + hem_half * 0.8} {(top + hem) / 2} {300 + hem_half} {hem}"
    if wave:
        xs = [300 + hem_half - i * (2 * hem_half) / points for i in range(points + 1)]
        for a, b in zip(xs, xs[1:]):
            m = (a + b) / 2
            s += f" Q {f(m)} {f(hem + wave)} {f(b)} {f(hem)}"
    else:
        s += f" Q 300 {hem + 12} {300 - hem_half} {hem}"
    s += f" Q {300 - hem_half * 0.8} {(top + hem) / 2} {300 - top_half} {top} Z"
    return s


def side_panel(side, top=600, hem=770, inner=40, outer_top=52, outer_hem=112):
    """Outer third of a skirt on one side: drawn under the centre piece so the
    skirt's silhouette flares out."""
    sx = -1 if side < 0 else 1

    def X(v):
        return 300 + sx * v
    return (f"M {f(X(inner))} {top} L {f(X(outer_top))} {top} Q {f(X(outer_hem * 0.85))} {(top + hem) / 2} "
            f"{f(X(outer_hem))} {hem} Q {f(X((outer_hem + inner) / 2))} {hem + 10} {f(X(inner))} {hem + 4} Z")


def sleeve_shape(side, frac=0.38, w0=54, w1=46, bulge=0.0):
    sh, wr, _, dirv = arm(side)
    p0 = sub(sh, mul(dirv, 6))
    p1 = lerp(sh, wr, frac)
    return tube(p0, p1, w0, w1, "round", "flat", bulge)


def sleeve_end(side, frac):
    sh, wr, _, dirv = arm(side)
    return lerp(sh, wr, frac), dirv


def cuff(d, side, frac, w, colour, line=None, depth=14):
    p, dirv = sleeve_end(side, frac)
    n = perp(dirv)
    a = add(p, mul(n, w / 2))
    b = sub(p, mul(n, w / 2))
    a2 = sub(a, mul(dirv, depth))
    b2 = sub(b, mul(dirv, depth))
    d.add(path(poly([a2, a, b, b2]), fill=colour, stroke=line or line_of(colour), sw=3.5))


def frill_band(d, cx_from, cx_to, y, colour, line=None, r=9):
    """A row of small round scallops (lace, ruffles)."""
    n = max(2, int(abs(cx_to - cx_from) / (r * 1.6)))
    for i in range(n + 1):
        x = cx_from + (cx_to - cx_from) * i / n
        d.add(circle(x, y, r, fill=colour, stroke=line or line_of(colour), sw=2.5))


def buttons(d, x, ys, colour="#FFFFFF", line=None, r=5):
    for y in ys:
        d.add(circle(x, y, r, fill=colour, stroke=line or "#7A6070", sw=2))


def bow(d, cx, cy, s, colour, line=None):
    ln = line or line_of(colour)
    d.add(path(f"M {cx} {cy} Q {cx - s * 1.6} {cy - s * 1.1} {cx - s * 1.5} {cy + s * 0.2} Q {cx - s * 1.4} {cy + s * 1.1} {cx} {cy} Z",
               fill=colour, stroke=ln, sw=3))
    d.add(path(f"M {cx} {cy} Q {cx + s * 1.6} {cy - s * 1.1} {cx + s * 1.5} {cy + s * 0.2} Q {cx + s * 1.4} {cy + s * 1.1} {cx} {cy} Z",
               fill=colour, stroke=ln, sw=3))
    d.add(path(f"M {cx - 3} {cy + 2} L {cx - s * 0.7} {cy + s * 1.6} M {cx + 3} {cy + 2} L {cx + s * 0.7} {cy + s * 1.6}",
               stroke=ln, sw=s * 0.35))
    d.add(path(f"M {cx - 3} {cy + 2} L {cx - s * 0.7} {cy + s * 1.6} M {cx + 3} {cy + 2} L {cx + s * 0.7} {cy + s * 1.6}",
               stroke=colour, sw=s * 0.22))
    d.add(circle(cx, cy, s * 0.35, fill=colour, stroke=ln, sw=3))


def sparkles(d, pts, colour="#FFFFFF", opacity="0.9"):
    for x, y, r in pts:
        d.add(path(sparkle_path(x, y, r), fill=colour, opacity=opacity))


def trim(d, shape_d, colour, width=7):
    d.add(path(shape_d, stroke=colour, sw=width))


# =================================================================== tops

def draw_top_main(it, d):
    s, base, acc, pat = it["style"], it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat, base, acc) if pat != "none" else None
    if s == "tee":
        cloth(d, top_shape(676), base, purl, ln)
        if pat == "none":
            d.add(path(heart_path(300, 560, 16), fill=acc, stroke=line_of(acc), sw=2.5))
        d.add(path("M 281 478 Q 300 498 319 478", stroke=ln, sw=6))
    elif s == "blouse":
        cloth(d, top_shape(672, flare=4), base, purl, ln)
        for sx in (-1, 1):
            d.add(path(f"M 300 492 Q {300 + sx * 38} 480 {300 + sx * 46} 496 Q {300 + sx * 40} 520 300 508 Z",
                       fill="#FFFFFF", stroke=ln, sw=3))
        bow(d, 300, 510, 12, RIBBON)
        buttons(d, 300, [560, 600, 640])
    elif s == "hoodie":
        d.add(path("M 246 500 Q 250 450 300 446 Q 350 450 354 500 Z", fill=mix(base, ln, 0.15), stroke=ln, sw=OUTLINE_W))
        cloth(d, top_shape(684, neck_depth=14, shoulder=2), base, purl, ln)
        d.add(path("M 256 684 L 256 664 L 344 664 L 344 684", fill=mix(base, ln, 0.12), stroke=ln, sw=3))
        d.add(path("M 262 630 L 338 630 L 350 662 L 250 662 Z", fill=mix(base, "#FFFFFF", 0.25), stroke=ln, sw=3))
        d.add(path("M 288 490 L 284 550 M 312 490 L 316 550", stroke=acc, sw=4))
        d.add(circle(284, 554, 5, fill=acc, stroke=ln, sw=2) + circle(316, 554, 5, fill=acc, stroke=ln, sw=2))
    elif s == "sailor":
        cloth(d, top_shape(672, flare=6), base, purl, ln)
        collar = "M 281 478 L 244 488 Q 240 520 258 534 L 300 560 L 342 534 Q 360 520 356 488 L 319 478 Q 300 500 281 478 Z"
        d.add(path(collar, fill=acc, stroke=line_of(acc), sw=3.5))
        d.add(path("M 250 498 Q 254 522 266 530 M 350 498 Q 346 522 334 530", stroke="#FFFFFF", sw=3))
        bow(d, 300, 556, 15, RIBBON)
    elif s == "knit":
        cloth(d, top_shape(690, flare=2, neck_depth=10, shoulder=3), base, purl, ln)
        d.add(path("M 283 470 L 317 470 L 320 490 Q 300 496 280 490 Z", fill=base, stroke=ln, sw=3.5))
        d.add(path("M 248 668 Q 300 676 352 668 L 354 690 Q 300 698 246 690 Z", fill=acc, stroke=ln, sw=3))
        for x in range(254, 350, 10):
            d.add(path(f"M {x} 672 L {x} 690", stroke=ln, sw=1.6, opacity="0.5"))
    elif s == "shirt":
        cloth(d, top_shape(680, flare=2), base, purl, ln)
        for sx in (-1, 1):
            d.add(path(f"M 300 500 L {300 + sx * 24} 476 L {300 + sx * 34} 506 Z", fill="#FFFFFF", stroke=ln, sw=3))
        d.add(path("M 300 500 L 300 676", stroke=ln, sw=2.5))
        buttons(d, 306, [530, 570, 610, 650], r=4)
        d.add(path("M 318 540 L 342 540 L 342 566 Q 330 572 318 566 Z", fill=mix(base, acc, 0.3), stroke=ln, sw=2.5))
    elif s == "frill":
        cloth(d, top_shape(674, flare=8), base, purl, ln)
        frill_band(d, 262, 338, 506, "#FFFFFF", ln, r=9)
        frill_band(d, 270, 330, 524, "#FFFFFF", ln, r=7)
        d.add(path("M 300 532 L 300 668", stroke=ln, sw=2, opacity="0.6"))
        bow(d, 300, 494, 11, "#B596E8")
        d.add(path("M 246 664 Q 300 672 354 664", stroke="#FFFFFF", sw=6))
    elif s == "cardigan":
        cloth(d, top_shape(686, flare=4, shoulder=3), base, purl, ln)
        d.add(path("M 288 482 L 300 520 L 312 482 Q 300 492 288 482 Z", fill="#FFFFFF", stroke=ln, sw=2.5))
        d.add(path("M 282 480 L 296 686 L 304 686 L 318 480 Q 300 520 282 480 Z", fill="#FFFFFF", stroke=ln, sw=3))
        d.add(path("M 282 480 L 296 686 M 318 480 L 304 686", stroke=mix(base, ln, 0.3), sw=6))
        buttons(d, 290, [560, 600, 640], colour="#F7A8C4", r=5)
        for px in (258, 320):
            d.add(path(f"M {px} 620 L {px + 24} 620 L {px + 24} 644 L {px} 644 Z", fill=mix(base, ln, 0.1), stroke=ln, sw=2.5))
        d.add(path(heart_path(270, 540, 8), fill="#F7A8C4"))
    elif s == "jacket":
        cloth(d, top_shape(682, flare=3, shoulder=4), base, purl, ln)
        d.add(path("M 286 480 L 300 540 L 314 480 Z", fill="#FFFFFF", stroke=ln, sw=2.5))
        for sx in (-1, 1):
            d.add(path(f"M {300 + sx * 16} 478 L {300 + sx * 46} 488 L {300 + sx * 30} 526 L 300 540 Z",
                       fill=mix(base, ln, 0.15), stroke=ln, sw=3))
            d.add(path(f"M {300 + sx * 24} 560 L {300 + sx * 46} 560 L {300 + sx * 46} 582 L {300 + sx * 24} 582 Z",
                       fill=mix(base, ln, 0.1), stroke=ln, sw=2.5))
        d.add(path("M 300 540 L 300 682", stroke=acc, sw=3))
        buttons(d, 310, [596, 634], colour=acc, r=5)
        d.add(path("M 246 666 L 354 666", stroke=acc, sw=3, stroke_dasharray="6 5"))
    elif s == "bolero":
        cloth(d, top_shape(676, flare=4), "#FFFFFF", None, ln)
        frill_band(d, 278, 322, 494, "#FFFFFF", ln, r=7)
        buttons(d, 300, [560, 600, 640], colour="#FFC7DA", r=4)
        for sx in (-1, 1):
            shape = (f"M {300 + sx * 20} 480 L {300 + sx * 42} 483 Q {300 + sx * 59} 490 {300 + sx * 59} 510 "
                     f"L {300 + sx * 52} 600 Q {300 + sx * 36} 612 {300 + sx * 24} 596 Q {300 + sx * 14} 540 {300 + sx * 20} 480 Z")
            cloth(d, shape, base, purl, ln)
            trim(d, f"M {300 + sx * 20} 482 Q {300 + sx * 14} 540 {300 + sx * 24} 596", "#FFFFFF", 5)
        bow(d, 300, 520, 14, RIBBON)
    elif s == "idol":
        cloth(d, top_shape(684, flare=8, shoulder=5), base, purl, ln)
        d.add(path("M 286 480 L 300 530 L 314 480 Z", fill="#FFFFFF", stroke=ln, sw=2.5))
        for sx in (-1, 1):
            d.add(path(f"M {300 + sx * 16} 478 L {300 + sx * 48} 490 L {300 + sx * 26} 560 L 300 530 Z",
                       fill=mix(base, "#FFFFFF", 0.35), stroke=ln, sw=3))
            trim(d, f"M {300 + sx * 16} 478 L {300 + sx * 48} 490 L {300 + sx * 26} 560", GOLD, 4)
        d.add(path("M 244 684 Q 300 694 356 684", stroke=GOLD, sw=7))
        d.add(path("M 300 530 L 300 684", stroke=GOLD, sw=4))
        buttons(d, 300, [580, 620, 660], colour=GOLD, line=GOLD_LINE, r=6)
        d.add(star(300, 510, 13, fill=GOLD, stroke=GOLD_LINE, sw=2))
        sparkles(d, [(268, 600, 9), (336, 640, 8), (330, 560, 6)])
    else:
        raise ValueError(s)


def draw_top_sleeve(it, d, side):
    s, base, acc, pat = it["style"], it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat, base, acc) if pat != "none" else None
    if s in ("tee",):
        cloth(d, sleeve_shape(side, 0.36, 54, 48), base, purl, ln)
    elif s == "blouse":
        cloth(d, sleeve_shape(side, 0.34, 58, 46, bulge=0.25), base, purl, ln)
        cuff(d, side, 0.36, 46, "#FFFFFF", ln, depth=8)
    elif s == "hoodie":
        cloth(d, sleeve_shape(side, 0.94, 54, 42, bulge=0.05), base, purl, ln)
        cuff(d, side, 0.96, 40, mix(base, ln, 0.12), ln, depth=14)
    elif s == "sailor":
        cloth(d, sleeve_shape(side, 0.38, 56, 48), base, purl, ln)
        cuff(d, side, 0.4, 48, acc, line_of(acc), depth=10)
    elif s == "knit":
        cloth(d, sleeve_shape(side, 0.92, 58, 44, bulge=0.1), base, purl, ln)
        cuff(d, side, 0.96, 42, acc, ln, depth=16)
    elif s == "shirt":
        cloth(d, sleeve_shape(side, 0.66, 54, 44), base, purl, ln)
        cuff(d, side, 0.68, 46, mix(base, "#FFFFFF", 0.3), ln, depth=14)
    elif s == "frill":
        cloth(d, sleeve_shape(side, 0.88, 56, 44, bulge=0.2), base, purl, ln)
    elif s == "cardigan":
        cloth(d, sleeve_shape(side, 0.93, 56, 42, bulge=0.08), base, purl, ln)
        cuff(d, side, 0.96, 42, mix(base, ln, 0.15), ln, depth=14)
    elif s == "jacket":
        cloth(d, sleeve_shape(side, 0.9, 58, 44), base, purl, ln)
        cuff(d, side, 0.92, 46, mix(base, ln, 0.18), ln, depth=12)
    elif s == "bolero":
        cloth(d, sleeve_shape(side, 0.62, 56, 44, bulge=0.1), "#FFFFFF", None, ln)
        cuff(d, side, 0.64, 44, base, ln, depth=10)
    elif s == "idol":
        cloth(d, sleeve_shape(side, 0.9, 58, 44), base, purl, ln)
        cuff(d, side, 0.92, 46, "#FFFFFF", ln, depth=14)
        p, dirv = sleeve_end(side, 0.92)
        n = perp(dirv)
        d.add(path(f"M {P(add(p, mul(n, 23)))} L {P(sub(p, mul(n, 23)))}", stroke=GOLD, sw=5))
    else:
        raise ValueError(s)


def draw_top_extra(it, d, side):
    """Left2 / Right2: cuffs and shoulder pieces of the richer tops."""
    s, base, acc = it["style"], it["base"], it["accent"]
    ln = line_of(base)
    sh, wr, hand, dirv = arm(side)
    if s == "frill":
        p, _ = sleeve_end(side, 0.88)
        n = perp(dirv)
        for k in range(-2, 3):
            c = add(add(p, mul(n, k * 11)), mul(dirv, 6 + abs(k) * -1))
            d.add(circle(c[0], c[1], 10, fill="#FFFFFF", stroke=ln, sw=2.5))
        r = add(p, mul(dirv, -10))
        d.add(path(f"M {P(add(r, mul(n, 24)))} L {P(sub(r, mul(n, 24)))}", stroke="#B596E8", sw=5))
    elif s == "bolero":
        c = add(sh, mul(dirv, 8))
        c = add(sh, mul(dirv, 16))
        d.add(ellipse(c[0], c[1], 28, 22, fill=base, stroke=ln, sw=OUTLINE_W))
        d.add(ellipse(c[0], c[1], 28, 22, fill=pattern(d, "sakura", base, acc, 0.7)))
        d.add(ellipse(c[0], c[1], 28, 22, stroke=ln, sw=OUTLINE_W))
        bow(d, c[0], c[1] + 20, 8, RIBBON)
    elif s == "idol":
        c = add(sh, mul(dirv, 2))
        x0 = c[0] - 30 if side < 0 else c[0] - 20
        d.add(rect(x0, c[1] - 16, 50, 22, rx=8, fill=GOLD, stroke=GOLD_LINE, sw=3))
        for i in range(5):
            x = x0 + 5 + i * 10
            d.add(path(f"M {x} {c[1] + 6} L {x} {c[1] + 24}", stroke=GOLD, sw=4))
        d.add(star(c[0] + (-5 if side < 0 else 5), c[1] - 5, 9, fill="#FFFFFF", stroke=GOLD_LINE, sw=1.5))
    else:
        raise ValueError(s)


# =================================================================== bottoms

def draw_bottom_main(it, d):
    s, base, acc, pat = it["style"], it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat, base, acc) if pat != "none" else None
    if s in ("shorts", "culottes", "wide"):
        shape = "M 252 594 L 348 594 Q 354 640 356 700 Q 330 712 300 706 Q 270 712 244 700 Q 246 640 252 594 Z"
        cloth(d, shape, base, purl, ln)
        d.add(path("M 252 594 L 348 594 L 349 612 L 251 612 Z", fill=mix(base, ln, 0.12), stroke=ln, sw=3))
        d.add(path("M 300 612 L 300 690", stroke=ln, sw=2.5))
        if s == "shorts":
            d.add(path("M 300 620 Q 314 650 312 676", stroke=acc, sw=2.5, stroke_dasharray="5 4"))
            for x in (262, 286, 314, 338):
                d.add(rect(x - 3, 592, 6, 22, rx=2, fill=mix(base, ln, 0.2)))
        elif s == "culottes":
            bow(d, 300, 604, 10, acc)
        else:
            d.add(rect(292, 598, 16, 12, rx=3, fill=acc, stroke=ln, sw=2))
    else:
        # skirts: centre panel; the side panels are Left1 / Right1
        hem = {"pleats": 752, "flare": 760, "tulle": 796, "tiered": 812}[s]
        shape = skirt_shape(596, hem, 50, 78, wave=8 if s in ("tulle", "tiered") else 0, points=5)
        cloth(d, shape, base, purl, ln)
        if s == "pleats":
            for x0, x1 in ((284, 274), (300, 300), (316, 326)):
                d.add(path(f"M {x0} 612 L {x1} {hem}", stroke=ln, sw=2.5, opacity="0.7"))
            d.add(path(f"M 232 {hem - 16} Q 300 {hem - 6} 368 {hem - 16}", stroke=acc, sw=4))
        elif s == "flare":
            d.add(path(f"M 230 {hem - 10} Q 300 {hem + 2} 370 {hem - 10}", stroke=acc, sw=5))
            if it["uuid"].startswith("BTM1"):
                for x, y in ((276, 660), (318, 700), (290, 730)):
                    d.add(path(heart_path(x, y, 7), fill="#E8546F"))
        elif s == "tulle":
            d.add(path(skirt_shape(596, hem - 30, 50, 70, wave=6, points=5), fill="#FFFFFF", opacity="0.45"))
            sparkles(d, [(270, 680, 7), (330, 720, 8), (300, 650, 5)])
        elif s == "tiered":
            for y, w in ((680, 64), (748, 72)):
                d.add(path(f"M {300 - w} {y} Q 300 {y + 12} {300 + w} {y}", stroke=acc, sw=10))
                d.add(path(f"M {300 - w} {y} Q 300 {y + 12} {300 + w} {y}", stroke="#FFFFFF", sw=3, opacity="0.8"))
            sparkles(d, [(276, 640, 8), (324, 716, 9), (290, 780, 7)], colour="#FFFFFF")
        d.add(path("M 250 594 L 350 594 L 351 612 L 249 612 Z", fill=mix(base, ln, 0.15), stroke=ln, sw=3))


def draw_bottom_side(it, d, side):
    s, base, acc, pat = it["style"], it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat, base, acc) if pat != "none" else None
    hip, ankle, _ = leg(side)
    if s in ("shorts", "culottes", "wide"):
        frac, w0, w1 = {"shorts": (0.3, 58, 56), "culottes": (0.46, 64, 78), "wide": (0.92, 62, 70)}[s]
        p0 = (hip[0], hip[1] - 8)
        p1 = lerp(hip, ankle, frac)
        cloth(d, tube(p0, p1, w0, w1, "flat", "flat"), base, purl, ln)
        n = perp(norm(sub(p1, p0)))
        a, b = add(p1, mul(n, w1 / 2)), sub(p1, mul(n, w1 / 2))
        if s == "shorts":
            a2, b2 = sub(a, (0, 12)), sub(b, (0, 12))
            d.add(path(poly([a2, a, b, b2]), fill=mix(base, "#FFFFFF", 0.35), stroke=ln, sw=3))
        elif s == "culottes":
            d.add(path(f"M {P(a)} L {P(b)}", stroke="#FFFFFF", sw=6))
        else:
            d.add(path(f"M {P(lerp(p0, p1, 0.05))} L {P(lerp(p0, p1, 0.98))}", stroke=ln, sw=2, opacity="0.4"))
    else:
        hem = {"pleats": 752, "flare": 760, "tulle": 796, "tiered": 812}[s]
        out_hem = {"pleats": 118, "flare": 128, "tulle": 140, "tiered": 140}[s]
        shape = side_panel(side, 602, hem, 30, 52, out_hem)
        cloth(d, shape, base, purl, ln)
        sx = -1 if side < 0 else 1
        if s == "pleats":
            d.add(path(f"M {300 + sx * 60} 616 L {300 + sx * 92} {hem}", stroke=ln, sw=2.5, opacity="0.7"))
            d.add(path(f"M {300 + sx * 70} {hem - 14} L {300 + sx * 116} {hem - 16}", stroke=acc, sw=4))
        elif s == "flare":
            d.add(path(f"M {300 + sx * 66} {hem - 8} L {300 + sx * 124} {hem - 10}", stroke=acc, sw=5))
        elif s == "tulle":
            d.add(path(side_panel(side, 602, hem - 24, 30, 52, out_hem - 10), fill="#FFFFFF", opacity="0.4"))
        elif s == "tiered":
            for y, w in ((680, 108), (748, 128)):
                d.add(path(f"M {300 + sx * 58} {y + 4} L {300 + sx * w} {y}", stroke=acc, sw=10))


# =================================================================== one-pieces / specials

def dress_main(it, d, hem=788, hem_half=118, waist=606, wave=0, sash=None, collar=None, pat_override=None,
               over=None):
    base, acc, pat = it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat_override or pat, base, acc) if (pat_override or pat) != "none" else None
    skirt = skirt_shape(waist - 8, hem, 56, hem_half, wave=wave, points=7)
    cloth(d, skirt, base, purl, ln)
    cloth(d, bodice_shape(waist), base, purl, ln)
    if sash:
        d.add(path(f"M 252 {waist - 12} L 348 {waist - 12} L 349 {waist + 6} L 251 {waist + 6} Z", fill=sash,
                   stroke=line_of(sash), sw=3))
    return ln


def draw_onepiece_main(it, d):
    s, base, acc = it["style"], it["base"], it["accent"]
    if s == "dress":
        ln = dress_main(it, d, hem=782, hem_half=112, sash=acc if acc != "#FFFFFF" else "#F7A8C4")
        d.add(path("M 281 478 Q 300 498 319 478", stroke="#FFFFFF", sw=6))
        bow(d, 300, 600, 12, acc if acc != "#FFFFFF" else "#F7A8C4")
        d.add(path("M 196 770 Q 300 796 404 770", stroke="#FFFFFF", sw=6, opacity="0.9"))
    elif s == "sailordress":
        ln = dress_main(it, d, hem=784, hem_half=116)
        d.add(path("M 281 478 L 244 488 Q 240 520 258 534 L 300 560 L 342 534 Q 360 520 356 488 L 319 478 Q 300 500 281 478 Z",
                   fill=acc, stroke=line_of(acc), sw=3.5))
        d.add(path("M 250 498 Q 254 522 266 530 M 350 498 Q 346 522 334 530", stroke="#FFFFFF", sw=3))
        bow(d, 300, 556, 15, RIBBON)
        d.add(path("M 194 760 Q 300 790 406 760", stroke=acc, sw=7))
        d.add(path("M 192 744 Q 300 774 408 744", stroke=acc, sw=3))
    elif s == "gown":
        ln = dress_main(it, d, hem=868, hem_half=150, wave=10, sash=acc)
        d.add(path("M 150 846 Q 300 888 450 846", stroke="#FFFFFF", sw=5, opacity="0.85"))
        frill_band(d, 266, 334, 492, "#FFFFFF", ln, r=7)
        d.add(star(300, 598, 14, fill=acc, stroke=GOLD_LINE, sw=2))
        sparkles(d, [(236, 720, 12), (360, 780, 10), (300, 660, 7), (200, 820, 8), (400, 700, 8)])
    elif s == "apron":
        ln = dress_main(it, d, hem=780, hem_half=112)
        apron = "M 262 560 L 338 560 L 346 606 Q 380 700 372 760 Q 300 776 228 760 Q 220 700 254 606 Z"
        d.add(path(apron, fill="#FFFFFF", stroke=ln, sw=3.5))
        frill_band(d, 232, 368, 764, "#FFFFFF", ln, r=8)
        d.add(path("M 280 660 L 320 660 L 320 694 Q 300 704 280 694 Z", fill="#FFFFFF", stroke=ln, sw=2.5))
        d.add(path(heart_path(300, 676, 7), fill=base))
        d.add(path("M 281 478 Q 300 498 319 478", stroke="#FFFFFF", sw=6))
    elif s == "shirtdress":
        ln = dress_main(it, d, hem=776, hem_half=96, sash=mix(base, "#7A5A48", 0.45))
        for sx in (-1, 1):
            d.add(path(f"M 300 500 L {300 + sx * 24} 476 L {300 + sx * 34} 506 Z", fill="#FFFFFF", stroke=ln, sw=3))
        buttons(d, 300, [530, 566, 640, 690, 740], r=4.5)
        d.add(rect(292, 594, 16, 12, rx=2, fill="#FFE27A", stroke=ln, sw=2))
    elif s == "pinafore":
        # blouse underneath, then the pinafore
        d.add(path(bodice_shape(606), fill="#FFFFFF", stroke=line_of(base), sw=OUTLINE_W))
        for sx in (-1, 1):
            d.add(path(f"M 300 492 Q {300 + sx * 38} 480 {300 + sx * 46} 496 Q {300 + sx * 40} 520 300 508 Z",
                       fill="#FFFFFF", stroke=line_of(base), sw=3))
        ln = line_of(base)
        purl = pattern(d, it["pattern"], base, acc) if it["pattern"] != "none" else None
        cloth(d, skirt_shape(590, 774, 56, 108), base, purl, ln)
        cloth(d, "M 262 548 L 338 548 L 344 606 L 256 606 Z", base, purl, ln)
        d.add(path("M 268 550 L 262 484 M 332 550 L 338 484", stroke=base, sw=12))
        d.add(path("M 268 550 L 262 484 M 332 550 L 338 484", stroke=ln, sw=2.5, opacity="0.6"))
        buttons(d, 270, [560], colour="#FFE27A", r=5)
        buttons(d, 330, [560], colour="#FFE27A", r=5)
        d.add(path("M 280 640 L 320 640 L 320 670 Q 300 680 280 670 Z", fill=mix(base, "#FFFFFF", 0.3), stroke=ln, sw=2.5))
        d.add(flower(300, 654, 10, petal="#FFFFFF", centre="#FFE27A"))
    elif s == "overalls":
        ln = line_of(base)
        d.add(path(top_shape(640), fill="#FFFFFF", stroke=ln, sw=OUTLINE_W))
        legs = ("M 250 590 L 350 590 Q 356 640 360 700 L 362 800 L 308 804 L 302 712 L 298 712 L 292 804 "
                "L 238 800 L 240 700 Q 244 640 250 590 Z")
        purl = pattern(d, it["pattern"], base, acc) if it["pattern"] != "none" else None
        cloth(d, legs, base, purl, ln)
        cloth(d, "M 264 540 L 336 540 L 340 596 L 260 596 Z", base, purl, ln)
        d.add(path("M 268 542 L 262 484 M 332 542 L 338 484", stroke=acc, sw=10))
        buttons(d, 268, [552], colour="#FFE27A", r=5)
        buttons(d, 332, [552], colour="#FFE27A", r=5)
        d.add(path("M 282 560 L 318 560 L 318 586 L 282 586 Z", fill=mix(base, acc, 0.3), stroke=ln, sw=2.5))
        for x0, x1 in ((240, 292), (308, 362)):
            d.add(path(f"M {x0} 786 L {x1} 788", stroke=acc, sw=8))
        d.add(path("M 296 600 L 298 700", stroke=acc, sw=2.5, stroke_dasharray="5 4"))
    else:
        raise ValueError(s)


def draw_onepiece_sleeve(it, d, side):
    s, base, acc, pat = it["style"], it["base"], it["accent"], it["pattern"]
    ln = line_of(base)
    purl = pattern(d, pat, base, acc) if pat != "none" else None
    if s == "dress":
        cloth(d, sleeve_shape(side, 0.32, 58, 48, bulge=0.3), base, purl, ln)
        cuff(d, side, 0.34, 48, "#FFFFFF", ln, depth=8)
    elif s == "sailordress":
        cloth(d, sleeve_shape(side, 0.36, 56, 48), base, purl, ln)
        cuff(d, side, 0.38, 48, acc, line_of(acc), depth=10)
    elif s == "gown":
        cloth(d, sleeve_shape(side, 0.34, 64, 50, bulge=0.35), base, purl, ln)
        cuff(d, side, 0.36, 50, acc, ln, depth=8)
    elif s == "apron":
        cloth(d, sleeve_shape(side, 0.34, 58, 48, bulge=0.25), base, purl, ln)
        frill_band(d, *_cuff_frill(side, 0.36), "#FFFFFF", ln, r=6)
    elif s == "shirtdress":
        cloth(d, sleeve_shape(side, 0.62, 54, 44), base, purl, ln)
        cuff(d, side, 0.64, 46, mix(base, "#FFFFFF", 0.4), ln, depth=14)
    elif s in ("pinafore", "overalls"):
        cloth(d, sleeve_shape(side, 0.36 if s == "overalls" else 0.34, 56, 48, bulge=0.2 if s == "pinafore" else 0),
              "#FFFFFF", None, ln)
        if s == "pinafore":
            cuff(d, side, 0.36, 48, base, ln, depth=8)
    else:
        raise ValueError(s)


def _cuff_frill(side, frac):
    p, dirv = sleeve_end(side, frac)
    n = perp(dirv)
    a, b = add(p, mul(n, 22)), sub(p, mul(n, 22))
    return (min(a[0], b[0]), max(a[0], b[0]), p[1])


def frill_row(d, x0, x1, y, colour, line, r):
    frill_band(d, x0, x1, y, colour, line, r)


def draw_special(it, d, part):
    s, base, acc = it["style"], it["base"], it["accent"]
    ln = line_of(base)
    if part == "Main":
        if s == "maid":
            dress_main(it, d, hem=772, hem_half=116)
            apron = "M 258 540 L 342 540 L 346 600 Q 378 690 372 748 Q 300 762 228 748 Q 222 690 254 600 Z"
            d.add(path(apron, fill="#FFFFFF", stroke=ln, sw=3.5))
            frill_band(d, 228, 372, 752, "#FFFFFF", ln, r=8)
            frill_band(d, 192, 408, 776, "#FFFFFF", ln, r=9)
            d.add(path("M 281 478 L 262 490 L 300 512 L 338 490 L 319 478 Z", fill="#FFFFFF", stroke=ln, sw=3))
            bow(d, 300, 508, 12, "#E86F86")
            d.add(path("M 252 598 L 348 598", stroke="#FFFFFF", sw=8))
        elif s == "witch":
            dress_main(it, d, hem=790, hem_half=126, wave=14, sash="#5B4A8A")
            d.add(path("M 281 478 L 300 540 L 319 478 Z", fill="#FFFFFF", stroke=ln, sw=3))
            d.add(star(300, 600, 12, fill=acc, stroke=GOLD_LINE, sw=2))
            d.add(path("M 180 770 Q 300 806 420 770", stroke=acc, sw=4, stroke_dasharray="2 12"))
            d.add(path(
                "M 300 520 m -9 0 a 9 9 0 1 0 18 0", stroke=acc, sw=3))
        elif s == "magical":
            dress_main(it, d, hem=770, hem_half=124, wave=10, sash="#FFFFFF")
            d.add(path(skirt_shape(600, 730, 56, 104, wave=8, points=7), fill="#FFFFFF", opacity="0.5"))
            d.add(path(skirt_shape(600, 730, 56, 104, wave=8, points=7), stroke=ln, sw=2.5, opacity="0.6"))
            bow(d, 300, 520, 22, "#FF7FAF")
            d.add(path(heart_path(300, 522, 9), fill="#FFE27A", stroke=GOLD_LINE, sw=2))
            d.add(path(heart_path(300, 600, 8), fill="#FF7FAF"))
            sparkles(d, [(230, 700, 10), (372, 730, 9), (330, 650, 6)])
        elif s == "yukata":
            purl = pattern(d, it["pattern"], base, acc)
            robe = ("M 281 478 L 258 483 Q 241 490 241 510 L 250 600 Q 246 700 236 836 Q 300 848 364 836 "
                    "Q 354 700 350 600 L 359 510 Q 359 490 342 483 L 319 478 Z")
            cloth(d, robe, base, purl, ln)
            d.add(path("M 281 478 L 322 600 M 319 478 L 296 560", stroke="#FFFFFF", sw=9))
            d.add(path("M 281 478 L 322 600 M 319 478 L 296 560", stroke=ln, sw=2.5, opacity="0.6"))
            d.add(path("M 300 600 L 312 836", stroke=ln, sw=3, opacity="0.6"))
            obi = "#F4C04E" if acc != "#F4C04E" else "#F06E8C"
            d.add(path("M 247 574 L 353 574 L 351 632 L 249 632 Z", fill=obi, stroke=line_of(obi), sw=3.5))
            d.add(path("M 249 603 L 351 603", stroke=RIBBON, sw=5))
            d.add(flower(328, 603, 12, petal="#FFFFFF", centre=RIBBON))
        elif s == "angel":
            dress_main(it, d, hem=800, hem_half=128, wave=12, sash=GOLD)
            frill_band(d, 258, 342, 494, "#FFFFFF", ln, r=7)
            for y in (700, 760):
                d.add(path(f"M {300 - (y - 540) * 0.62} {y} Q 300 {y + 16} {300 + (y - 540) * 0.62} {y}",
                           stroke=GOLD, sw=3, opacity="0.8"))
            d.add(path(heart_path(300, 604, 9), fill="#FFFFFF", stroke=GOLD_LINE, sw=2))
            sparkles(d, [(236, 740, 11), (366, 700, 9), (300, 660, 6)], colour="#FFF4C2")
        elif s == "princess":
            dress_main(it, d, hem=900, hem_half=150, wave=12, sash=acc)
            d.add(path("M 240 498 Q 300 530 360 498", stroke="#FFFFFF", sw=10))
            frill_band(d, 246, 354, 500, "#FFFFFF", ln, r=6)
            d.add(path("M 300 612 Q 250 740 210 860 M 300 612 Q 350 740 390 860", stroke=acc, sw=5, opacity="0.9"))
            for x, y in ((300, 700), (262, 790), (338, 790), (300, 860)):
                d.add(path(f"M {x} {y - 12} L {x + 9} {y} L {x} {y + 12} L {x - 9} {y} Z", fill="#9ED8F5",
                           stroke=GOLD_LINE, sw=2))
            d.add(path("M 290 560 L 300 540 L 310 560 L 300 586 Z", fill="#9ED8F5", stroke=GOLD_LINE, sw=2.5))
            sparkles(d, [(220, 700, 12), (380, 680, 10), (250, 860, 9), (360, 840, 11)])
        return
    if part in ("Left1", "Right1"):
        side = -1 if part == "Left1" else 1
        if s == "maid":
            cloth(d, sleeve_shape(side, 0.36, 60, 48, bulge=0.35), base, None, ln)
            cuff(d, side, 0.38, 50, "#FFFFFF", ln, depth=10)
        elif s == "witch":
            sh, wr, _, dirv = arm(side)
            p0 = sub(sh, mul(dirv, 6))
            p1 = lerp(sh, wr, 0.96)
            cloth(d, tube(p0, p1, 52, 84, "round", "flat"), base, pattern(d, "stars", base, acc), ln)
            n = perp(dirv)
            d.add(path(f"M {P(add(p1, mul(n, 42)))} L {P(sub(p1, mul(n, 42)))}", stroke=acc, sw=6))
        elif s == "magical":
            cloth(d, sleeve_shape(side, 0.3, 66, 50, bulge=0.4), base, None, ln)
            cuff(d, side, 0.32, 50, "#FFFFFF", ln, depth=8)
            p, dirv = sleeve_end(side, 0.85)
            n = perp(dirv)
            d.add(path(tube(sub(p, mul(dirv, 26)), add(p, mul(dirv, 8)), 40, 40, "flat", "flat"), fill="#FFFFFF",
                       stroke=ln, sw=3))
        elif s == "princess":
            cloth(d, sleeve_shape(side, 0.34, 70, 52, bulge=0.45), "#FFFFFF", None, ln)
            cuff(d, side, 0.36, 52, acc, GOLD_LINE, depth=8)
        elif s == "yukata":
            # wide hanging sleeves
            sh, wr, _, dirv = arm(side)
            sx = -1 if side < 0 else 1
            p0 = sub(sh, mul(dirv, 6))
            p1 = lerp(sh, wr, 0.62)
            sleeve = (f"M {P(add(p0, (sx * -10, -20)))} L {P(add(p0, (sx * 24, -8)))} L {f(p1[0] + sx * 26)} {f(p1[1] - 14)} "
                      f"Q {f(p1[0] + sx * 30)} {f(p1[1] + 70)} {f(p1[0] - sx * 6)} {f(p1[1] + 74)} "
                      f"L {f(p1[0] - sx * 26)} {f(p1[1] + 4)} Z")
            cloth(d, sleeve, base, pattern(d, it["pattern"], base, acc), ln)
        elif s == "angel":
            cloth(d, sleeve_shape(side, 0.32, 64, 52, bulge=0.4), "#FFFFFF", None, ln)
            cuff(d, side, 0.34, 52, GOLD, GOLD_LINE, depth=7)
        return
    if part == "Back":
        if s == "maid":
            d.add(path("M 300 600 Q 190 540 176 610 Q 168 670 300 616 Z", fill="#FFFFFF", stroke=ln, sw=OUTLINE_W))
            d.add(path("M 300 600 Q 410 540 424 610 Q 432 670 300 616 Z", fill="#FFFFFF", stroke=ln, sw=OUTLINE_W))
            d.add(path("M 290 612 L 240 760 L 268 752 L 300 620 L 332 752 L 360 760 L 310 612 Z", fill="#FFFFFF",
                       stroke=ln, sw=OUTLINE_W))
        elif s == "witch":
            cape = "M 262 478 L 338 478 Q 400 600 432 850 Q 300 880 168 850 Q 200 600 262 478 Z"
            d.add(path(cape, fill="#4B3C78", stroke=line_of("#4B3C78"), sw=OUTLINE_W))
            d.add(path("M 190 830 Q 300 856 410 830", stroke=acc, sw=4))
            for x, y in ((200, 760), (410, 700), (396, 800)):
                d.add(star(x, y, 9, fill=acc))
        elif s == "magical":
            for sx in (-1, 1):
                w = (f"M {300 + sx * 30} 540 C {300 + sx * 120} 420 {300 + sx * 200} 450 {300 + sx * 196} 520 "
                     f"C {300 + sx * 210} 560 {300 + sx * 170} 590 {300 + sx * 150} 590 "
                     f"C {300 + sx * 160} 620 {300 + sx * 120} 640 {300 + sx * 96} 620 "
                     f"C {300 + sx * 90} 640 {300 + sx * 60} 640 {300 + sx * 40} 610 Z")
                d.add(path(w, fill="#FFFFFF", stroke="#D08AB0", sw=OUTLINE_W))
                d.add(path(f"M {300 + sx * 60} 560 Q {300 + sx * 120} 520 {300 + sx * 170} 530 "
                           f"M {300 + sx * 60} 590 Q {300 + sx * 100} 580 {300 + sx * 140} 592",
                           stroke="#F3C2DA", sw=3))
        elif s == "yukata":
            # the big bow of the sash, seen beside the waist
            obi = "#F4C04E" if acc != "#F4C04E" else "#F06E8C"
            for sx in (-1, 1):
                d.add(path(f"M 300 600 Q {300 + sx * 110} 520 {300 + sx * 126} 590 Q {300 + sx * 116} 660 300 612 Z",
                           fill=obi, stroke=line_of(obi), sw=OUTLINE_W))
            d.add(path("M 290 610 L 262 720 L 292 700 L 300 614 L 308 700 L 338 720 L 310 610 Z", fill=obi,
                       stroke=line_of(obi), sw=OUTLINE_W))
        elif s == "angel":
            for sx in (-1, 1):
                w = (f"M {300 + sx * 30} 540 C {300 + sx * 110} 380 {300 + sx * 230} 400 {300 + sx * 236} 470 "
                     f"C {300 + sx * 250} 520 {300 + sx * 210} 560 {300 + sx * 190} 566 "
                     f"C {300 + sx * 206} 600 {300 + sx * 170} 640 {300 + sx * 140} 628 "
                     f"C {300 + sx * 140} 660 {300 + sx * 90} 670 {300 + sx * 50} 620 Z")
                d.add(path(w, fill="#FFFFFF", stroke="#C9B88A", sw=OUTLINE_W))
                for k in range(3):
                    d.add(path(f"M {300 + sx * (70 + k * 36)} {600 - k * 22} Q {300 + sx * (110 + k * 40)} {520 - k * 30} "
                               f"{300 + sx * (150 + k * 30)} {500 - k * 20}", stroke="#E8DDBE", sw=3))
        elif s == "princess":
            cape = "M 250 486 L 350 486 Q 430 640 470 930 Q 300 962 130 930 Q 170 640 250 486 Z"
            d.add(path(cape, fill="#FFFFFF", stroke=line_of("#E8D6A8"), sw=OUTLINE_W))
            d.add(path("M 138 912 Q 300 944 462 912", stroke=GOLD, sw=7))
            d.add(path(cape, fill=pattern(d, "sparkle", "#FFFFFF", "#CFE8FF"), opacity="0.7"))
        return
    # B_Left / B_Right
    side = -1 if part == "B_Left" else 1
    hip, ankle, _ = leg(side)
    if s in ("maid", "witch", "magical"):
        top = {"maid": 0.42, "witch": 0.46, "magical": 0.62}[s]
        p0 = lerp(hip, ankle, top)
        p1 = lerp(hip, ankle, 0.99)
        colour = {"maid": "#FFFFFF", "witch": "#CDB8F0", "magical": "#FFFFFF"}[s]
        purl = pattern(d, "stripes", colour, "#6B5A9A") if s == "witch" else None
        cloth(d, tube(p0, p1, LEG_W + 4, LEG_W - 2, "flat", "flat"), colour, purl, line_of(colour))
        n = perp(norm(sub(p1, p0)))
        d.add(path(f"M {P(add(p0, mul(n, 25)))} L {P(sub(p0, mul(n, 25)))}",
                   stroke={"maid": "#E86F86", "witch": acc, "magical": "#FF7FAF"}[s], sw=6))
        if s == "magical":
            c = lerp(p0, p1, 0.3)
            d.add(path(heart_path(c[0], c[1], 7), fill="#FF7FAF"))
    elif s == "princess":
        sx = -1 if side < 0 else 1
        layer = (f"M {300 + sx * 60} 640 Q {300 + sx * 150} 760 {300 + sx * 176} 890 "
                 f"Q {300 + sx * 120} 910 {300 + sx * 90} 904 Q {300 + sx * 80} 760 {300 + sx * 40} 650 Z")
        d.add(path(layer, fill=lighter(base, 0.5), stroke=line_of(base), sw=OUTLINE_W))
        frill_band(d, min(300 + sx * 100, 300 + sx * 172), max(300 + sx * 100, 300 + sx * 172), 896, "#FFFFFF",
                   line_of(base), r=8)


# =================================================================== socks and shoes

def shoe_outline(foot, side, h=22, toe=30, heel=24):
    """A closed shoe around the foot ellipse; the toe points outwards."""
    x, y = foot
    sx = -1 if side < 0 else 1
    tx, hx = x + sx * toe, x - sx * heel
    return (f"M {hx} {y + 14} Q {hx - sx * 4} {y - h} {x} {y - h + 2} Q {tx} {y - h + 6} {tx + sx * 2} {y + 6} "
            f"Q {tx} {y + 17} {x} {y + 17} Q {hx} {y + 18} {hx} {y + 14} Z")


def draw_shoe(it, d, side):
    s, base, acc = it["style"], it["base"], it["accent"]
    hip, ankle, foot = leg(side)
    ln = line_of(base)
    sx = -1 if side < 0 else 1
    x, y = foot
    if s == "strap":
        sock = "#FFFFFF"
        p0 = lerp(hip, ankle, 0.7)
        cloth(d, tube(p0, (ankle[0], ankle[1] + 8), LEG_W + 2, LEG_W - 4, "flat", "flat"), sock, None, line_of("#E0D0D8"))
        n = perp(norm(sub(ankle, p0)))
        d.add(path(f"M {P(add(p0, mul(n, 24)))} L {P(sub(p0, mul(n, 24)))}", stroke="#F7A8C4", sw=5))
        cloth(d, shoe_outline(foot, side, h=16), base, None, ln)
        d.add(path(f"M {x - 22} {y - 10} Q {x} {y - 20} {x + 22} {y - 10}", stroke=base, sw=7))
        d.add(path(f"M {x - 22} {y - 10} Q {x} {y - 20} {x + 22} {y - 10}", stroke=ln, sw=2))
        d.add(circle(x - sx * 18, y - 10, 4, fill="#FFE27A", stroke=ln, sw=1.5))
        d.add(path(f"M {x - 14} {y + 4} Q {x + sx * 10} {y - 4} {x + sx * 24} {y + 2}", stroke=lighter(base, 0.5), sw=3))
    elif s == "sneakers":
        p0 = lerp(hip, ankle, 0.9)
        cloth(d, tube(p0, ankle, LEG_W, LEG_W - 4, "flat", "flat"), "#FFFFFF", None, "#C8B8C4")
        cloth(d, shoe_outline(foot, side, h=26, toe=32), base, None, "#9A7C8C")
        d.add(path(f"M {x - 30 * -sx if False else x - 28} {y + 10} L {x + 28} {y + 10}", stroke=acc, sw=6))
        d.add(path(f"M {x - 28} {y + 14} Q {x} {y + 22} {x + sx * 32} {y + 10}", stroke="#9A7C8C", sw=2.5))
        for k in range(3):
            d.add(path(f"M {x - 10} {y - 16 + k * 7} L {x + 10} {y - 12 + k * 7}", stroke=acc, sw=3))
        if it.get("ornament") == "star":
            d.add(star(x + sx * 12, y - 2, 11, fill="#FFE27A", stroke=GOLD_LINE, sw=2))
        else:
            d.add(circle(x - sx * 16, y - 2, 5, fill=acc))
    elif s == "boots":
        p0 = lerp(hip, ankle, 0.62)
        boot = tube(p0, (ankle[0], ankle[1] + 6), LEG_W + 10, LEG_W + 4, "flat", "flat")
        cloth(d, boot, base, None, ln)
        cloth(d, shoe_outline(foot, side, h=28, toe=32, heel=28), base, None, ln)
        n = perp(norm(sub(ankle, p0)))
        d.add(path(f"M {P(add(p0, mul(n, 28)))} L {P(sub(p0, mul(n, 28)))}", stroke=lighter(base, 0.5), sw=8))
        for ex in (x + sx * 6, x + sx * 22):
            d.add(circle(ex, y - 18, 7, fill="#FFFFFF", stroke=ln, sw=2))
            d.add(circle(ex, y - 17, 3, fill="#4A3A40"))
        d.add(path(f"M {x + sx * 4} {y + 2} Q {x + sx * 14} {y + 8} {x + sx * 24} {y + 2}", stroke=ln, sw=2.5))
    elif s == "pumps":
        cloth(d, shoe_outline(foot, side, h=14, toe=30), base, None, ln)
        d.add(path(f"M {x - 20} {y - 8} Q {x} {y - 2} {x + 20} {y - 8}", fill="none", stroke=ln, sw=2.5))
        bow(d, x + sx * 12, y - 8, 8, acc)
        d.add(rect(x - sx * 20 - 4, y + 8, 8, 12, rx=2, fill=base, stroke=ln, sw=2))
        d.add(path(f"M {ankle[0] - 20} {ankle[1] - 6} Q {ankle[0]} {ankle[1] + 2} {ankle[0] + 20} {ankle[1] - 6}",
                   stroke=base, sw=5))
    elif s == "kneesocks":
        p0 = lerp(hip, ankle, 0.5)
        cloth(d, tube(p0, (ankle[0], ankle[1] + 8), LEG_W + 2, LEG_W - 4, "flat", "flat"), base,
              pattern(d, "stripes", base, acc, 0.7), line_of(base))
        n = perp(norm(sub(ankle, p0)))
        d.add(path(f"M {P(add(p0, mul(n, 24)))} L {P(sub(p0, mul(n, 24)))}", stroke=acc, sw=8))
        shoe = "#6B4A3A"
        cloth(d, shoe_outline(foot, side, h=18, toe=30), shoe, None, line_of(shoe))
        d.add(path(f"M {x - 20} {y - 10} Q {x} {y - 18} {x + 20} {y - 10}", stroke=shoe, sw=6))
        d.add(path(f"M {x - 26} {y + 10} L {x + 26} {y + 10}", stroke=lighter(shoe, 0.4), sw=3))
    elif s == "sandals":
        sole = f"M {x - sx * 24} {y + 10} Q {x} {y + 20} {x + sx * 34} {y + 8} L {x + sx * 34} {y + 16} Q {x} {y + 28} {x - sx * 24} {y + 18} Z"
        d.add(path(sole, fill="#D9B894", stroke="#9A7C5C", sw=3))
        for k, (dx, dy) in enumerate(((-12, -12), (10, -6))):
            d.add(path(f"M {x + sx * dx - 14} {y + 10} Q {x + sx * dx} {y + dy - 8} {x + sx * dx + 14} {y + 10}",
                       stroke=base, sw=7))
            d.add(path(f"M {x + sx * dx - 14} {y + 10} Q {x + sx * dx} {y + dy - 8} {x + sx * dx + 14} {y + 10}",
                       stroke=ln, sw=1.6))
        d.add(path(f"M {ankle[0] - 20} {ankle[1] - 4} Q {ankle[0]} {ankle[1] + 4} {ankle[0] + 20} {ankle[1] - 4}",
                   stroke=base, sw=6))
        d.add(flower(x + sx * 14, y - 10, 12, petal=acc, centre="#FFE27A", stroke=ln, sw=1.5))
    elif s == "glass":
        d.add(path(shoe_outline(foot, side, h=16, toe=30), fill=base, opacity="0.75"))
        d.add(path(shoe_outline(foot, side, h=16, toe=30), stroke="#7FB4D8", sw=3.5))
        d.add(path(f"M {x - 16} {y - 4} Q {x} {y - 12} {x + 16} {y - 4}", stroke="#FFFFFF", sw=4))
        d.add(rect(x - sx * 20 - 4, y + 8, 8, 12, rx=2, fill=base, stroke="#7FB4D8", sw=2))
        d.add(path(sparkle_path(x + sx * 14, y - 8, 10), fill="#FFFFFF"))
        d.add(path(sparkle_path(x - sx * 8, y + 4, 6), fill="#FFFFFF"))
        d.add(path(f"M {x - 6} {y - 14} L {x + 6} {y - 14} L {x} {y - 4} Z", fill="#B8E2FA", stroke="#7FB4D8", sw=2))
    else:
        raise ValueError(s)


# =================================================================== accessories

def draw_accessory_top(it, d):
    s, base, acc = it["style"], it["base"], it["accent"]
    ln = line_of(base)
    cx, cy = HEAD_C
    if s == "headband":
        d.add(path("M 168 268 Q 176 168 300 156 Q 424 168 432 268", stroke=ln, sw=18))
        d.add(path("M 168 268 Q 176 168 300 156 Q 424 168 432 268", stroke=base, sw=12))
        bow(d, 206, 196, 26, base)
        d.add(circle(206, 196, 5, fill=acc))
    elif s == "beret":
        d.add(path("M 186 214 Q 180 150 280 138 Q 400 130 422 190 Q 430 226 380 218 Q 300 196 220 226 Q 186 232 186 214 Z",
                   fill=base, stroke=ln, sw=OUTLINE_W))
        d.add(path("M 296 138 L 300 120", stroke=ln, sw=7))
        d.add(path("M 214 210 Q 300 186 396 206", stroke=lighter(base, 0.3), sw=4))
        d.add(star(384, 182, 11, fill=acc, stroke=ln, sw=2))
    elif s == "strawhat":
        d.add(ellipse(300, 196, 196, 42, fill=base, stroke=line_of(base), sw=OUTLINE_W))
        d.add(path("M 212 196 Q 214 110 300 106 Q 386 110 388 196 Z", fill=base, stroke=line_of(base), sw=OUTLINE_W))
        d.add(path("M 214 180 Q 300 196 386 180 L 387 160 Q 300 176 213 160 Z", fill=acc, stroke=line_of(acc), sw=3))
        d.add(flower(372, 170, 22, petal="#FFFFFF", centre="#FFD54F", stroke="#C9B8A0", sw=2))
        for a in range(0, 360, 30):
            x = 300 + 150 * math.cos(math.radians(a))
            y = 196 + 30 * math.sin(math.radians(a))
            d.add(circle(x, y, 2.2, fill=line_of(base), opacity="0.4"))
    elif s == "flowercrown":
        d.add(path("M 176 250 Q 190 170 300 160 Q 410 170 424 250", stroke="#6FAF5F", sw=9))
        cols = [base, acc, "#FFFFFF", base, acc, "#FFFFFF", base]
        for i, a in enumerate(range(200, 341, 23)):
            x = 300 + 124 * math.cos(math.radians(a))
            y = 262 + 100 * math.sin(math.radians(a))
            d.add(flower(x, y, 19 if i % 2 else 23, petal=cols[i], centre="#FFE27A", stroke=line_of(cols[i]), sw=2))
        for x, y in ((232, 190), (368, 190)):
            d.add(ellipse(x, y, 12, 6, fill="#8FCF7A", stroke="#5E9A4E", sw=2))
    elif s == "bigbow":
        bow(d, 300, 168, 44, base, ln)
        d.add(path(heart_path(300, 168, 10), fill=acc))
        d.add(path("M 230 150 Q 250 140 262 154 M 370 150 Q 350 140 338 154", stroke=lighter(base, 0.45), sw=4))
    elif s == "crown":
        pts = [(254, 178), (246, 110), (276, 140), (300, 96), (324, 140), (354, 110), (346, 178)]
        d.add(path(poly(pts), fill=base, stroke=GOLD_LINE, sw=4))
        d.add(rect(250, 166, 100, 22, rx=6, fill=base, stroke=GOLD_LINE, sw=3.5))
        for x, c in ((272, acc), (300, "#F06E8C"), (328, acc)):
            d.add(circle(x, 177, 6.5, fill=c, stroke=GOLD_LINE, sw=2))
        for x, y in ((246, 110), (300, 96), (354, 110)):
            d.add(circle(x, y, 7, fill="#FFFFFF", stroke=GOLD_LINE, sw=2))
    elif s == "witchhat":
        d.add(ellipse(300, 190, 170, 34, fill=base, stroke=ln, sw=OUTLINE_W))
        d.add(path("M 220 190 Q 250 110 292 40 Q 310 20 330 34 Q 344 46 350 70 Q 360 130 382 190 Z", fill=base,
                   stroke=ln, sw=OUTLINE_W))
        d.add(path("M 226 172 Q 300 186 376 172 L 382 190 Q 300 204 220 190 Z", fill=acc, stroke=line_of(acc), sw=3))
        d.add(star(340, 120, 14, fill="#FFE27A", stroke=GOLD_LINE, sw=2))
        d.add(circle(268, 134, 5, fill="#FFE27A"))
    elif s == "tiara":
        pts = [(228, 196), (236, 150), (256, 176), (278, 128), (300, 164), (322, 128), (344, 176), (364, 150),
               (372, 196)]
        d.add(path(poly(pts + [(370, 206), (300, 194), (230, 206)]), fill=base, stroke=GOLD_LINE, sw=3.5))
        for x, y, c in ((278, 146, acc), (322, 146, acc), (300, 180, "#F7A8C4"), (250, 186, acc), (350, 186, acc)):
            d.add(circle(x, y, 7, fill=c, stroke=GOLD_LINE, sw=2))
        sparkles(d, [(300, 120, 14), (240, 132, 9), (362, 130, 9)], colour="#FFFFFF")
    else:
        raise ValueError(s)


def draw_accessory_body(it, d):
    s, base, acc = it["style"], it["base"], it["accent"]
    ln = line_of(base)
    hx, hy = HAND_L if it["list"] == "AccessoryLeft" else HAND_R
    if s == "pochette":
        d.add(path("M 346 490 L 226 636", stroke=ln, sw=7))
        d.add(path("M 346 490 L 226 636", stroke=acc, sw=3.5))
        d.add(path(heart_path(222, 656, 26), fill=base, stroke=ln, sw=OUTLINE_W))
        d.add(path(heart_path(222, 652, 12), fill=lighter(base, 0.5)))
        d.add(circle(222, 640, 4, fill="#FFE27A", stroke=ln, sw=1.5))
    elif s == "bouquet":
        d.add(path(f"M {hx} {hy + 40} L {hx - 14} {hy - 40} M {hx} {hy + 40} L {hx + 6} {hy - 44} "
                   f"M {hx} {hy + 40} L {hx + 22} {hy - 30}", stroke="#6FAF5F", sw=5))
        d.add(path(f"M {hx - 22} {hy - 14} L {hx + 24} {hy - 14} L {hx + 8} {hy + 22} L {hx - 8} {hy + 22} Z",
                   fill="#FFFFFF", stroke="#B8A8B0", sw=3))
        for fx, fy, r in ((hx - 16, hy - 52, 20), (hx + 10, hy - 62, 22), (hx + 30, hy - 38, 18)):
            d.add(flower(fx, fy, r, petal=base, centre="#9A6A3A", stroke="#C89A30", sw=2, n=8))
        d.add(path(f"M {hx - 20} {hy + 4} Q {hx} {hy + 14} {hx + 20} {hy + 4}", stroke=RIBBON, sw=6))
        d.add(circle(hx, hy, HAND_R_RADIUS - 1, fill="#FFE6D8", stroke="#A8726A", sw=OUTLINE_W))
    elif s == "teddy":
        bx, by = hx - 14, hy - 14
        ln2 = line_of(base)
        d.add(ellipse(bx, by + 20, 30, 34, fill=base, stroke=ln2, sw=OUTLINE_W))
        for ex in (-22, 22):
            d.add(circle(bx + ex, by - 40, 13, fill=base, stroke=ln2, sw=OUTLINE_W))
            d.add(circle(bx + ex, by - 40, 6, fill=acc))
        d.add(circle(bx, by - 22, 30, fill=base, stroke=ln2, sw=OUTLINE_W))
        d.add(ellipse(bx, by - 12, 12, 9, fill=lighter(base, 0.5)))
        d.add(circle(bx - 11, by - 26, 3.5, fill="#3A2A30") + circle(bx + 11, by - 26, 3.5, fill="#3A2A30"))
        d.add(ellipse(bx, by - 15, 4, 3, fill="#3A2A30"))
        bow(d, bx, by + 2, 10, acc)
        d.add(circle(hx, hy, HAND_R_RADIUS - 1, fill="#FFE6D8", stroke="#A8726A", sw=OUTLINE_W))
    elif s == "candy":
        stick = f"M {hx} {hy + 100} L {hx} {hy - 80} Q {hx} {hy - 120} {hx + 30} {hy - 120} Q {hx + 58} {hy - 118} {hx + 58} {hy - 88}"
        d.add(path(stick, stroke=line_of(acc), sw=20))
        d.add(path(stick, stroke=base, sw=13))
        d.add(path(stick, stroke=acc, sw=13, stroke_dasharray="12 12", stroke_linecap="butt"))
        d.add(circle(hx, hy, HAND_R_RADIUS - 1, fill="#FFE6D8", stroke="#A8726A", sw=OUTLINE_W))
    elif s == "parasol":
        top = (hx + 50, hy - 250)
        d.add(path(f"M {hx} {hy + 20} L {top[0]} {top[1]}", stroke="#B08A6A", sw=7))
        cx, cy = top
        canopy = (f"M {cx - 130} {cy + 50} Q {cx - 110} {cy - 70} {cx} {cy - 70} Q {cx + 110} {cy - 70} {cx + 130} {cy + 50} "
                  f"Q {cx + 98} {cy + 30} {cx + 65} {cy + 50} Q {cx + 32} {cy + 30} {cx} {cy + 50} "
                  f"Q {cx - 32} {cy + 30} {cx - 65} {cy + 50} Q {cx - 98} {cy + 30} {cx - 130} {cy + 50} Z")
        d.add(path(canopy, fill=base, stroke=ln, sw=OUTLINE_W))
        d.add(path(f"M {cx} {cy - 70} Q {cx - 40} {cy - 10} {cx - 65} {cy + 50} M {cx} {cy - 70} Q {cx + 40} {cy - 10} {cx + 65} {cy + 50}",
                   stroke=ln, sw=2.5, opacity="0.6"))
        frill_band(d, cx - 120, cx + 120, cy + 52, acc, ln, r=7)
        d.add(path(f"M {cx} {cy - 70} L {cx} {cy - 88}", stroke="#B08A6A", sw=6))
        d.add(path(f"M {hx} {hy + 20} Q {hx - 4} {hy + 44} {hx - 22} {hy + 40}", stroke="#B08A6A", sw=7))
        d.add(circle(hx, hy, HAND_R_RADIUS - 1, fill="#FFE6D8", stroke="#A8726A", sw=OUTLINE_W))
    elif s == "wand":
        tip = (hx + 16, hy - 120)
        d.add(path(f"M {hx - 4} {hy + 40} L {tip[0]} {tip[1]}", stroke="#C9A7F5", sw=10))
        d.add(path(f"M {hx - 4} {hy + 40} L {tip[0]} {tip[1]}", stroke="#FFFFFF", sw=3, opacity="0.7"))
        d.add(star(tip[0], tip[1] - 20, 36, 17, fill=base, stroke=GOLD_LINE, sw=3.5))
        d.add(path(heart_path(tip[0], tip[1] - 20, 8), fill="#FF9FC6"))
        sparkles(d, [(tip[0] - 44, tip[1] - 46, 12), (tip[0] + 44, tip[1] - 6, 10), (tip[0] + 30, tip[1] - 66, 8)],
                 colour="#FFE27A")
        bow(d, hx + 8, hy - 40, 10, acc)
        d.add(circle(hx, hy, HAND_R_RADIUS - 1, fill="#FFE6D8", stroke="#A8726A", sw=OUTLINE_W))
    else:
        raise ValueError(s)


def draw_bracelet(it, d, side):
    s, base, acc = it["style"], it["base"], it["accent"]
    sh, wr, hand, dirv = arm(side)
    ln = line_of(base)
    c = lerp(sh, wr, 0.93)
    ang = math.degrees(math.atan2(dirv[1], dirv[0])) - 90
    tr = f"rotate({f(ang)} {f(c[0])} {f(c[1])})"
    items = []
    if s == "beads" or s == "pearls" or s == "stardust":
        cols = {"beads": [base, acc, "#F7A8C4"], "pearls": [base], "stardust": [base, acc]}[s]
        for i in range(7):
            a = math.radians(180 * i / 6)
            x = c[0] - 22 * math.cos(a)
            y = c[1] + 8 * math.sin(a)
            items.append(circle(x, y, 7 if s != "stardust" else 6, fill=cols[i % len(cols)], stroke=ln, sw=2))
        if s == "stardust":
            items.append(star(c[0], c[1] + 12, 10, fill="#FFE27A", stroke=GOLD_LINE, sw=2))
    elif s == "scrunchie":
        for i in range(6):
            a = math.radians(180 * i / 5)
            items.append(ellipse(c[0] - 21 * math.cos(a), c[1] + 6 * math.sin(a), 10, 9, fill=base, stroke=ln, sw=2))
        items.append(path(f"M {c[0] - 20} {c[1] + 2} Q {c[0]} {c[1] + 12} {c[0] + 20} {c[1] + 2}", stroke=acc, sw=3,
                          stroke_dasharray="2 6"))
    elif s == "watch":
        items.append(rect(c[0] - 22, c[1] - 6, 44, 14, rx=6, fill=base, stroke=ln, sw=2.5))
        items.append(circle(c[0], c[1] + 1, 13, fill=acc, stroke=ln, sw=3))
        items.append(path(f"M {c[0]} {c[1] + 1} L {c[0]} {c[1] - 7} M {c[0]} {c[1] + 1} L {c[0] + 6} {c[1] + 3}",
                          stroke="#4A3A40", sw=2))
    elif s == "band":
        items.append(rect(c[0] - 22, c[1] - 5, 44, 12, rx=6, fill=base, stroke=ln, sw=2.5))
        items.append(path(f"M {c[0] - 18} {c[1] + 1} L {c[0] + 18} {c[1] + 1}", stroke=acc, sw=4,
                          stroke_dasharray="6 5", stroke_linecap="butt"))
        items.append(path(f"M {c[0] + 14} {c[1] + 6} L {c[0] + 18} {c[1] + 22} M {c[0] + 10} {c[1] + 6} L {c[0] + 8} {c[1] + 20}",
                          stroke=base, sw=3))
    elif s == "flowers":
        items.append(rect(c[0] - 22, c[1] - 3, 44, 8, rx=4, fill="#A8DDA0", stroke="#6FAF5F", sw=2))
        for dx in (-14, 2, 16):
            items.append(flower(c[0] + dx, c[1] + 1, 12, petal=base, centre=acc, stroke=ln, sw=1.5))
    elif s == "ribbons":
        items.append(rect(c[0] - 22, c[1] - 5, 44, 12, rx=5, fill=base, stroke=ln, sw=2.5))
        tmp = Doc(1, 1)
        bow(tmp, c[0], c[1] + 1, 11, base)
        items.extend(tmp.items)
    elif s == "bangles":
        for k, dy in enumerate((-6, 4)):
            items.append(ellipse(c[0], c[1] + dy, 23, 7, stroke=GOLD_LINE, sw=8))
            items.append(ellipse(c[0], c[1] + dy, 23, 7, stroke=base if k == 0 else acc, sw=5))
    else:
        raise ValueError(s)
    if s == "stardust":
        items.append(path(sparkle_path(c[0] + 26, c[1] - 10, 8), fill="#FFFFFF"))
    d.add(group(items, transform=tr))


# =================================================================== driver

def draw_piece(it, part):
    d = piece()
    lst = it["list"]
    draw = dict(it["draw"], list=lst, uuid=it["uuid"])
    if lst.startswith("Tops"):
        if part == "Main":
            draw_top_main(draw, d)
        elif part in ("Left1", "Right1"):
            draw_top_sleeve(draw, d, -1 if part == "Left1" else 1)
        else:
            draw_top_extra(draw, d, -1 if part == "Left2" else 1)
    elif lst.startswith("Bottoms"):
        if part == "Main":
            draw_bottom_main(draw, d)
        else:
            draw_bottom_side(draw, d, -1 if part == "Left1" else 1)
    elif lst.startswith("OnePiece"):
        if part == "Main":
            draw_onepiece_main(draw, d)
        else:
            draw_onepiece_sleeve(draw, d, -1 if part == "Left1" else 1)
    elif lst == "Special":
        draw_special(draw, d, part)
    elif lst == "SocksShoes":
        draw_shoe(draw, d, -1 if part == "Left" else 1)
    elif lst == "AccessoryTop":
        draw_accessory_top(draw, d)
    elif lst in ("AccessoryLeft", "AccessoryRight"):
        draw_accessory_body(draw, d)
    elif lst.startswith("Bracelet"):
        draw_bracelet(draw, d, -1 if part == "Left" else 1)
    else:
        raise ValueError(lst)
    return d


def generate(write):
    for it in ITEMS:
        for part in it["parts"]:
            write(f"sheets/costume_{it['list']}/{it['uuid']}_{part}.svg", draw_piece(it, part))
