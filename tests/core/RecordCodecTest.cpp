/*
 * Pins how numbers and comma-separated records are turned into text and back: tables of cases fix
 * which texts parse, what a failed parse returns and how each value is written. Split and Join are
 * checked as inverses of each other. The last two tests run the same ExpectDotNumbers checks under
 * a C locale and under a C++ global locale that write a comma as the decimal point. Both settings
 * belong to the whole process, so LocaleGuard saves them first and puts them back when the test
 * ends.
 */
#include "core/RecordCodec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct IntCase {
    const char* piece;
    int expected;
};

TEST(RecordCodecTest, IntRule) {
    // Blanks around the number and one sign are accepted, but what is left must be digits to the
    // end: "12abc" gives 0, not 12. A value outside the int range fails too, so 2147483648 gives 0
    // instead of wrapping or stopping at the limit.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"  12 ", 12},
        {"\t7\r\n", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", 0},   // past 32 bits
        {"-2147483649", 0},  // past 32 bits
        {"99999999999", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"+", 0},
        {"+-3", 0},
        {"--3", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"1.5", 0},
        {"0x10", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCodec::ParseInt(c.piece), c.expected) << "piece '" << c.piece << "'";
    }
    int v = 99;
    EXPECT_FALSE(RecordCodec::TryParseInt("x", v));
    EXPECT_EQ(v, 99) << "a failed read leaves the target alone";
    EXPECT_EQ(RecordCodec::ParseInt("bad", 5), 5);
}

struct FloatCase {
    const char* piece;
    // The rows with broken text use 1 here, because with 0 a failed read could not be told from a
    // text that was read as zero. The empty piece appears with both 0 and 1 to show that the
    // caller's value comes back.
    float fallback;
    float expected;
};

TEST(RecordCodecTest, FloatRule) {
    const FloatCase cases[] = {
        {"1", 0, 1.0f},       {"0.5", 0, 0.5f},     {"0.3", 0, 0.3f},   {"10", 0, 10.0f},
        {"-2.25", 0, -2.25f}, {"+2.5", 0, 2.5f},    {" 2.5 ", 0, 2.5f}, {".5", 0, 0.5f},
        {"1e-07", 0, 1e-07f}, {"1E+07", 0, 1e+07f}, {"", 0, 0.0f},      {"", 1, 1.0f},
        {"abc", 1, 1.0f},     {"0,5", 1, 1.0f},  // never a comma decimal point
        {"1.5x", 1, 1.0f},    {"nan", 1, 1.0f},     {"inf", 1, 1.0f},   {"-infinity", 1, 1.0f},
        {"1e999", 1, 1.0f},  // out of range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCodec::ParseFloat(c.piece, c.fallback), c.expected) << "piece '" << c.piece << "'";
    }
}

TEST(RecordCodecTest, FloatAndDoubleTexts) {
    struct F {
        float value;
        const char* text;
    };
    // The shortest text that still identifies the value is expected: 0.3f gives "0.3" and not its
    // longer exact expansion, and 1e+07 takes five characters where 10000000 takes eight.
    const F floats[] = {
        {1.0f, "1"},     {0.5f, "0.5"},       {10.0f, "10"},     {0.3f, "0.3"},     {0.0f, "0"},
        {-1.5f, "-1.5"}, {123.25f, "123.25"}, {1e-07f, "1e-07"}, {1e+07f, "1e+07"}, {1234567.0f, "1234567"},
    };
    for (const auto& f : floats) EXPECT_EQ(RecordCodec::FormatFloat(f.value), f.text);

    struct D {
        double value;
        const char* text;
    };
    const D doubles[] = {
        {0.0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {1775044800.25, "1775044800.25"},
        {1e-20, "1e-20"},
        {1e+15, "1e+15"},
        {123456789012345.0, "123456789012345"},
    };
    for (const auto& d : doubles) EXPECT_EQ(RecordCodec::FormatDouble(d.value), d.text);
}

TEST(RecordCodecTest, EveryWrittenNumberReadsBackUnchanged) {
    // These values need many digits or sit at the edges of the type: 16777217 is 2^24 + 1, which a
    // float already rounds to 16777216, and 1.1754944e-38 is the smallest normal float. -0.0f
    // compares equal to 0, so its sign is not checked here.
    const float floats[] = {0.1f + 0.2f, 0.7345679f, 1.0f / 3.0f, 16777217.0f, 3.4e38f, 1.1754944e-38f, -0.0f};
    for (float f : floats) {
        const std::string text = RecordCodec::FormatFloat(f);
        // No value in the table is -99, so a text that fails to parse cannot pass by accident.
        EXPECT_EQ(RecordCodec::ParseFloat(text, -99), f) << text;
        // A comma inside a number would split it into two pieces of a saved line.
        EXPECT_EQ(text.find(','), std::string::npos);
    }
    const double doubles[] = {0.1 + 0.2,          1775044800.123456, 1.0 / 3.0,
                              9007199254740993.0, -4.9e-324,         2.2250738585072014e-308};
    for (double d : doubles) {
        const std::string text = RecordCodec::FormatDouble(d);
        EXPECT_EQ(RecordCodec::ParseDouble(text, -99), d) << text;
    }
}

TEST(RecordCodecTest, SplitKeepsEveryPiece) {
    struct S {
        const char* line;
        std::vector<std::string> pieces;
    };
    // A line with n commas has n + 1 pieces: the empty line gives one empty piece rather than
    // none, and "a,,b," gives four with the last one empty. Dropping empty pieces would shift the
    // fields behind them.
    const S cases[] = {
        {"", {""}},
        {",", {"", ""}},
        {"a,,b,", {"a", "", "b", ""}},
        {"0,10,0", {"0", "10", "0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordCodec::Split(c.line), c.pieces) << c.line;
        EXPECT_EQ(RecordCodec::Join(c.pieces), c.line);
    }
    EXPECT_EQ(RecordCodec::Split("Home/Gacha", '/'), (std::vector<std::string>{"Home", "Gacha"}));
}

// A process whose C locale writes "," as the decimal point must still save ".".
class LocaleGuard {
public:
    // With a null name setlocale only reports the current locale. The text is copied into a string
    // because later setlocale calls may overwrite the buffer it points to.
    LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale()) {}
    // Doing this in the destructor also covers GTEST_SKIP and the ASSERT macros, which return
    // early from the test body.
    ~LocaleGuard() {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(savedCpp_);
    }

private:
    std::string saved_;
    std::locale savedCpp_;
};

void ExpectDotNumbers() {
    EXPECT_EQ(RecordCodec::FormatFloat(0.5f), "0.5");
    EXPECT_EQ(RecordCodec::FormatFloat(2.25f), "2.25");
    EXPECT_EQ(RecordCodec::FormatDouble(1775044800.5), "1775044800.5");
    // A grouping locale would write this as "1.234.567", so integers need the check as well.
    EXPECT_EQ(RecordCodec::FormatInt(1234567), "1234567");
    EXPECT_EQ(RecordCodec::ParseFloat("0.3"), 0.3f);
    EXPECT_EQ(RecordCodec::ParseDouble("2.5"), 2.5);
    // A reader that followed the locale would accept "0,3" here; the fallback of 1 shows that it
    // is refused.
    EXPECT_EQ(RecordCodec::ParseFloat("0,3", 1), 1.0f);
}

TEST(RecordCodecTest, CommaDecimalCLocaleStillUsesDot) {
    LocaleGuard guard;
    // Locale names differ between systems. setlocale returns null and changes nothing for a name
    // that is not installed, so the first one that works is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* n : names) {
        if (std::setlocale(LC_ALL, n)) {
            chosen = n;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no locale with a comma decimal point is installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // Without this check the test could pass under a locale that writes a dot anyway and would
    // prove nothing.
    ASSERT_STREQ(probe, "0,5") << "the locale " << chosen << " should write a comma";
    ExpectDotNumbers();
}

struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, which is why the probe below
    // expects 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

TEST(RecordCodecTest, CommaDecimalGlobalStreamLocaleStillUsesDot) {
    LocaleGuard guard;
    // The new locale owns the facet and deletes it with its last copy. The probe stream has to be
    // created after this line, since a stream takes the global locale at construction.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5");
    ExpectDotNumbers();
}

}  // namespace
