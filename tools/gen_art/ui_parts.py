"""Interface skin: buttons, panels, popup frames, header, gauges, tutorial marks
(sheets "ui", "ui_round", "ui_farm", "ui_tutorial", "ui_extra" and the reveal's
ribbon in "reveal", see SHEET_OF) and the icons (sheet "icons")."""
import math

from svg import Doc, path, circle, ellipse, rect, group, poly, mix, lighter, f, star, heart_path, sparkle_path
from ui_common import *  # noqa: F401,F403

BUTTON_COLOURS = {"pink": (PINK, PINK_D), "blue": (SKY, SKY_D), "green": (MINT, MINT_D),
                  "yellow": (LEMON, LEMON_D), "purple": (LILAC, LILAC_D), "gray": (GRAY, GRAY_D)}


def button(colour):
    fill, dark = BUTTON_COLOURS[colour]
    d = Doc(360, 150, border=(64, 64, 64, 64))
    d.add(rect(6, 20, 348, 124, rx=60, fill=dark, stroke=INK, sw=6))
    d.add(rect(6, 6, 348, 124, rx=60, fill=fill, stroke=INK, sw=6))
    d.add(rect(40, 18, 280, 34, rx=17, fill="#FFFFFF", opacity="0.45"))
    return d


def round_button(colour):
    fill, dark = BUTTON_COLOURS[colour]
    d = Doc(160, 168)
    d.add(circle(80, 88, 74, fill=dark, stroke=INK, sw=6))
    d.add(circle(80, 80, 74, fill=fill, stroke=INK, sw=6))
    d.add(ellipse(80, 40, 42, 18, fill="#FFFFFF", opacity="0.45"))
    return d


def panel(fill=CREAM, line=INK, name_border=80):
    d = Doc(320, 320, border=(name_border,) * 4)
    d.add(rect(6, 14, 308, 300, rx=48, fill=mix(fill, INK, 0.3)))
    d.add(rect(6, 6, 308, 300, rx=48, fill=fill, stroke=line, sw=6))
    d.add(rect(22, 22, 276, 268, rx=36, stroke=mix(fill, PINK, 0.6), sw=4, stroke_dasharray="14 10"))
    return d


def popup_frame():
    d = Doc(480, 480, border=(120, 120, 120, 120))
    d.add(rect(8, 20, 464, 452, rx=70, fill=mix(PINK, INK, 0.25)))
    d.add(rect(8, 8, 464, 452, rx=70, fill=PINK, stroke=INK, sw=7))
    d.add(rect(30, 30, 420, 408, rx=52, fill=PAPER, stroke=mix(PINK, INK, 0.2), sw=4))
    for x, y in ((38, 38), (442, 38), (38, 430), (442, 430)):
        d.add(path(heart_path(x, y, 12), fill="#FFFFFF", stroke=INK, sw=3))
    return d


def popup_ribbon():
    d = Doc(720, 160)
    d.add(path("M 20 60 L 110 60 L 110 140 L 20 140 L 56 100 Z", fill=PINK_D, stroke=INK, sw=6))
    d.add(path("M 700 60 L 610 60 L 610 140 L 700 140 L 664 100 Z", fill=PINK_D, stroke=INK, sw=6))
    d.add(path("M 80 30 Q 360 0 640 30 L 640 124 Q 360 96 80 124 Z", fill=PINK, stroke=INK, sw=6))
    d.add(path("M 110 46 Q 360 20 610 46", stroke="#FFFFFF", sw=6, opacity="0.5"))
    return d


def header_bar():
    d = Doc(1080, 200, border=(80, 40, 80, 60))
    d.add(rect(-20, -40, 1120, 224, rx=60, fill=mix(CREAM, INK, 0.25)))
    d.add(rect(-20, -40, 1120, 214, rx=60, fill=CREAM, stroke=INK, sw=6))
    d.add(path("M 40 160 " + " ".join(f"Q {60 + i * 80} 186 {80 + i * 80} 160" for i in range(13)),
               stroke=PINK, sw=5))
    return d


def header_slot():
    """Rounded pill behind each counter in the header (cloth, diamonds)."""
    d = Doc(320, 96, border=(48, 40, 48, 40))
    d.add(rect(4, 8, 312, 84, rx=42, fill=mix(PAPER, INK, 0.2)))
    d.add(rect(4, 4, 312, 84, rx=42, fill=PAPER, stroke=INK, sw=5))
    return d


def gauge_bg():
    d = Doc(480, 56, border=(28, 24, 28, 24))
    d.add(rect(4, 4, 472, 48, rx=24, fill=mix(CREAM, INK, 0.2), stroke=INK, sw=5))
    d.add(rect(14, 12, 452, 12, rx=6, fill=INK, opacity="0.12"))
    return d


def gauge_fill(c0, c1):
    d = Doc(460, 40)
    g = linear(d, c0, c1, 0, 0, 0, 1)
    d.add(rect(0, 0, 460, 40, rx=20, fill=g))
    d.add(rect(16, 6, 428, 10, rx=5, fill="#FFFFFF", opacity="0.5"))
    return d


def cell_bg():
    d = Doc(220, 220, border=(48, 48, 48, 48))
    d.add(rect(6, 12, 208, 202, rx=36, fill=mix(PAPER, INK, 0.2)))
    d.add(rect(6, 6, 208, 202, rx=36, fill=PAPER, stroke=INK, sw=5))
    return d


def cell_selected():
    d = Doc(220, 220, border=(48, 48, 48, 48))
    d.add(rect(6, 6, 208, 208, rx=36, stroke=LEMON_D, sw=14))
    d.add(rect(6, 6, 208, 208, rx=36, stroke=LEMON, sw=7))
    return d


def tab(on):
    fill = PINK if on else mix(GRAY, "#FFFFFF", 0.4)
    d = Doc(240, 110, border=(48, 40, 48, 20))
    d.add(path("M 6 110 L 6 46 Q 6 6 46 6 L 194 6 Q 234 6 234 46 L 234 110", fill=fill, stroke=INK, sw=6))
    if on:
        d.add(rect(30, 18, 180, 20, rx=10, fill="#FFFFFF", opacity="0.45"))
    return d


def slider_track():
    d = Doc(480, 40, border=(20, 16, 20, 16))
    d.add(rect(4, 6, 472, 28, rx=14, fill=mix(CREAM, INK, 0.2), stroke=INK, sw=5))
    return d


def slider_fill():
    d = Doc(460, 24)
    d.add(rect(0, 0, 460, 24, rx=12, fill=PINK))
    return d


def slider_knob():
    d = Doc(84, 84)
    d.add(circle(42, 46, 34, fill=PINK_D, stroke=INK, sw=5))
    d.add(circle(42, 40, 34, fill="#FFFFFF", stroke=INK, sw=5))
    d.add(path(heart_path(42, 40, 13), fill=PINK))
    return d


def tutorial_spot():
    d = Doc(320, 320)
    glow = radial(d, [(0, "#FFFFFF", 0), (0.62, "#FFFFFF", 0), (0.72, LEMON, 0.9), (0.86, LEMON, 0.35), (1, LEMON, 0)])
    d.add(circle(160, 160, 156, fill=glow))
    d.add(circle(160, 160, 112, stroke="#FFFFFF", sw=10, stroke_dasharray="28 16"))
    return d


def tutorial_arrow():
    """Points down at the spot below it."""
    d = Doc(140, 180)
    s = "M 70 172 L 8 96 L 44 96 L 44 10 Q 44 4 50 4 L 90 4 Q 96 4 96 10 L 96 96 L 132 96 Z"
    d.add(path(s, fill=mix(PINK_D, INK, 0.25), transform="translate(0 6)"))
    d.add(path(s, fill=PINK, stroke=INK, sw=6))
    d.add(path("M 58 20 L 58 90", stroke="#FFFFFF", sw=8, opacity="0.6"))
    return d


def swipe_hint():
    """A pointing hand between two arrows: drag sideways / flick."""
    d = Doc(300, 240)
    for sx in (-1, 1):
        x = 150 + sx * 112
        d.add(path(f"M {x} 70 L {x - sx * 34} 40 L {x - sx * 34} 56 L {x - sx * 70} 56 L {x - sx * 70} 84 "
                   f"L {x - sx * 34} 84 L {x - sx * 34} 100 Z", fill=LEMON, stroke=INK, sw=5))
    hand = ("M 128 226 Q 96 200 88 160 Q 84 140 100 138 Q 112 138 118 156 L 120 92 Q 120 74 136 74 "
            "Q 152 74 152 92 L 152 132 Q 160 120 172 124 Q 182 128 182 140 Q 190 132 200 138 Q 208 144 206 156 "
            "Q 214 152 220 160 Q 226 168 222 190 Q 216 214 196 226 Z")
    d.add(path(hand, fill="#FFFFFF", stroke=INK, sw=6))
    d.add(path("M 152 132 L 154 160 M 182 140 L 182 164 M 206 156 L 204 172", stroke=INK, sw=3, opacity="0.5"))
    d.add(circle(136, 60, 10, stroke=PINK, sw=5))
    d.add(circle(136, 60, 22, stroke=PINK, sw=4, opacity="0.5"))
    return d


def speech_bubble():
    d = Doc(400, 260, border=(90, 80, 90, 110))
    s = "M 40 10 L 360 10 Q 390 10 390 40 L 390 170 Q 390 200 360 200 L 230 200 L 190 250 L 180 200 L 40 200 Q 10 200 10 170 L 10 40 Q 10 10 40 10 Z"
    d.add(path(s, fill=PAPER, stroke=INK, sw=6))
    return d


def badge_new():
    d = Doc(120, 80)
    d.add(rect(4, 4, 112, 64, rx=32, fill=PINK_D, stroke=INK, sw=5))
    d.add(text(60, 50, "NEW", 34))
    return d


def lock_cover():
    d = Doc(200, 200)
    d.add(rect(0, 0, 200, 200, rx=32, fill=INK, opacity="0.45"))
    d.add(rect(64, 92, 72, 60, rx=12, fill=GRAY, stroke=INK, sw=5))
    d.add(path("M 78 92 L 78 74 Q 78 50 100 50 Q 122 50 122 74 L 122 92", stroke=INK, sw=14))
    d.add(path("M 78 92 L 78 74 Q 78 50 100 50 Q 122 50 122 74 L 122 92", stroke=GRAY, sw=7))
    d.add(circle(100, 118, 8, fill=INK))
    return d


# ------------------------------------------------------------------ icons (128 x 128)

def icon():
    return Doc(128, 128)


def icon_option():
    d = icon()
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append(rect(56, 6, 16, 26, rx=5, fill=SKY, stroke=INK, sw=5, transform=f"rotate({i * 45} 64 64)"))
    d.add(group(teeth))
    d.add(circle(64, 64, 40, fill=SKY, stroke=INK, sw=6))
    d.add(circle(64, 64, 16, fill=PAPER, stroke=INK, sw=5))
    return d


def icon_back():
    d = icon()
    s = "M 14 64 L 60 20 L 60 44 L 110 44 Q 118 44 118 52 L 118 76 Q 118 84 110 84 L 60 84 L 60 108 Z"
    d.add(path(s, fill=MINT, stroke=INK, sw=6))
    d.add(path("M 64 54 L 106 54", stroke="#FFFFFF", sw=6, opacity="0.6"))
    return d


def icon_home():
    d = icon()
    d.add(path("M 64 12 L 118 60 L 104 60 L 104 114 L 24 114 L 24 60 L 10 60 Z", fill=PINK, stroke=INK, sw=6))
    d.add(rect(50, 74, 28, 40, rx=6, fill=PAPER, stroke=INK, sw=5))
    d.add(path(heart_path(64, 48, 10), fill="#FFFFFF"))
    return d


def icon_gacha():
    d = icon()
    d.add(circle(64, 50, 42, fill="#E8F6FF", stroke=INK, sw=6))
    for x, y, c in ((46, 44, PINK), (72, 36, LEMON), (80, 62, MINT), (52, 68, LILAC)):
        d.add(circle(x, y, 13, fill=c, stroke=INK, sw=3))
    d.add(path("M 30 80 L 98 80 L 108 120 L 20 120 Z", fill=PINK, stroke=INK, sw=6))
    d.add(circle(64, 100, 10, fill=LEMON, stroke=INK, sw=4))
    d.add(ellipse(48, 26, 12, 6, fill="#FFFFFF", opacity="0.8"))
    return d


def icon_farm():
    d = icon()
    d.add(path("M 10 104 Q 64 76 118 104 L 118 120 L 10 120 Z", fill="#C99A6B", stroke=INK, sw=6))
    d.add(path("M 64 96 Q 60 60 64 36", stroke="#6FAF5F", sw=8))
    d.add(path("M 64 60 Q 30 58 24 26 Q 56 26 64 60 Z", fill=MINT, stroke=INK, sw=5))
    d.add(path("M 64 48 Q 96 44 104 14 Q 72 14 64 48 Z", fill=MINT, stroke=INK, sw=5))
    return d


def icon_dressup():
    d = icon()
    d.add(path("M 64 30 Q 64 14 76 14 Q 88 14 88 26 Q 88 34 78 38 L 64 46", stroke=INK, sw=6))
    d.add(path("M 64 44 L 8 82 Q 4 90 14 90 L 114 90 Q 124 90 118 82 Z", fill=GRAY, stroke=INK, sw=6))
    d.add(path("M 40 62 L 88 62 L 100 118 L 28 118 Z", fill=PINK, stroke=INK, sw=6))
    d.add(path("M 40 62 L 54 50 L 64 60 L 74 50 L 88 62", fill=PINK, stroke=INK, sw=5))
    d.add(path("M 34 104 L 94 104", stroke="#FFFFFF", sw=5))
    return d


def icon_collection():
    d = icon()
    d.add(path("M 14 24 Q 40 14 64 26 L 64 114 Q 40 102 14 112 Z", fill=LILAC, stroke=INK, sw=6))
    d.add(path("M 114 24 Q 88 14 64 26 L 64 114 Q 88 102 114 112 Z", fill=lighter(LILAC, 0.4), stroke=INK, sw=6))
    d.add(star(38, 60, 14, fill=LEMON, stroke=INK, sw=3))
    d.add(path(heart_path(90, 60, 12), fill=PINK, stroke=INK, sw=3))
    return d


def icon_bokinbako(full=False):
    d = icon()
    if full:
        for x, y in ((40, 26), (64, 16), (88, 26)):
            d.add(circle(x, y, 12, fill=LEMON, stroke=INK, sw=4))
    d.add(path("M 16 48 L 112 48 L 104 118 L 24 118 Z", fill="#F2C38E", stroke=INK, sw=6))
    d.add(rect(10, 38, 108, 20, rx=6, fill="#E9A867", stroke=INK, sw=5))
    d.add(rect(44, 44, 40, 8, rx=4, fill=INK))
    d.add(path(heart_path(64, 86, 16), fill=PINK, stroke=INK, sw=4))
    return d


def icon_close():
    d = icon()
    d.add(circle(64, 64, 54, fill=PINK, stroke=INK, sw=6))
    d.add(path("M 42 42 L 86 86 M 86 42 L 42 86", stroke="#FFFFFF", sw=14))
    return d


def icon_share():
    d = icon()
    for x, y in ((30, 64), (96, 28), (96, 100)):
        d.add(circle(x, y, 18, fill=SKY, stroke=INK, sw=5))
    d.add(path("M 44 56 L 82 36 M 44 72 L 82 92", stroke=INK, sw=7))
    return d


def icon_ad():
    d = icon()
    d.add(rect(8, 22, 112, 84, rx=18, fill=LEMON, stroke=INK, sw=6))
    d.add(path("M 50 42 L 88 64 L 50 86 Z", fill="#FFFFFF", stroke=INK, sw=5))
    return d


def icon_lock():
    d = icon()
    d.add(path("M 38 58 L 38 42 Q 38 14 64 14 Q 90 14 90 42 L 90 58", stroke=INK, sw=16))
    d.add(path("M 38 58 L 38 42 Q 38 14 64 14 Q 90 14 90 42 L 90 58", stroke=GRAY, sw=8))
    d.add(rect(22, 56, 84, 62, rx=14, fill=LEMON, stroke=INK, sw=6))
    d.add(path("M 64 76 L 64 96", stroke=INK, sw=8))
    return d


def icon_cloth():
    d = icon()
    d.add(path("M 20 34 Q 20 18 36 18 L 100 18 Q 112 18 112 30 L 112 96 Q 112 110 98 110 L 36 110 Q 20 110 20 94 Z",
               fill=PINK, stroke=INK, sw=6))
    d.add(path("M 20 34 Q 20 50 36 50 L 112 50", stroke=INK, sw=5))
    d.add(ellipse(36, 34, 12, 14, fill=lighter(PINK, 0.4), stroke=INK, sw=4))
    d.add(path("M 48 70 L 100 70 M 48 88 L 100 88", stroke="#FFFFFF", sw=5, stroke_dasharray="8 6"))
    return d


def icon_diamond():
    d = icon()
    d.add(path("M 36 18 L 92 18 L 118 50 L 64 114 L 10 50 Z", fill="#9ED8F5", stroke=INK, sw=6))
    d.add(path("M 10 50 L 118 50 M 36 18 L 48 50 L 64 114 M 92 18 L 80 50 L 64 114 M 48 50 L 64 18 L 80 50",
               stroke=INK, sw=3.5))
    d.add(path("M 18 50 L 40 22 L 46 48 Z", fill="#FFFFFF", opacity="0.6"))
    return d


def icon_exp():
    d = icon()
    d.add(path(heart_path(64, 62, 50), fill=PINK, stroke=INK, sw=6))
    d.add(ellipse(44, 44, 12, 8, fill="#FFFFFF", opacity="0.7", transform="rotate(-30 44 44)"))
    return d


def icon_rank():
    d = icon()
    d.add(star(64, 66, 58, 28, fill=LEMON, stroke=INK, sw=6))
    d.add(circle(64, 70, 18, fill="#FFFFFF", opacity="0.6"))
    return d


def icon_check():
    d = icon()
    d.add(circle(64, 64, 54, fill=MINT, stroke=INK, sw=6))
    d.add(path("M 36 66 L 56 86 L 94 44", stroke="#FFFFFF", sw=14))
    return d


def icon_plus():
    d = icon()
    d.add(circle(64, 64, 54, fill=LEMON, stroke=INK, sw=6))
    d.add(path("M 64 36 L 64 92 M 36 64 L 92 64", stroke="#FFFFFF", sw=14))
    return d


def icon_sound():
    d = icon()
    d.add(path("M 14 48 L 38 48 L 70 20 L 70 108 L 38 80 L 14 80 Z", fill=SKY, stroke=INK, sw=6))
    d.add(path("M 86 44 Q 100 64 86 84 M 98 30 Q 124 64 98 98", stroke=INK, sw=7))
    return d


def icon_music():
    d = icon()
    d.add(path("M 48 96 L 48 24 L 108 12 L 108 84", stroke=INK, sw=8))
    d.add(ellipse(36, 98, 18, 14, fill=PINK, stroke=INK, sw=6))
    d.add(ellipse(96, 86, 18, 14, fill=PINK, stroke=INK, sw=6))
    d.add(path("M 48 36 L 108 24", stroke=INK, sw=12))
    return d


def icon_mail():
    d = icon()
    d.add(rect(10, 26, 108, 78, rx=12, fill=PAPER, stroke=INK, sw=6))
    d.add(path("M 14 32 L 64 72 L 114 32", stroke=INK, sw=6))
    d.add(path(heart_path(64, 88, 10), fill=PINK))
    return d


def icon_info():
    d = icon()
    d.add(circle(64, 64, 54, fill=SKY, stroke=INK, sw=6))
    d.add(circle(64, 36, 9, fill="#FFFFFF"))
    d.add(path("M 64 56 L 64 96", stroke="#FFFFFF", sw=14))
    return d


def icon_camera():
    d = icon()
    d.add(rect(10, 34, 108, 78, rx=16, fill=LILAC, stroke=INK, sw=6))
    d.add(path("M 40 34 L 48 18 L 80 18 L 88 34", fill=LILAC, stroke=INK, sw=6))
    d.add(circle(64, 72, 24, fill=PAPER, stroke=INK, sw=6))
    d.add(circle(64, 72, 10, fill=SKY))
    return d


def icon_timer():
    d = icon()
    d.add(circle(64, 70, 48, fill=PAPER, stroke=INK, sw=6))
    d.add(rect(52, 6, 24, 14, rx=4, fill=PINK, stroke=INK, sw=4))
    d.add(path("M 64 70 L 64 40 M 64 70 L 86 82", stroke=INK, sw=7))
    return d


def icon_boost():
    d = icon()
    d.add(path("M 72 6 L 24 74 L 58 74 L 48 122 L 104 48 L 68 48 Z", fill=LEMON, stroke=INK, sw=6))
    return d


def icon_reroll():
    d = icon()
    d.add(path("M 104 56 A 42 42 0 1 0 98 88", stroke=INK, sw=16))
    d.add(path("M 104 56 A 42 42 0 1 0 98 88", stroke=MINT, sw=8))
    d.add(path("M 118 34 L 108 70 L 76 54 Z", fill=MINT, stroke=INK, sw=5))
    return d


ICONS = {
    "icon_option": icon_option, "icon_back": icon_back, "icon_home": icon_home, "icon_gacha": icon_gacha,
    "icon_farm": icon_farm, "icon_dressup": icon_dressup, "icon_collection": icon_collection,
    "icon_bokinbako": icon_bokinbako, "icon_bokinbako_full": lambda: icon_bokinbako(True),
    "icon_close": icon_close, "icon_share": icon_share, "icon_ad": icon_ad, "icon_lock": icon_lock,
    "icon_cloth": icon_cloth, "icon_diamond": icon_diamond, "icon_exp": icon_exp, "icon_rank": icon_rank,
    "icon_check": icon_check, "icon_plus": icon_plus, "icon_sound": icon_sound, "icon_music": icon_music,
    "icon_mail": icon_mail, "icon_info": icon_info, "icon_camera": icon_camera, "icon_timer": icon_timer,
    "icon_boost": icon_boost, "icon_reroll": icon_reroll,
}


# Which sheet each interface picture is baked into: a screen loads only the
# sheets it shows, so the pictures every screen shows (the header) form a small
# sheet of their own.
SHEET_OF = {
    # the currency header on every screen, the title included
    "header_bar": "ui", "header_slot": "ui", "gauge_bg": "ui", "gauge_fill_exp": "ui",
    # round buttons: home, the farm and the donation box
    **{f"btn_round_{c}": "ui_round" for c in ("pink", "blue", "green", "yellow", "purple")},
    # the farm's request card and swipe hint
    "btn_pink": "ui_farm", "swipe_hint": "ui_farm",
    # the tutorial's marks
    "tutorial_spot": "ui_tutorial", "tutorial_arrow": "ui_tutorial",
    # the reveal's ribbon (with its spinning rays, loaded while a reveal plays)
    "popup_ribbon": "reveal",
}


def ui_sheet(name):
    """The sheet of an interface picture; pictures no screen shows yet go to "ui_extra"."""
    return SHEET_OF.get(name, "ui_extra")


def generate(write):
    parts = {}
    for c in BUTTON_COLOURS:
        parts[f"btn_{c}"] = button(c)
        parts[f"btn_round_{c}"] = round_button(c)
    parts["panel"] = panel()
    parts["panel_pink"] = panel(fill="#FFF0F5")
    parts["panel_mint"] = panel(fill="#EFFAF5")
    parts["popup_frame"] = popup_frame()
    parts["popup_ribbon"] = popup_ribbon()
    parts["header_bar"] = header_bar()
    parts["header_slot"] = header_slot()
    parts["gauge_bg"] = gauge_bg()
    parts["gauge_fill_exp"] = gauge_fill("#FFB8D2", PINK_D)
    parts["gauge_fill_box"] = gauge_fill("#FFF0A8", LEMON_D)
    parts["gauge_fill_green"] = gauge_fill("#C8F0DC", MINT_D)
    parts["cell_bg"] = cell_bg()
    parts["cell_selected"] = cell_selected()
    parts["tab_on"] = tab(True)
    parts["tab_off"] = tab(False)
    parts["slider_track"] = slider_track()
    parts["slider_fill"] = slider_fill()
    parts["slider_knob"] = slider_knob()
    parts["tutorial_spot"] = tutorial_spot()
    parts["tutorial_arrow"] = tutorial_arrow()
    parts["swipe_hint"] = swipe_hint()
    parts["speech_bubble"] = speech_bubble()
    parts["badge_new"] = badge_new()
    parts["lock_cover"] = lock_cover()
    for name, doc in parts.items():
        write(f"sheets/{ui_sheet(name)}/{name}.svg", doc)
    for name, fn in ICONS.items():
        write(f"sheets/icons/{name}.svg", fn())
