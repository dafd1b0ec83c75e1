/*
 * Checks the weighted prize draw and the cost rules of the gacha service, first on small
 * hand-built tables and last on the shipped master data. The fixture installs its own table object
 * in the shared master data service before each test, and the tests then push rows into that same
 * object for the service to read. Tests that need exact picks point the platform's random source
 * at a scripted or seeded generator before they draw; the others rely on large samples. The cost
 * tests leave the tables alone and write balances straight into the player's live data.
 */
#include "gacha/GachaService.h"

#include "core/GameManager.h"
#include "core/MasterDataLoader.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "engine/SeededRandom.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds a table row, where Id holds the gacha the row belongs to and ItemId the prize. SellPrice
// follows from the item, so item 3 sells for 30, and the "unused" texts are there to show whether
// a drawn copy drops them.
GachaDetailEntity Prize(int gachaId, const std::string& uuid, int lot, int itemId = 0) {
    GachaDetailEntity d;
    d.Id = gachaId;
    d.Type = "Tops1";
    d.Name = uuid;
    d.Lot = lot;
    d.ItemId = itemId;
    d.SellPrice = 10 * itemId;
    d.ImageName = "unused";
    d.Description = "unused";
    d.Program = "unused";
    return d;
}

// Answers Below() with scripted values and records the bounds it was asked for.
class ScriptedRandom final : public IRandom {
public:
    std::deque<uint64_t> values;
    // One entry per call to Below(), so its length also tells how many draws were made.
    std::vector<uint64_t> bounds;
    // The other members give fixed answers and record nothing, so a draw routed through them would
    // leave bounds short.
    int Range(int minInclusive, int) override { return minInclusive; }
    uint64_t Below(uint64_t bound) override {
        bounds.push_back(bound);
        // Once the script has run out the answer is 0, which is in range for every positive bound.
        const uint64_t v = values.empty() ? 0 : values.front();
        if (!values.empty()) values.pop_front();
        return v;
    }
    float RangeF(float a, float) override { return a; }
    double Value01() override { return 0; }
};

class GachaServiceTest : public ::testing::Test {
protected:
    // The service gets the same object the fixture holds, so rows pushed later in a test need no
    // second install.
    void SetUp() override { SVC::MasterData().MasterData = master; }

    // Rows of one gacha with the given weights, named "P0", "P1", ...
    void Weights(const std::vector<int>& lots, int gachaId = 1) {
        // Appends without clearing, so a loop over several weight sets must empty the list itself.
        // Item ids start at 1: "P0" is item 1, "P1" item 2.
        for (size_t i = 0; i < lots.size(); ++i)
            master->GachaDetailList.push_back(
                Prize(gachaId, "P" + std::to_string(i), lots[i], static_cast<int>(i) + 1));
    }

    // Declared first, so it is built before SVC::Gacha() is called below and is torn down last.
    TestPlatform platform{20260401};
    std::shared_ptr<GameMaster> master = std::make_shared<GameMaster>();
    GachaService& gacha = SVC::Gacha();
};

}  // namespace

TEST_F(GachaServiceTest, StartsOnGachaOne) { EXPECT_EQ(gacha.CurrentGachaId, 1); }

// Each row wins with probability Lot / total of positive Lots. 100k draws put a
// share within about 0.3 percentage points (three standard deviations); the
// tolerance of one point is far below what an off-by-one weighting shifts.
TEST_F(GachaServiceTest, DrawsWithTheRowWeights) {
    struct Case {
        std::vector<int> lots;
        // Matches lots index by index; the shares of one case add up to 1.
        std::vector<double> shares;
    };
    const std::vector<Case> cases = {
        {{1, 2, 7}, {0.1, 0.2, 0.7}},
        {{1, 3}, {0.25, 0.75}},
        {{1, 1, 1}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},  // boundary rows: a first-at-or-above search skews this
        {{3, 0, -5, 1}, {0.75, 0.0, 0.0, 0.25}},   // rows without a positive Lot never win
        {{1, 1000}, {1.0 / 1001, 1000.0 / 1001}},  // weight 1 next to 1000: Lot+1 would double it
    };
    constexpr int kDraws = 100000;
    for (const Case& c : cases) {
        master->GachaDetailList.clear();
        Weights(c.lots);
        std::map<std::string, int> wins;
        for (const GachaDetailEntity& d : gacha.GetGachaResults(1, kDraws)) ++wins[d.Name];
        for (size_t i = 0; i < c.lots.size(); ++i) {
            // Looking up a row that never won inserts a count of 0, so rows without wins are
            // compared too.
            const double share = static_cast<double>(wins["P" + std::to_string(i)]) / kDraws;
            // Shares below one percent get a tighter bound. For the expected 1/1001, about 0.001,
            // a tolerance of 0.01 would accept anything up to 0.011, eleven times the right share.
            EXPECT_NEAR(share, c.shares[i], c.shares[i] < 0.01 ? 0.001 : 0.01)
                << "row " << i << " of weights " << ::testing::PrintToString(c.lots);
        }
    }
}

TEST_F(GachaServiceTest, EachUniformValueMapsToItsRow) {
    // Weights 2, 3, 5 lay out rows 0 0 1 1 1 2 2 2 2 2 over the values 0..9.
    Weights({2, 3, 5});
    ScriptedRandom scripted;
    // The first and last value of each row. The running totals are 2, 5 and 10, and a value
    // belongs to the first total strictly above it: 2 goes to P1, while a search for a total at or
    // above it would stop at P0.
    scripted.values = {0, 1, 2, 4, 5, 9};
    // The platform only keeps a pointer, so the generator has to live until the last draw.
    Platform::Services().random = &scripted;
    const auto results = gacha.GetGachaResults(1, 6);
    std::vector<std::string> names;
    for (const auto& d : results) names.push_back(d.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"P0", "P0", "P1", "P1", "P2", "P2"}));
    EXPECT_EQ(scripted.bounds, std::vector<uint64_t>(6, 10));  // one uniform draw over the total per pick
}

TEST_F(GachaServiceTest, TotalsBeyondThirtyTwoBitsStayExact) {
    // The weights add up to 4294967294, more than a signed 32-bit integer can hold.
    Weights({2147483647, 2147483647});
    ScriptedRandom scripted;
    // The last value of P0, the first of P1 and the last of P1, so an error of one in the running
    // totals would move a pick.
    scripted.values = {2147483646, 2147483647, 4294967293};
    Platform::Services().random = &scripted;
    const auto results = gacha.GetGachaResults(1, 3);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Name, "P0");
    EXPECT_EQ(results[1].Name, "P1");
    EXPECT_EQ(results[2].Name, "P1");
    EXPECT_EQ(scripted.bounds[0], 4294967294u);
}

TEST_F(GachaServiceTest, SameDrawsAsTheBagOfLotCopies) {
    // Laying out Lot copies of each row and picking uniform indices gives the
    // very same prizes, pick for pick, from the same random sequence.
    Weights({4, 1, 0, 7, 2, 9});
    // Belongs to another gacha; neither the draw nor the bag may count its weight of 50.
    master->GachaDetailList.push_back(Prize(2, "Other", 50, 99));
    // Equal seeds give equal sequences, and they stay in step only if both ways of drawing use up
    // the same random values per pick.
    engine::SeededRandom a(7), b(7);

    Platform::Services().random = &a;
    const auto drawn = gacha.GetGachaResults(1, 2000);

    // The bag holds 4 P0, 1 P1, no P2, 7 P3, 2 P4 and 9 P5, 23 entries in table order. Index 4 is
    // thus P1 and index 5 the first P3, just as in the running totals.
    std::vector<GachaDetailEntity> bag;
    for (const auto& row : master->GachaDetailList)
        if (row.Id == 1)
            for (int k = 0; k < row.Lot; ++k) bag.push_back(GachaDetailEntity::DrawnFrom(row));
    // All of the service's draws are done by now, so the bag picks start again at the beginning of
    // the sequence.
    Platform::Services().random = &b;
    ASSERT_EQ(drawn.size(), 2000u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const GachaDetailEntity* pick = TavloExtensions::GetRandom(bag);
        ASSERT_NE(pick, nullptr);
        ASSERT_EQ(drawn[i].Name, pick->Name) << "pick " << i;
    }
}

TEST_F(GachaServiceTest, ReturnsTheAskedNumberOfDrawnCopies) {
    // Ten times as heavy as the row of gacha 1, so a draw that ignored the gacha id would show up
    // within a few picks.
    master->GachaDetailList.push_back(Prize(2, "Other", 50, 99));
    master->GachaDetailList.push_back(Prize(1, "T1_00003", 5, 3));
    EXPECT_EQ(gacha.GetGachaResults(1, 11).size(), 11u);
    EXPECT_TRUE(gacha.GetGachaResults(1, 0).empty());
    EXPECT_TRUE(gacha.GetGachaResults(1, -3).empty());
    for (const GachaDetailEntity& d : gacha.GetGachaResults(1, 20)) {
        EXPECT_EQ(d.Name, "T1_00003");  // only the rows of the asked gacha
        EXPECT_EQ(d.Id, 3);             // the prize id, not the gacha id
        EXPECT_EQ(d.ItemId, 3);
        EXPECT_EQ(d.Type, "Tops1");
        EXPECT_EQ(d.Lot, 5);
        EXPECT_EQ(d.SellPrice, 30);
        // The row was built with "unused" in these three fields; a drawn copy leaves them empty.
        EXPECT_EQ(d.ImageName, "");
        EXPECT_EQ(d.Description, "");
        EXPECT_EQ(d.Program, "");
    }
}

TEST_F(GachaServiceTest, CopyingTheTablesKeepsTheRows) {
    Weights({3});
    const std::vector<GachaDetailEntity> copy = master->GachaDetailList;
    EXPECT_EQ(copy[0].Id, 1);  // still the gacha id: only a draw turns it into the prize id
    // A drawn copy has this text emptied, so finding it intact shows that the row was copied
    // plainly.
    EXPECT_EQ(copy[0].ImageName, "unused");
}

TEST_F(GachaServiceTest, AnEmptyBagYieldsNothingAndSaysSo) {
    struct Case {
        const char* what;
        std::vector<int> lots;
        bool loaded;
    };
    // The last case has a row that could win, so only the absent tables can explain its empty
    // result.
    const std::vector<Case> cases = {
        {"no rows", {}, true}, {"only non-positive weights", {0, -2}, true}, {"no master data", {1}, false}};
    for (const Case& c : cases) {
        master->GachaDetailList.clear();
        Weights(c.lots);
        SVC::MasterData().MasterData = c.loaded ? master : nullptr;
        // Cleared for each case, so the count below covers one call: a single error for the whole
        // request of 11, not one per pick.
        platform.log.Clear();
        EXPECT_TRUE(gacha.GetGachaResults(1, 11).empty()) << c.what;
        EXPECT_EQ(platform.log.Count(LogLevel::Error), 1) << c.what;
    }
}

TEST_F(GachaServiceTest, CostsFollowTheDrawSize) {
    GachaEntity g;
    g.CostSingle = 10;
    g.CostMulti = 90;
    EXPECT_EQ(g.GetCost(GachaAmountType::Single), 10);
    EXPECT_EQ(g.GetCost(GachaAmountType::Multi), 90);
    EXPECT_EQ(g.GetCost(GachaAmountType::Eleven), 100);  // fixed, whatever the row says
    // An amount cast from 7 is priced like Multi at 90, not like Eleven at 100.
    EXPECT_EQ(g.GetCost(static_cast<GachaAmountType>(7)), 90);
}

// The comparison is case-sensitive, and any other text, the empty one included, falls back to
// Coin.
TEST_F(GachaServiceTest, OnlyTheExactDiamondTextIsADiamondGacha) {
    const std::vector<std::pair<std::string, GachaCostType>> cases = {
        {"Coin", GachaCostType::Coin},    {"Diamond", GachaCostType::Diamond}, {"diamond", GachaCostType::Coin},
        {"DIAMOND", GachaCostType::Coin}, {"", GachaCostType::Coin},           {"Gem", GachaCostType::Coin}};
    for (const auto& [text, type] : cases) {
        GachaEntity g;
        g.CostType = text;
        EXPECT_EQ(g.GachaCostType(), type) << text;
    }
}

TEST_F(GachaServiceTest, PaysFromTheBalanceOfTheGachasCurrency) {
    GachaEntity diamond;
    diamond.CostType = "Diamond";
    diamond.CostSingle = 10;
    diamond.CostMulti = 90;
    GachaEntity cloth;
    cloth.CostType = "Coin";
    cloth.CostSingle = 1000;
    cloth.CostMulti = 10000;
    // A reference to the live balances, so the values written below are the ones the service reads
    // and charges.
    PlayerDataEntity& main = SVC::PlayerData().Main;

    struct Case {
        int coin, diamond;
        const GachaEntity* gacha;
        GachaAmountType amount;
        bool canPay;
    };
    // The pairs sit on both sides of a price, such as 9 and 10 or 99 and 100 diamonds. A balance
    // equal to the price is enough, and a large balance in the other currency never helps.
    const std::vector<Case> cases = {
        {100000, 9, &diamond, GachaAmountType::Single, false},  // free diamonds only, cloth does not count
        {0, 10, &diamond, GachaAmountType::Single, true},      {0, 99, &diamond, GachaAmountType::Eleven, false},
        {0, 100, &diamond, GachaAmountType::Eleven, true},     {999, 100000, &cloth, GachaAmountType::Single, false},
        {1000, 0, &cloth, GachaAmountType::Single, true},      {9999, 0, &cloth, GachaAmountType::Multi, false},
    };
    for (const Case& c : cases) {
        main.Coin = c.coin;
        main.Diamond = c.diamond;
        EXPECT_EQ(gacha.CanPayCost(c.amount, *c.gacha), c.canPay) << c.coin << " " << c.diamond;
        EXPECT_EQ(gacha.IsAvailable(c.amount, *c.gacha), c.canPay);
    }

    main.Coin = 1500;
    main.Diamond = 20;
    // Takes 1000 from 1500 coins and leaves the diamonds alone.
    gacha.PayCost(GachaAmountType::Single, cloth);
    EXPECT_EQ(main.Coin, 500);
    EXPECT_EQ(main.Diamond, 20);
    gacha.PayCost(GachaAmountType::Single, diamond);
    EXPECT_EQ(main.Diamond, 10);
    // The balance goes from 10 to 10 - 100 = -90, so a caller has to ask CanPayCost first.
    gacha.PayCost(GachaAmountType::Eleven, diamond);  // no test of the balance, no clamping
    EXPECT_EQ(main.Diamond, -90);
    EXPECT_EQ(main.Coin, 500);
}

TEST_F(GachaServiceTest, ShippedGachasDrawEverydayAndPremiumItems) {
    MasterLoadResult loaded = MasterDataLoader::Load(ShippedMasterText());
    ASSERT_TRUE(loaded.Ok());
    // Replaces the fixture's empty tables, so the draws below come from the shipped rows.
    SVC::MasterData().MasterData = loaded.Master;
    const GameMaster& m = *loaded.Master;
    // Rarity by costume UUID over the costume lists. A gacha row carries no rarity itself; its
    // Name is the UUID to look up here.
    std::map<std::string, std::string> rareOf;
    for (const auto* list : {&m.Tops3, &m.Tops2, &m.Tops1, &m.Bottoms2, &m.Bottoms1, &m.OnePiece3, &m.OnePiece2,
                             &m.OnePiece1, &m.Special, &m.SocksShoes, &m.AccessoryLeft, &m.AccessoryRight,
                             &m.AccessoryTop, &m.BraceletLeft, &m.BraceletRight, &m.BraceletDouble})
        for (const CostumeEntity& row : *list) rareOf[row.UUID] = row.Rare;

    const std::map<int, std::set<std::string>> rarities = {{1, {"N", "R", "SR"}}, {2, {"SR", "PN", "PR", "PSR"}}};
    for (const auto& [id, allowed] : rarities) {
        std::set<std::string> seen;
        for (const GachaDetailEntity& d : gacha.GetGachaResults(id, 2000)) {
            // Has to come before the look-ups with [], which would insert an unknown name with an
            // empty rarity.
            ASSERT_TRUE(rareOf.count(d.Name)) << d.Name;
            EXPECT_TRUE(allowed.count(rareOf[d.Name])) << "gacha " << id << " gave " << d.Name;
            seen.insert(rareOf[d.Name]);
        }
        EXPECT_EQ(seen, allowed) << "gacha " << id;  // every tier comes up
    }
}
