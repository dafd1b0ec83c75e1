/*
 * Checks line breaking in two ways: with a fake measure, so that expected lines can be counted by
 * hand, and with a real font, where the tests assert properties of the result instead of exact
 * lines. Table cases run through Lines, which decodes the UTF-8 text, breaks it and encodes each
 * range again for comparison. Line ranges index the decoded UTF-32 text, not its bytes. The font
 * tests go through TextRenderer::Arrange, whose result carries both the lines and the text they
 * index.
 */
#include "engine/render/TextLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {
using engine::TextLayout;
using engine::Utf8;

// Every character is one unit wide, so widths count characters.
float Count(std::u32string_view s) { return static_cast<float>(s.size()); }

// Breaking works on code points, so one kana counts as one unit here although it takes three bytes
// in UTF-8. The ranges are half-open, and the spaces dropped at a break lie between one range's
// end and the next one's begin.
std::vector<std::string> Lines(const std::string& text, float width) {
    std::u32string t = Utf8::Decode(text);
    std::vector<std::string> out;
    for (const auto& l : TextLayout::BreakLines(t, width, Count))
        out.push_back(Utf8::Encode(std::u32string_view(t).substr(l.begin, l.end - l.begin)));
    return out;
}

struct BreakCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BreakCase. Failures then show the case name instead of raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakLines : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLines, BreaksWhereTheRulesAllow) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
}

// Case names become test names, so they must be unique and hold only letters, digits or
// underscores. Width 0 turns wrapping off, yet newlines still break. Worked example: "あい「うえ」" at
// width 3 can't end a line with the opening bracket, so it moves down; "「うえ" would then leave the
// closing bracket to start a line, so え moves down too, giving "あい", "「う", "え」".
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLines,
    ::testing::Values(BreakCase{"EnglishAtSpaces", "hello world foo", 11, {"hello world", "foo"}},
                      BreakCase{"EnglishOneWordPerLine", "hello world", 5, {"hello", "world"}},
                      BreakCase{"TrailingSpacesDropped", "ab   cd", 3, {"ab", "cd"}},
                      BreakCase{"LongWordIsCut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                      BreakCase{"PunctuationStaysWithItsWord", "Hi, there!", 6, {"Hi,", "there!"}},
                      BreakCase{"HyphenatedWord", "dress-up time", 7, {"dress-", "up time"}},
                      BreakCase{"NoWidthNoWrap", "a b c d e f", 0, {"a b c d e f"}},
                      BreakCase{"NewlinesAlwaysBreak", "ab\n\ncd\n", 0, {"ab", "", "cd", ""}},
                      BreakCase{"NewlineAndWrap", "abc def\nghi", 4, {"abc", "def", "ghi"}},
                      BreakCase{"EmptyText", "", 10, {""}},
                      // こんにちは、タブロ！ : the comma and the exclamation mark never start a line; the
                      // character before them moves down with them.
                      BreakCase{
                          "JapaneseClosingPunctuation", "こんにちは、タブロ！", 5, {"こんにち", "は、タブ", "ロ！"}},
                      BreakCase{"JapaneseFitsExactly", "こんにちは、タブロ！", 10, {"こんにちは、タブロ！"}},
                      BreakCase{"JapaneseAnyCharacter", "あいうえおかき", 3, {"あいう", "えおか", "き"}},
                      BreakCase{"SmallKanaNeverStartsALine", "あいうっお", 3, {"あい", "うっお"}},
                      BreakCase{"LongVowelMarkNeverStartsALine", "ケーキケーキ", 4, {"ケーキ", "ケーキ"}},
                      BreakCase{"ClosingBracket", "あい「うえ」", 3, {"あい", "「う", "え」"}},
                      BreakCase{"OpeningBracketNeverEndsALine", "あいう「えお」", 4, {"あいう", "「えお」"}},
                      BreakCase{"FullStopAfterKanji", "今日は晴れ。", 5, {"今日は晴", "れ。"}},
                      BreakCase{"LatinWordInsideJapanese", "あいOKです", 3, {"あい", "OKで", "す"}},
                      BreakCase{"NumberStaysWhole", "布1,000枚", 5, {"布", "1,000", "枚"}},
                      BreakCase{"NumberLongerThanTheLineIsCut", "布1,000枚", 4, {"布", "1,00", "0枚"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

// "ab cd " with its space would measure 6, over the limit of 5, but the space at the break counts
// neither for fitting nor for the reported width.
TEST(TextLayout, ReportsTheWidthOfEachLineWithoutTrailingSpaces) {
    std::u32string t = U"ab cd ef";
    auto lines = TextLayout::BreakLines(t, 5, Count);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 5);  // "ab cd"
    EXPECT_FLOAT_EQ(lines[1].width, 2);  // "ef"
}

TEST(TextLayout, CharacterClasses) {
    for (char32_t c : std::u32string(U"、。」』）！？ーっゃャァ…"))
        EXPECT_TRUE(TextLayout::IsNoBreakBefore(c)) << Utf8::Encode(std::u32string(1, c));
    // Full-size kana, kanji, Latin letters and digits may all start a line, unlike the small kana
    // above.
    for (char32_t c : std::u32string(U"あア漢タa1"))
        EXPECT_FALSE(TextLayout::IsNoBreakBefore(c)) << Utf8::Encode(std::u32string(1, c));
    for (char32_t c : std::u32string(U"「『（"))
        EXPECT_TRUE(TextLayout::IsNoBreakAfter(c)) << Utf8::Encode(std::u32string(1, c));
}

// With the real font: lines stay within the width (unless one character alone
// is wider) and none begins with closing punctuation.
TEST(TextLayout, RealFontKeepsTheRules) {
    engine::TextRenderer text(nullptr, engine::FontLocator::Find());
    ASSERT_TRUE(text.HasFont());
    const std::string sample =
        "ようこそ、タブロへ！わたしといっしょに、おしゃれを楽しもうね。動画を見ると、布が2倍になるよ！見てみる？"
        "Welcome to Tavlo! Let's have fun dressing up together.";
    TextStyle style;
    style.fontSize = 40;
    // Each width must be narrow enough to give at least two lines, or the checks on breaks would
    // have nothing to look at.
    for (float width : {200.0f, 333.0f, 500.0f, 801.0f}) {
        auto a = text.Arrange(sample, {width, 0}, style);
        ASSERT_GT(a.lines.size(), 1u);
        for (const auto& l : a.lines) {
            EXPECT_LE(l.width, width) << "width " << width;
            // Fatal on purpose: the next check reads the character at l.begin, which means nothing
            // for an empty line.
            ASSERT_LT(l.begin, l.end);
            EXPECT_FALSE(TextLayout::IsNoBreakBefore(a.rich.text[l.begin]))
                << "line starts with " << Utf8::Encode(a.rich.text.substr(l.begin, 1)) << " at width " << width;
        }
        // Nothing lost: between two lines only the spaces of the break are left out.
        EXPECT_EQ(a.lines.front().begin, 0u);
        EXPECT_EQ(a.lines.back().end, a.rich.text.size());
        // Together with the first begin at 0 and the last end at the text size, this accounts for
        // every index: it lies in a line or is a skipped space.
        for (size_t i = 1; i < a.lines.size(); ++i)
            for (size_t k = a.lines[i - 1].end; k < a.lines[i].begin; ++k) EXPECT_EQ(a.rich.text[k], U' ');
    }
}

TEST(TextLayout, BestFitShrinksUntilTheTextFits) {
    engine::TextRenderer text(nullptr, engine::FontLocator::Find());
    ASSERT_TRUE(text.HasFont());
    TextStyle style;
    style.fontSize = 80;
    style.bestFit = true;
    style.minFontSize = 10;
    // The style's 80 is the upper bound for best fit and 10 the lower one.
    auto a = text.Arrange("作物はゲームをとじている間も育つよ。", {400, 120}, style);
    EXPECT_LT(a.pixelSize, 80);
    EXPECT_GE(a.pixelSize, 10);
    // The half pixel leaves room for rounding in the measured size.
    EXPECT_LE(a.size.x, 400.5f);
    EXPECT_LE(a.size.y, 120.5f);
    // One pixel larger would not fit.
    TextStyle bigger = style;
    bigger.bestFit = false;
    // Best fit is off here, so the size is taken as given. If the fit had settled on 40, the text
    // at 41 must overflow in height or width, which shows that the search did not stop too early.
    bigger.fontSize = static_cast<float>(a.pixelSize + 1);
    auto b = text.Arrange("作物はゲームをとじている間も育つよ。", {400, 120}, bigger);
    EXPECT_TRUE(b.size.y > 120.5f || b.size.x > 400.5f);
}
}  // namespace
