/*
 * Checks the choice of font files for Japanese text against the fonts really installed on the
 * machine. Paths come from FontLocator::Find or from its fontconfig queries, and most go on to
 * HasJapanese, so a result counts only if that check accepts the file. The tests need a Japanese
 * font present, and the fontconfig ones expect M PLUS 2 in Bold and Medium.
 */
#include "engine/render/FontLocator.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {
using engine::FontLocator;

TEST(FontLocator, FindsAFontWithKanaAndKanji) {
    TestPlatform platform;
    auto fonts = FontLocator::Find();
    ASSERT_FALSE(fonts.regular.empty());
    EXPECT_TRUE(FontLocator::HasJapanese(fonts.regular));
    // A bold file is optional: an empty path passes, but one that is given must meet the same
    // demand as the regular one.
    if (!fonts.bold.empty()) {
        EXPECT_TRUE(FontLocator::HasJapanese(fonts.bold));
    }
}

TEST(FontLocator, ASettingThatCannotDrawJapaneseIsPassedOver) {
    TestPlatform platform;
    // Two ways to fail: a path with no file behind it, and a system file that is not a font.
    for (const std::string bad : {"/nonexistent/font.otf", "/etc/hostname"}) {
        auto fonts = FontLocator::Find(bad);
        EXPECT_NE(fonts.regular, bad);
        EXPECT_TRUE(FontLocator::HasJapanese(fonts.regular));
        EXPECT_TRUE(platform.log.Contains(bad));
    }
}

TEST(FontLocator, AWorkingSettingIsUsed) {
    TestPlatform platform;
    auto found = FontLocator::Find();
    ASSERT_FALSE(found.regular.empty());
    auto fonts = FontLocator::Find(found.regular, found.regular);
    EXPECT_EQ(fonts.regular, found.regular);
    EXPECT_EQ(fonts.bold, found.regular);
}

TEST(FontLocator, FcMatchAsksFontconfigForAFile) {
    // The family Debian's fonts-mplus installs; a nonsense name still gets
    // fontconfig's best fallback, which is a real file, and nothing runs.
    const std::string mplus = FontLocator::FcMatch("M PLUS 2:style=Bold");
    EXPECT_TRUE(FontLocator::HasJapanese(mplus)) << mplus;
    EXPECT_NE(mplus.find("Mplus2-Bold"), std::string::npos) << mplus;
    TempDir dir;
    const std::string marker = dir.File("marker");
    // Were the pattern handed to a shell, $(...) would run touch and leave the marker file behind.
    const std::string other = FontLocator::FcMatch("$(touch " + marker + ")");
    EXPECT_TRUE(other.empty() || std::filesystem::is_regular_file(other)) << other;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(FontLocator, FontconfigListsTheJapaneseFontsAndNoLatinOnlyOne) {
    const auto files = FontLocator::FcJapaneseFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) {
        return f.find("Mplus2-Medium") != std::string::npos && FontLocator::HasJapanese(f);
    }));
    EXPECT_TRUE(std::none_of(files.begin(), files.end(),
                             [](const std::string& f) { return f.find("DejaVuSans.ttf") != std::string::npos; }));
    const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(latin)) {
        EXPECT_FALSE(FontLocator::HasJapanese(latin));
    }
}
}  // namespace
