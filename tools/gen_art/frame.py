"""The shared character frame. Every body and costume piece is drawn in it.

Canvas 600 x 1000 pixels (6 x 10 world units at 100 pixels per unit), y down.
The origin of the character is the centre between the feet on the ground,
canvas point (300, 950); every piece's pivot is that point, except the hair and
the tail, which turn about their roots.
"""

W, H = 600, 1000
ORIGIN = (300, 950)
HAIR_ROOT = (300, 168)
PPU = 100

OUTLINE_W = 4.5

# Head
HEAD_C = (300, 300)
HEAD_RX, HEAD_RY = 148, 136
EYE_L, EYE_R = (247, 324), (353, 324)
MOUTH = (300, 384)

# Torso (the body's own outline; clothes draw a little outside it)
NECK_TOP, NECK_BOTTOM = 420, 486
SHOULDER_Y = 486
WAIST_Y = 600
HIP_Y = 662
CROTCH_Y = 702

# Arms hang slightly outwards. Shoulder joint -> wrist; hand centre.
ARM_W = 37
SHOULDER_L, WRIST_L, HAND_L = (252, 502), (208, 652), (201, 673)
SHOULDER_R, WRIST_R, HAND_R = (348, 502), (392, 652), (399, 673)
HAND_R_RADIUS = 19

# Legs: hip joint -> ankle; feet.
LEG_W = 46
HIP_L, ANKLE_L, FOOT_L = (274, 672), (272, 916), (266, 932)
HIP_R, ANKLE_R, FOOT_R = (326, 672), (328, 916), (334, 932)

# Tail roots (behind the hips), per tail kind.
TAIL_ROOT = (318, 676)


def to_units(p):
    """Canvas point -> local position in world units relative to the origin (y up)."""
    return ((p[0] - ORIGIN[0]) / PPU, (ORIGIN[1] - p[1]) / PPU)


# Back to front. Body pieces by name, costume slots by the renderer's slot names.
DRAW_ORDER = ["HairBack", "Tail", "_topBack", "Body", "_shoesL", "_shoesR",
              "_bottoms_L1", "_bottoms_R1", "_bottoms_L1_sp", "_bottoms_R1_sp", "_bottoms",
              "_tops", "_tops_L1", "_tops_R1", "_tops_L2", "_tops_R2",
              "_braceletLeft", "_braceletRight", "_accesoryB",
              "Head", "Eye", "HairFront", "EarLeft", "EarRight", "_accesoryT"]

_SLOTS = {
    "Tops": {"Main": "_tops", "Left1": "_tops_L1", "Left2": "_tops_L2", "Right1": "_tops_R1", "Right2": "_tops_R2"},
    "Bottoms": {"Main": "_bottoms", "Left1": "_bottoms_L1", "Right1": "_bottoms_R1"},
    "SocksShoes": {"Left": "_shoesL", "Right": "_shoesR"},
    "Accessory": {"Top": "_accesoryT", "Body": "_accesoryB"},
    "Bracelet": {"Left": "_braceletLeft", "Right": "_braceletRight"},
    "Special": {"Main": "_tops", "Left1": "_tops_L1", "Left2": "_tops_L2", "Right1": "_tops_R1", "Right2": "_tops_R2",
                "Back": "_topBack", "B_Left": "_bottoms_L1_sp", "B_Right": "_bottoms_R1_sp"},
    "Onepiece": {"Main": "_tops", "Left1": "_tops_L1", "Left2": "_tops_L2", "Right1": "_tops_R1", "Right2": "_tops_R2"},
}


def slot_for(costume_type, part):
    """The character's sprite slot that a costume piece goes to."""
    return _SLOTS.get(costume_type, {}).get(part, "_tops")
