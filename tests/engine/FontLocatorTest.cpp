#include "engine/render/FontLocator.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using engine::FontLocator;

TEST(FontLocator, FindsAFontWithKanaAndKanji) {
    TestPlatform platform;
    auto fonts = FontLocator::Find();
    ASSERT_FALSE(fonts.regular.empty());
    EXPECT_TRUE(FontLocator::HasJapanese(fonts.regular));
    if (!fonts.bold.empty()) {
        EXPECT_TRUE(FontLocator::HasJapanese(fonts.bold));
    }
}

TEST(FontLocator, ASettingThatCannotDrawJapaneseIsPassedOver) {
    TestPlatform platform;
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

TEST(FontLocator, FcMatchTakesThePatternAsOneArgument) {
    // A pattern with shell syntax is a font name to fc-match, never a command.
    TempDir dir;
    std::string marker = dir.File("marker");
    FontLocator::FcMatch("x; touch " + marker);
    FontLocator::FcMatch("$(touch " + marker + ")");
    EXPECT_FALSE(std::filesystem::exists(marker));
}
}  // namespace
