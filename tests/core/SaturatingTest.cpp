// The one addition every payout uses (harvest, donation box, sale, shop,
// reveals, rewards): it stops at the int limit instead of wrapping.
#include "core/Saturating.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SaturatingTest, PayoutsNearTheIntLimitStopAtIt) {
    struct Case {
        const char* path;
        int balance;
        int64_t payout;
        int after;
    };
    const Case cases[] = {
        {"harvest cloth", INT_MAX - 100, 500, INT_MAX},
        {"harvest experience", INT_MAX - 1, 2, INT_MAX},
        {"donation box, doubled by the video", INT_MAX - 10, int64_t{INT_MAX} * 2, INT_MAX},
        {"sale of many copies", 5, int64_t{INT_MAX} * 3, INT_MAX},
        {"cloth shop pack", INT_MAX - 31499, 31500, INT_MAX},
        {"tutorial diamonds", INT_MAX, 50, INT_MAX},
        {"exactly at the limit", INT_MAX - 50, 50, INT_MAX},
        {"below the limit", 100, 50, 150},
        {"a spend", 100, -30, 70},
        {"far below", INT_MIN + 5, -10, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(AddSaturated(c.balance, c.payout), c.after) << c.path;
}

}  // namespace
