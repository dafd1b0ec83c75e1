/*
 * Checks how a tagged text is split into coloured runs, how colour names are looked up, and how
 * UTF-8 is decoded. The table-driven test parses each input once, checks that its runs join up
 * without gaps, and turns each run back into a short string, so one comparison of vectors covers
 * text, order and colour. The tests after it call the colour lookup, the parser with tags off and
 * the UTF-8 functions directly, and share no state.
 */
#include "core/RichTextColor.h"
#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

namespace {
using engine::RichText;
using engine::Utf8;

// A run as text: "piece" or "piece@rrggbb" / "piece@rrggbbaa" when coloured.
std::string Describe(const RichText& r, const RichText::Run& run) {
    // Run bounds count code points, since they index the UTF-32 text; the piece is encoded to
    // UTF-8 only after it is cut out.
    std::string s = Utf8::Encode(std::u32string_view(r.text).substr(run.begin, run.end - run.begin));
    if (run.color) {
        char buf[16];
        // Adding 0.5 before the truncating cast rounds to the nearest byte, so a channel of
        // 128/255 prints as 80 even if the product lands just under 128.
        auto b = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        if (run.color->a < 1)
            std::snprintf(buf, sizeof buf, "@%02x%02x%02x%02x", b(run.color->r), b(run.color->g), b(run.color->b),
                          b(run.color->a));
        else
            std::snprintf(buf, sizeof buf, "@%02x%02x%02x", b(run.color->r), b(run.color->g), b(run.color->b));
        s += buf;
    }
    return s;
}

struct TagCase {
    const char* name;
    const char* input;
    std::vector<std::string> runs;
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class ColorTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ColorTags, SplitIntoColouredRuns) {
    const TagCase& c = GetParam();
    RichText r = RichText::Parse(c.input);
    std::vector<std::string> got;
    // Each run must begin where the one before ended, and the last must end at the text's size, so
    // a gap, an overlap or a lost tail fails. An input whose only coloured run is empty still has
    // to give one joined run, "ab".
    size_t expectBegin = 0;
    for (const auto& run : r.runs) {
        EXPECT_EQ(run.begin, expectBegin) << "runs must cover the text in order";
        EXPECT_LT(run.begin, run.end) << "no empty run";
        expectBegin = run.end;
        got.push_back(Describe(r, run));
    }
    EXPECT_EQ(expectBegin, r.text.size());
    EXPECT_EQ(got, c.runs);
}

// Rejected tags stay in the text, and so does their closing tag. In TagInsideValue the first
// "<color=" has no valid value and stays as text, while the inner tag opens red for the rest,
// ">x".
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTags,
    ::testing::Values(
        TagCase{"Plain", "こんにちは", {"こんにちは"}},
        TagCase{"Named", "<color=red>赤</color>です", {"赤@ff0000", "です"}},
        TagCase{"Hex", "a<color=#00FF80>b</color>c", {"a", "b@00ff80", "c"}},
        TagCase{"HexWithAlpha", "<color=#ff000080>x</color>", {"x@ff000080"}},
        TagCase{"Quoted", "<color=\"blue\">x</color>", {"x@0000ff"}},
        TagCase{"Nested", "<color=blue>a<color=#00ff00>b</color>c</color>d", {"a@0000ff", "b@00ff00", "c@0000ff", "d"}},
        TagCase{"NestedSameEnd", "<color=red><color=yellow>ok</color></color>", {"ok@ffff00"}},
        TagCase{"Unterminated", "<color=red>abc", {"abc@ff0000"}},
        TagCase{"UnfinishedTag", "<color=red abc", {"<color=red abc"}}, TagCase{"UnknownTag", "<b>x</b>", {"<b>x</b>"}},
        TagCase{"UnknownColour", "<color=pink>x</color>", {"<color=pink>x</color>"}},
        TagCase{"UpperCaseNameIsUnknown", "<color=RED>x</color>", {"<color=RED>x</color>"}},
        TagCase{"BadHex", "<color=#12345>x</color>", {"<color=#12345>x</color>"}},
        TagCase{"StrayClosingTag", "a</color>b", {"a</color>b"}},
        TagCase{"ExtraClosingTag", "<color=red>a</color></color>", {"a@ff0000", "</color>"}},
        TagCase{"LessThanSign", "1 < 2 <color=green>ok</color>", {"1 < 2 ", "ok@008000"}},
        TagCase{"TagInsideValue", "<color=<color=red>>x", {"<color=", ">x@ff0000"}},
        TagCase{"EmptyColouredRun", "a<color=red></color>b", {"ab"}}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(ColorTags, EveryColourNameOfTheGameIsKnown) {
    for (int i = 0; i < 20; ++i) {
        std::string_view name = RichTextColorTagName(static_cast<RichTextColor>(i));
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(RichText::ParseColor(name).has_value()) << name;
    }
    EXPECT_EQ(RichText::ParseColor("teal"), RichText::ParseColor("tea"));
    EXPECT_EQ(RichText::ParseColor("darkblue"), Color::Hex(0x0000a0));
}

TEST(ColorTags, TagsOffKeepsTheTextAsItIs) {
    RichText r = RichText::Parse("<color=red>x</color>", false);
    EXPECT_EQ(Utf8::Encode(r.text), "<color=red>x</color>");
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_FALSE(r.runs[0].color);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xffb" would
    // be read as one escape.
    EXPECT_EQ(Utf8::Decode("a\xff"
                           "b"),
              U"a\uFFFDb");
    // Each byte of a broken sequence gives its own replacement character, so two bytes give two.
    EXPECT_EQ(Utf8::Decode("\xe3\x81"), U"\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(Utf8::Decode("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("タブロ🎀")), "タブロ🎀");
}
}  // namespace
