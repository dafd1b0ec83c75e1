// The launch's backup text and the update check's version rule.
#include "core/CostumeParts.h"
#include "services/PlayerDataBackup.h"
#include "services/VersionCheckCore.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// Other fields keep their defaults; the two set here are what the expected texts show.
CostumeParts Part(const std::string& uuid, int count) {
    CostumeParts p;
    p.UUID = uuid;
    p.Count = count;
    return p;
}

// A row is skipped only when its UUID equals that of the row just before it: u1, u1, u2 gives
// "u1^2,u2^1,", while u1, u2, u1 lists u1 twice. Each entry ends with its own comma, the last one
// too.
TEST(CloudBackupTest, OwnedItemsAreListedOncePerUuidInListOrder) {
    struct Case {
        std::vector<CostumeParts> parts;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{Part("u1", 2), Part("u2", 1)}, "u1^2,u2^1,"},
        {{Part("u1", 2), Part("u1", 2), Part("u2", 1)}, "u1^2,u2^1,"},       // rows of one item
        {{Part("u1", 1), Part("u2", 3), Part("u1", 1)}, "u1^1,u2^3,u1^1,"},  // only the one just before
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerDataBackup::GetHaveItemAndCount(c.parts), c.text);
}

// Parts compare as numbers, not as text, so 1.10 beats 1.9, and a part left out counts as zero, so
// 1.2.0 equals 1.2. Text that does not parse, such as "1..3", "1.3 " or four parts, gives no
// offer.
TEST(CloudBackupTest, AnUpdateIsOfferedOnlyForANewerVersion) {
    TestPlatform tp;
    struct Case {
        const char* offered;
        const char* app;
        bool newer;
    } cases[] = {
        {"1.3", "1.2", true},      {"1.2", "1.2", false}, {"1.2.0", "1.2", false},  {"1.1", "1.2", false},
        {"1.10", "1.9", true},     {"2", "1.9.9", true},  {"1.2.1", "1.2.0", true}, {"abc", "1.0", false},
        {"", "1.0", false},        {"1.3", "", false},    {"1..3", "1.0", false},   {"1.3 ", "1.0", false},
        {"1.2.3.4", "1.0", false}, {"-1", "1.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionCheckCore::IsNewer(c.offered, c.app), c.newer) << c.offered << " vs " << c.app;
}

}  // namespace
