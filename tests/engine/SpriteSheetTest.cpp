/*
 * Checks how a JSON index of sprites is read and then applied to a texture. Parsing turns the text
 * into a sheet with its entries, and cutting combines that sheet with a texture to make the
 * sprites. Two kinds of trouble are kept apart: a fault in the index as a whole gives no sheet and
 * one error text, while a fault in a single sprite is added to a list of problems and the rest
 * goes on. The tests build blank textures in memory, so no picture file is read.
 */
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {
using engine::SpriteSheet;

// The entries are not in alphabetical order, so a reader that sorted its keys would fail the order
// checks. The second pivot lies outside 0..1 on both axes.
const char* kIndex = R"({
  "image": "costume_Tops1.png", "width": 64, "height": 32, "pixelsPerUnit": 100,
  "sprites": {
    "T1_00002_Main": {"x": 10, "y": 4, "w": 20, "h": 8, "pivotX": 0.25, "pivotY": 0.75},
    "T1_00001_Main": {"x": 0, "y": 0, "w": 8, "h": 8, "pivotX": -0.5, "pivotY": 1.7},
    "T1_00001_Left1": {"x": 32, "y": 16, "w": 32, "h": 16, "pivotX": 0.5, "pivotY": 0}
  }
})";

TEST(SpriteSheet, ParsesTheIndexInFileOrder) {
    std::string error;
    auto sheet = SpriteSheet::Parse(kIndex, "costume_Tops1", &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->Image(), "costume_Tops1.png");
    EXPECT_EQ(sheet->Width(), 64);
    EXPECT_EQ(sheet->Height(), 32);
    EXPECT_FLOAT_EQ(sheet->PixelsPerUnit(), 100);
    ASSERT_EQ(sheet->Entries().size(), 3u);
    EXPECT_EQ(sheet->Entries()[0].name, "T1_00002_Main");
    EXPECT_EQ(sheet->Entries()[1].name, "T1_00001_Main");
    EXPECT_EQ(sheet->Entries()[2].name, "T1_00001_Left1");
    EXPECT_EQ(sheet->Entries()[0].rect, (Rect{10, 4, 20, 8}));
    // Pivots outside 0..1 are kept (pieces pivot on the shared character origin).
    EXPECT_EQ(sheet->Entries()[1].pivot, (Vector2{-0.5f, 1.7f}));
}

// Every sprite must hold the very same texture, not a copy. The width in world units is pixels
// divided by pixels per unit: 32 / 100 = 0.32.
TEST(SpriteSheet, CutSharesOneTexture) {
    auto sheet = SpriteSheet::Parse(kIndex, "costume_Tops1", nullptr);
    ASSERT_TRUE(sheet);
    std::shared_ptr<ITexture> tex = engine::Texture::Blank(64, 32, Color::White(), "costume_Tops1");
    auto sprites = sheet->Cut(tex);
    ASSERT_EQ(sprites.size(), 3u);
    for (const Sprite& s : sprites) EXPECT_EQ(s.texture, tex);
    EXPECT_EQ(sprites[2].name, "T1_00001_Left1");
    EXPECT_EQ(sprites[2].rect, (Rect{32, 16, 32, 16}));
    EXPECT_EQ(sprites[2].pivot, (Vector2{0.5f, 0}));
    EXPECT_FLOAT_EQ(sprites[2].pixelsPerUnit, 100);
    EXPECT_FLOAT_EQ(sprites[2].WorldSize().x, 0.32f);
}

// The index says 64 pixels wide but the texture has 32. T1_00001_Left1 spans x 32 to 64 and is
// dropped with a problem naming it; T1_00002_Main ends at x 30 and T1_00001_Main at 8, so both
// stay, in file order.
TEST(SpriteSheet, CutLeavesOutSpritesBeyondAPictureSmallerThanTheIndexSays) {
    auto sheet = SpriteSheet::Parse(kIndex, "costume_Tops1", nullptr);
    ASSERT_TRUE(sheet);
    std::vector<std::string> problems;
    auto sprites = sheet->Cut(engine::Texture::Blank(32, 32, Color::White(), "small"), &problems);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].name, "T1_00002_Main");
    EXPECT_EQ(sprites[1].name, "T1_00001_Main");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("T1_00001_Left1"), std::string::npos);
}

struct BadIndex {
    const char* name;
    const char* json;
    // For a bad field this is its name with the quotes, as the message has to show it.
    const char* reason;  // part of the error
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadIndex& c, std::ostream* os) { *os << c.name; }

class SpriteSheetRejects : public ::testing::TestWithParam<BadIndex> {};

// The error has to name the sheet as well as the reason, so that a message can be traced to its
// index.
TEST_P(SpriteSheetRejects, MalformedIndexes) {
    std::string error;
    auto sheet = SpriteSheet::Parse(GetParam().json, "thumb_Tops1", &error);
    EXPECT_FALSE(sheet);
    EXPECT_NE(error.find("thumb_Tops1"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// An image path that climbs out of the folder or is absolute is refused like a missing one. A
// wrong width or pixels per unit rejects the whole index, since those apply to the sheet and not
// to one sprite. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSheetRejects,
    ::testing::Values(BadIndex{"NotJson", "{\"image\": \"a.png\", \"sprites\": {", "not valid JSON"},
                      BadIndex{"Empty", "", "not valid JSON"}, BadIndex{"NotAnObject", "[1, 2]", "not a JSON object"},
                      BadIndex{"NoImage", "{\"sprites\": {}}", "\"image\""},
                      BadIndex{"ImageOutsideTheFolder", "{\"image\": \"../../etc/x.png\", \"sprites\": {}}",
                               "\"image\""},
                      BadIndex{"AbsoluteImage", "{\"image\": \"/tmp/x.png\", \"sprites\": {}}", "\"image\""},
                      BadIndex{"NoSprites", "{\"image\": \"a.png\"}", "\"sprites\""},
                      BadIndex{"SpritesNotAnObject", "{\"image\": \"a.png\", \"sprites\": []}", "\"sprites\""},
                      BadIndex{"ZeroWidth", "{\"image\": \"a.png\", \"width\": 0, \"sprites\": {}}", "\"width\""},
                      BadIndex{"TextPixelsPerUnit", "{\"image\": \"a.png\", \"pixelsPerUnit\": \"x\", \"sprites\": {}}",
                               "\"pixelsPerUnit\""}),
    [](const ::testing::TestParamInfo<BadIndex>& info) { return std::string(info.param.name); });

TEST(SpriteSheet, NineSliceBordersAreReadAndBadOnesDropped) {
    // In "too_wide" two opposite borders add up to 60 + 60 = 120, more than the side of 100, and
    // "three" lacks a fourth number. Both sprites stay in the sheet and lose only the border.
    const char* json = R"({"image": "ui.png", "width": 400, "height": 200, "sprites": {
        "btn_blue": {"x": 0, "y": 0, "w": 360, "h": 150, "pivotX": 0.5, "pivotY": 0.5, "border": [64, 60, 62, 58]},
        "too_wide": {"x": 0, "y": 0, "w": 100, "h": 100, "border": [60, 0, 60, 0]},
        "three": {"x": 0, "y": 0, "w": 100, "h": 100, "border": [1, 2, 3]},
        "plain": {"x": 0, "y": 0, "w": 100, "h": 100}
    }})";
    std::vector<std::string> problems;
    auto sheet = SpriteSheet::Parse(json, "ui", nullptr, &problems);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Entries().size(), 4u);
    EXPECT_EQ(sheet->Entries()[0].border, (SpriteBorder{64, 60, 62, 58}));
    EXPECT_TRUE(sheet->Entries()[1].border.IsZero());
    EXPECT_TRUE(sheet->Entries()[2].border.IsZero());
    EXPECT_TRUE(sheet->Entries()[3].border.IsZero());
    // One problem for each bad border; a sprite with no border at all is normal and adds none.
    EXPECT_EQ(problems.size(), 2u);
    auto sprites = sheet->Cut(engine::Texture::Blank(400, 200, Color::White(), "ui"));
    EXPECT_EQ(sprites[0].border, (SpriteBorder{64, 60, 62, 58}));
}

// Of the eight entries two are kept and six reported, so none vanishes silently. "outside" starts
// within the picture but ends at 14 + 4 = 18, past the width of 16. A missing pivot falls back to
// the middle, 0.5 and 0.5, while one of the wrong type drops the sprite.
TEST(SpriteSheet, SkipsBadSpriteEntriesAndKeepsTheRest) {
    const char* json = R"({"image": "a.png", "width": 16, "height": 16, "sprites": {
        "good": {"x": 0, "y": 0, "w": 4, "h": 4, "pivotX": 0.5, "pivotY": 0.5},
        "noW": {"x": 0, "y": 0, "h": 4},
        "textX": {"x": "0", "y": 0, "w": 4, "h": 4},
        "negative": {"x": -1, "y": 0, "w": 4, "h": 4},
        "outside": {"x": 14, "y": 0, "w": 4, "h": 4},
        "notObject": 5,
        "badPivot": {"x": 0, "y": 0, "w": 4, "h": 4, "pivotX": "left"},
        "noPivot": {"x": 4, "y": 4, "w": 4, "h": 4}
    }})";
    std::string error;
    std::vector<std::string> problems;
    auto sheet = SpriteSheet::Parse(json, "a", &error, &problems);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->Entries().size(), 2u);
    EXPECT_EQ(sheet->Entries()[0].name, "good");
    EXPECT_EQ(sheet->Entries()[1].name, "noPivot");
    EXPECT_EQ(sheet->Entries()[1].pivot, (Vector2{0.5f, 0.5f}));
    ASSERT_EQ(problems.size(), 6u);
    // Looks for each name in any of the problems, so the order of the reports does not matter.
    for (const char* name : {"noW", "textX", "negative", "outside", "notObject", "badPivot"}) {
        bool named = false;
        for (const auto& p : problems) named = named || p.find(name) != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
}
}  // namespace
