// The money trial under each fault (tests/services/trial/PurchaseTrial.h);
// tavlo_purchase_trial prints the same figures outside the suite.
#include "tests/services/trial/PurchaseTrial.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace trial;

TEST(PurchaseTrialTest, AThousandPurchasesUnderEachFaultLoseNothingAndGiveNothingAway) {
    for (const ModeCase& c : PurchaseTrialModes()) {
        SCOPED_TRACE(c.name);
        PurchaseTrial trial(c.mode);
        const Figures f = trial.Run(1000);
        std::printf("%s\n", FormatFigures(c.name, f).c_str());
        EXPECT_EQ(f.lost, 0);
        EXPECT_EQ(f.doubled, 0);
        EXPECT_EQ(f.freeGoods, 0);
        EXPECT_FALSE(trial.PendingLeft());
        EXPECT_TRUE(trial.SumMatches());
        EXPECT_GT(f.accepted, 100);  // the trial bought things, not only met faults
    }
}

}  // namespace
