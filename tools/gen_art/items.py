"""The costume catalogue: every item of the sixteen costume lists.

Each entry gives the list, the UUID, the rarity, the display names and the
drawing parameters (style, colours, pattern) that gen_art.py turns into the
piece SVGs. The piece names follow the slot vocabulary of the character.
"""

# Pieces per list kind. Higher tiers of tops add cuffs / shoulder frills.
TOPS_PARTS = ["Main", "Left1", "Right1"]
TOPS_PARTS_RICH = ["Main", "Left1", "Right1", "Left2", "Right2"]
BOTTOMS_PARTS = ["Main", "Left1", "Right1"]
ONEPIECE_PARTS = ["Main", "Left1", "Right1"]
SPECIAL_PARTS = ["Main", "Left1", "Right1", "Back", "B_Left", "B_Right"]
SHOES_PARTS = ["Left", "Right"]


def item(lst, uuid, rare, ja, en, parts, **draw):
    return {"list": lst, "uuid": uuid, "rare": rare, "parts": parts, "name_ja": ja, "name_en": en, "draw": draw}


ITEMS = [
    # ---- Tops1 ----
    item("Tops1", "T1_00001", "N", "しろいTシャツ", "White T-shirt", TOPS_PARTS,
         style="tee", base="#FFFFFF", accent="#F4B6C2", pattern="none"),
    item("Tops1", "T1_00002", "N", "ボーダーTシャツ", "Striped T-shirt", TOPS_PARTS,
         style="tee", base="#FFFFFF", accent="#8DB8E8", pattern="stripes"),
    item("Tops1", "T1_00003", "R", "みずたまブラウス", "Polka-dot Blouse", TOPS_PARTS,
         style="blouse", base="#FFD1DC", accent="#FFFFFF", pattern="dots"),
    item("Tops1", "T1_00004", "SR", "ミントパーカー", "Mint Hoodie", TOPS_PARTS,
         style="hoodie", base="#BDEBD6", accent="#FFFFFF", pattern="none"),
    # ---- Tops2 ----
    item("Tops2", "T2_00001", "R", "セーラーブラウス", "Sailor Blouse", TOPS_PARTS,
         style="sailor", base="#FFFFFF", accent="#6F8FD8", pattern="none"),
    item("Tops2", "T2_00002", "SR", "レモンのケーブルニット", "Lemon Cable Knit", TOPS_PARTS,
         style="knit", base="#FFEFA8", accent="#F2C94C", pattern="cable"),
    item("Tops2", "T2_00003", "PN", "チェックシャツ", "Checked Shirt", TOPS_PARTS,
         style="shirt", base="#F7C6A3", accent="#D9826B", pattern="check"),
    item("Tops2", "T2_00004", "PR", "ラベンダーのフリルブラウス", "Lavender Frill Blouse", TOPS_PARTS_RICH,
         style="frill", base="#E3D3FA", accent="#FFFFFF", pattern="dots_small"),
    # ---- Tops3 ----
    item("Tops3", "T3_00001", "SR", "こもれびカーディガン", "Sunbeam Cardigan", TOPS_PARTS,
         style="cardigan", base="#FFD8A8", accent="#FFFFFF", pattern="none"),
    item("Tops3", "T3_00002", "PN", "そらいろデニムジャケット", "Sky Denim Jacket", TOPS_PARTS,
         style="jacket", base="#A9C8F0", accent="#F6E7A8", pattern="none"),
    item("Tops3", "T3_00003", "PR", "さくらのボレロ", "Sakura Bolero", TOPS_PARTS_RICH,
         style="bolero", base="#FFC7DA", accent="#FFFFFF", pattern="sakura"),
    item("Tops3", "T3_00004", "PSR", "ほしぞらアイドルジャケット", "Starry Idol Jacket", TOPS_PARTS_RICH,
         style="idol", base="#B9A6F2", accent="#FFE27A", pattern="stars"),
    # ---- Bottoms1 ----
    item("Bottoms1", "BTM1_00001", "N", "デニムショートパンツ", "Denim Shorts", BOTTOMS_PARTS,
         style="shorts", base="#9DBCE6", accent="#F6E7A8", pattern="none"),
    item("Bottoms1", "BTM1_00002", "N", "こんのプリーツスカート", "Navy Pleated Skirt", BOTTOMS_PARTS,
         style="pleats", base="#7C8FC7", accent="#FFFFFF", pattern="none"),
    item("Bottoms1", "BTM1_00003", "R", "いちごチェックスカート", "Strawberry Check Skirt", BOTTOMS_PARTS,
         style="flare", base="#FFB3BE", accent="#E86F86", pattern="check"),
    item("Bottoms1", "BTM1_00004", "SR", "ふんわりキュロット", "Fluffy Culottes", BOTTOMS_PARTS,
         style="culottes", base="#C8E6B0", accent="#FFFFFF", pattern="dots"),
    # ---- Bottoms2 ----
    item("Bottoms2", "BTM2_00001", "R", "レモンのフレアスカート", "Lemon Flare Skirt", BOTTOMS_PARTS,
         style="flare", base="#FFF0A0", accent="#FFFFFF", pattern="none"),
    item("Bottoms2", "BTM2_00002", "SR", "ミルクティーのワイドパンツ", "Milk Tea Wide Trousers", BOTTOMS_PARTS,
         style="wide", base="#E8CFB4", accent="#B98D6B", pattern="none"),
    item("Bottoms2", "BTM2_00003", "PR", "ゆめいろチュールスカート", "Dreamy Tulle Skirt", BOTTOMS_PARTS,
         style="tulle", base="#D9C6F5", accent="#FFD1E8", pattern="dots_small"),
    item("Bottoms2", "BTM2_00004", "PSR", "オーロラティアードスカート", "Aurora Tiered Skirt", BOTTOMS_PARTS,
         style="tiered", base="#BFE9F2", accent="#F7C6E8", pattern="stars"),
    # ---- OnePiece3 ----
    item("OnePiece3", "ONE3_00001", "N", "ひなたワンピース", "Sunny Day Dress", ONEPIECE_PARTS,
         style="dress", base="#FFE6A8", accent="#FFFFFF", pattern="none"),
    item("OnePiece3", "ONE3_00002", "R", "ギンガムワンピース", "Gingham Dress", ONEPIECE_PARTS,
         style="dress", base="#BFE3C8", accent="#FFFFFF", pattern="check"),
    item("OnePiece3", "ONE3_00003", "SR", "マリンワンピース", "Marine Dress", ONEPIECE_PARTS,
         style="sailordress", base="#FFFFFF", accent="#6F8FD8", pattern="none"),
    item("OnePiece3", "ONE3_00004", "PSR", "ほしのよるのドレス", "Starry Night Dress", ONEPIECE_PARTS,
         style="gown", base="#8E9BE0", accent="#FFE27A", pattern="stars"),
    # ---- OnePiece2 ----
    item("OnePiece2", "ONE2_00001", "N", "エプロンワンピース", "Apron Dress", ONEPIECE_PARTS,
         style="apron", base="#F7B7A3", accent="#FFFFFF", pattern="none"),
    item("OnePiece2", "ONE2_00002", "R", "さくらんぼワンピース", "Cherry Dress", ONEPIECE_PARTS,
         style="dress", base="#FFD6E0", accent="#E8546F", pattern="cherry"),
    item("OnePiece2", "ONE2_00003", "PN", "ミントのシャツワンピース", "Mint Shirt Dress", ONEPIECE_PARTS,
         style="shirtdress", base="#C6EDE2", accent="#FFFFFF", pattern="stripes"),
    item("OnePiece2", "ONE2_00004", "PR", "ローズのパーティードレス", "Rose Party Dress", ONEPIECE_PARTS,
         style="gown", base="#F7A8C4", accent="#FFFFFF", pattern="dots_small"),
    # ---- OnePiece1 ----
    item("OnePiece1", "ONE1_00001", "N", "そらいろジャンパースカート", "Sky Pinafore", ONEPIECE_PARTS,
         style="pinafore", base="#B4D4F5", accent="#FFFFFF", pattern="none"),
    item("OnePiece1", "ONE1_00002", "R", "こむぎいろオーバーオール", "Wheat Overalls", ONEPIECE_PARTS,
         style="overalls", base="#E9D3A0", accent="#C99A5B", pattern="none"),
    item("OnePiece1", "ONE1_00003", "SR", "ラベンダーのキャミワンピース", "Lavender Slip Dress", ONEPIECE_PARTS,
         style="dress", base="#DCCBF5", accent="#FFFFFF", pattern="dots"),
    item("OnePiece1", "ONE1_00004", "PN", "レトロなボタンワンピース", "Retro Button Dress", ONEPIECE_PARTS,
         style="shirtdress", base="#F5C2A0", accent="#FFFFFF", pattern="check"),
    # ---- Special ----
    item("Special", "SP_00001", "SR", "メイドふく", "Maid Outfit", SPECIAL_PARTS,
         style="maid", base="#4A4E69", accent="#FFFFFF", pattern="none"),
    item("Special", "SP_00002", "PN", "ちいさなまじょ", "Little Witch", SPECIAL_PARTS,
         style="witch", base="#8C6FC4", accent="#FFD36E", pattern="stars"),
    item("Special", "SP_00003", "PR", "まほうしょうじょ", "Magical Girl", SPECIAL_PARTS,
         style="magical", base="#FFB8D9", accent="#FFFFFF", pattern="hearts"),
    item("Special", "SP_00004", "PSR", "おひめさまドレス", "Princess Gown", SPECIAL_PARTS,
         style="princess", base="#BFE0FF", accent="#FFE27A", pattern="sparkle"),
    # ---- SocksShoes ----
    item("SocksShoes", "SS_00001", "N", "しろいスニーカー", "White Sneakers", SHOES_PARTS,
         style="sneakers", base="#FFFFFF", accent="#F4A0B0", pattern="none"),
    item("SocksShoes", "SS_00002", "R", "かえるのレインブーツ", "Frog Rain Boots", SHOES_PARTS,
         style="boots", base="#A8DDA0", accent="#FFFFFF", pattern="none"),
    item("SocksShoes", "SS_00003", "SR", "リボンのパンプス", "Ribbon Pumps", SHOES_PARTS,
         style="pumps", base="#F7A8C4", accent="#FFFFFF", pattern="none"),
    item("SocksShoes", "SS_00004", "PSR", "ガラスのくつ", "Glass Slippers", SHOES_PARTS,
         style="glass", base="#CFEFFF", accent="#FFFFFF", pattern="sparkle"),
    item("SocksShoes", "SS_00016", "N", "くつしたとストラップシューズ", "Socks and Strap Shoes", SHOES_PARTS,
         style="strap", base="#E58F7A", accent="#FFFFFF", pattern="none"),
    # ---- AccessoryTop ----
    item("AccessoryTop", "ACT_00001", "N", "リボンカチューシャ", "Ribbon Headband", ["Top"],
         style="headband", base="#F48FB1", accent="#FFFFFF", pattern="none"),
    item("AccessoryTop", "ACT_00002", "R", "ベレーぼう", "Beret", ["Top"],
         style="beret", base="#E57373", accent="#FFFFFF", pattern="none"),
    item("AccessoryTop", "ACT_00003", "SR", "むぎわらぼうし", "Straw Hat", ["Top"],
         style="strawhat", base="#F3D98B", accent="#8DB8E8", pattern="none"),
    item("AccessoryTop", "ACT_00004", "PSR", "きらきらティアラ", "Sparkling Tiara", ["Top"],
         style="tiara", base="#FFE27A", accent="#9ED8F5", pattern="sparkle"),
    # ---- AccessoryLeft (held / worn on the left side of the picture) ----
    item("AccessoryLeft", "ACB_L00001", "N", "ハートのポシェット", "Heart Pochette", ["Body"],
         style="pochette", base="#F48FB1", accent="#FFFFFF", pattern="none"),
    item("AccessoryLeft", "ACB_L00002", "R", "ひまわりのブーケ", "Sunflower Bouquet", ["Body"],
         style="bouquet", base="#FFD54F", accent="#8BC34A", pattern="none"),
    item("AccessoryLeft", "ACB_L00003", "SR", "くまのぬいぐるみ", "Teddy Bear", ["Body"],
         style="teddy", base="#D7A97E", accent="#FFB3BE", pattern="none"),
    # ---- AccessoryRight (held on the right side of the picture) ----
    item("AccessoryRight", "ACB_R00001", "N", "キャンディステッキ", "Candy Cane", ["Body"],
         style="candy", base="#FFFFFF", accent="#F06292", pattern="none"),
    item("AccessoryRight", "ACB_R00002", "R", "レースのパラソル", "Lace Parasol", ["Body"],
         style="parasol", base="#FFD1E8", accent="#FFFFFF", pattern="none"),
    item("AccessoryRight", "ACB_R00003", "PR", "ほしのステッキ", "Star Wand", ["Body"],
         style="wand", base="#FFE27A", accent="#C9A7F5", pattern="sparkle"),
    # ---- BraceletLeft ----
    item("BraceletLeft", "BRB_L00001", "N", "ビーズのブレスレット", "Bead Bracelet", ["Left"],
         style="beads", base="#8DB8E8", accent="#FFFFFF", pattern="none"),
    item("BraceletLeft", "BRB_L00002", "R", "シュシュ", "Scrunchie", ["Left"],
         style="scrunchie", base="#F7A8C4", accent="#FFFFFF", pattern="dots"),
    item("BraceletLeft", "BRB_L00003", "SR", "うでどけい", "Wristwatch", ["Left"],
         style="watch", base="#C99A5B", accent="#FFFFFF", pattern="none"),
    # ---- BraceletRight ----
    item("BraceletRight", "BRB_R00001", "N", "ミサンガ", "Friendship Band", ["Right"],
         style="band", base="#A8DDA0", accent="#FFD54F", pattern="stripes"),
    item("BraceletRight", "BRB_R00002", "R", "パールのブレスレット", "Pearl Bracelet", ["Right"],
         style="pearls", base="#FFF8F0", accent="#F7C6E8", pattern="none"),
    item("BraceletRight", "BRB_R00003", "SR", "おはなのブレスレット", "Flower Bracelet", ["Right"],
         style="flowers", base="#FFC7DA", accent="#FFE27A", pattern="none"),
    # ---- BraceletDouble ----
    item("BraceletDouble", "BRB_D00001", "R", "おそろいリボン", "Matching Ribbons", ["Left", "Right"],
         style="ribbons", base="#9FC3F0", accent="#FFFFFF", pattern="none"),
    item("BraceletDouble", "BRB_D00002", "PR", "ゴールドバングル", "Gold Bangles", ["Left", "Right"],
         style="bangles", base="#FFD86B", accent="#FFF4C2", pattern="none"),
    item("BraceletDouble", "BRB_D00003", "PSR", "ほしくずのブレスレット", "Stardust Bracelets", ["Left", "Right"],
         style="stardust", base="#C9B6F5", accent="#FFE27A", pattern="sparkle"),
]

LISTS = ["Tops3", "Tops2", "Tops1", "Bottoms2", "Bottoms1", "OnePiece3", "OnePiece2", "OnePiece1", "Special",
         "SocksShoes", "AccessoryLeft", "AccessoryRight", "AccessoryTop", "BraceletLeft", "BraceletRight",
         "BraceletDouble"]

# The outfit slot (CostumeType name) each list is worn in.
COSTUME_TYPE = {
    "Tops3": "Tops", "Tops2": "Tops", "Tops1": "Tops",
    "Bottoms2": "Bottoms", "Bottoms1": "Bottoms",
    "OnePiece3": "Onepiece", "OnePiece2": "Onepiece", "OnePiece1": "Onepiece",
    "Special": "Special", "SocksShoes": "SocksShoes",
    "AccessoryLeft": "Accessory", "AccessoryRight": "Accessory", "AccessoryTop": "Accessory",
    "BraceletLeft": "Bracelet", "BraceletRight": "Bracelet", "BraceletDouble": "Bracelet",
}
