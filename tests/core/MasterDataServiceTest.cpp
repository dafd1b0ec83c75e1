/*
 * Checks how the master tables get into the service, how they answer rank queries, and how rewards
 * are turned into display records. Most cases put a hand-built GameMaster straight into the
 * service. The loading cases place text in the fake asset loader, request a load and then drain
 * the main thread, because the result and the callback arrive only in that drain. A load that
 * fails leaves the service without data and its errors readable until a later load succeeds. The
 * table pointer, the error list and the parsed-ahead hook are shared state, so tests set or clear
 * them explicitly.
 */
#include "core/MasterDataService.h"

#include "core/GameManager.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The table goes in through a shared pointer, so a test may keep its own copy of the pointer and
// later compare identity or inspect the rows after the service has used them.
std::shared_ptr<GameMaster> RankTable(std::vector<RankExpEntity> rows) {
    auto m = std::make_shared<GameMaster>();
    m->RankExpList = std::move(rows);
    return m;
}

// Id and Rank get the same number, so these rows cannot tell a lookup by Id from a lookup by Rank.
// Exp is the threshold the queries compare against.
RankExpEntity Rank(int rank, int exp, int limit) {
    RankExpEntity r;
    r.Id = rank;
    r.Rank = rank;
    r.Exp = exp;
    r.EVLimit = limit;
    return r;
}

class MasterDataServiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and calls this after the members exist. The
    // platform is declared first, so it is already constructed when the service reference is
    // taken, and it is destroyed last.
    void SetUp() override { assets.Install(); }
    TestPlatform platform;
    FakeAssetLoader assets;
    MasterDataService& service = SVC::MasterData();
};

}  // namespace

TEST_F(MasterDataServiceTest, RankQueriesWalkTheTableInOrder) {
    service.MasterData = RankTable({Rank(1, 100, 5), Rank(2, 300, 6), Rank(3, 600, 7)});
    // Rank and limit come from the first row whose Exp is at least the given exp, else from the
    // last row, so 100 is still rank 1 and 101 is rank 2. The next threshold must be strictly
    // greater, so 100 already gives 300. Below 100 no threshold has been reached, which is why
    // `now` falls to 600 there as well.
    struct Case {
        int exp, rank, next, now, limit;
    };
    // now: the threshold reached within the last half step; 160 matches no row and falls to the last.
    const std::vector<Case> cases = {
        {0, 1, 100, 600, 5},   {99, 1, 100, 600, 5},  {100, 1, 300, 100, 5},  {101, 2, 300, 100, 6},
        {140, 2, 300, 100, 6}, {160, 2, 300, 600, 6}, {300, 2, 600, 300, 6},  {400, 3, 600, 300, 7},
        {600, 3, 600, 600, 7}, {700, 3, 600, 600, 7}, {1000, 3, 600, 600, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(service.GetRankByExp(c.exp), c.rank) << "exp " << c.exp;
        EXPECT_EQ(service.NextNeedRankExp(c.exp), c.next) << "exp " << c.exp;
        EXPECT_EQ(service.NowNeedRankExp(c.exp), c.now) << "exp " << c.exp;
        EXPECT_EQ(service.GetEVLimitByExp(c.exp), c.limit) << "exp " << c.exp;
    }
}

TEST_F(MasterDataServiceTest, HalfStepTestIsInSinglePrecision) {
    // 11184811 * 1.5 is 16777216.5, which single precision rounds to 16777216:
    // not above 16777216, so no row qualifies and the last row is used.
    service.MasterData = RankTable({Rank(1, 11184811, 1), Rank(2, 20000000, 2)});
    // The two values sit on either side of the rounded product: 16777216 is not below it and falls
    // to the last row, while 16777000 is below it and keeps the first row. With double arithmetic
    // the first call would return 11184811.
    EXPECT_EQ(service.NowNeedRankExp(16777216), 20000000);
    EXPECT_EQ(service.NowNeedRankExp(16777000), 11184811);
}

TEST_F(MasterDataServiceTest, EmptyRankTableGivesDefaultsWithoutCrashing) {
    // Covers both kinds of emptiness: no table object at all, and a table object without rank
    // rows. Rank and limit fall back to 1, the two thresholds to 0.
    for (bool loaded : {false, true}) {
        service.MasterData = loaded ? RankTable({}) : nullptr;
        EXPECT_EQ(service.GetRankByExp(50), 1);
        EXPECT_EQ(service.GetEVLimitByExp(50), 1);
        // Cleared here so that the count below covers just the two threshold queries, which log
        // one error each.
        platform.log.Clear();
        EXPECT_EQ(service.NextNeedRankExp(50), 0);
        EXPECT_EQ(service.NowNeedRankExp(50), 0);
        EXPECT_EQ(platform.log.Count(LogLevel::Error), 2);
    }
}

TEST_F(MasterDataServiceTest, LoadsTheShippedAssetOnTheMainThread) {
    assets.SetText("GameMaster", ShippedMasterText());
    int calls = 0;
    service.LoadMasterDataAsyncIfNeeded([&] { ++calls; });
    EXPECT_FALSE(service.IsInitedMasterData());
    EXPECT_EQ(calls, 0);  // never inside the request
    // The load finishes in this drain. The lambda holds `calls` by reference, so the counter has
    // to outlive the drain.
    platform.DrainMainThread();
    ASSERT_TRUE(service.IsInitedMasterData());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service.LastLoadErrors().empty());
    EXPECT_EQ(service.GetRankByExp(0), 1);

    // Once loaded, a second request completes at once, before returning, without a load.
    int second = 0;
    service.LoadMasterDataAsyncIfNeeded([&] { ++second; });
    EXPECT_EQ(second, 1);
    // Still one request after two calls, which proves that the second was answered from the data
    // already held.
    EXPECT_EQ(assets.Requests("GameMaster"), 1);
    service.LoadMasterDataAsyncIfNeeded();  // no action: nothing to call
}

TEST_F(MasterDataServiceTest, EveryRequestWhileAbsentStartsItsOwnLoad) {
    assets.SetText("GameMaster", ShippedMasterText());
    int first = 0, second = 0;
    service.LoadMasterDataAsyncIfNeeded([&] { ++first; });
    service.LoadMasterDataAsyncIfNeeded([&] { ++second; });
    // Requests made while the data is absent are not merged. Each keeps its own callback, and both
    // callbacks run even though the first load to finish has already filled the service.
    EXPECT_EQ(assets.Requests("GameMaster"), 2);
    platform.DrainMainThread();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(service.IsInitedMasterData());
}

TEST_F(MasterDataServiceTest, BrokenDataIsKeptOutAndItsErrorsStayReadable) {
    nlohmann::json asset = nlohmann::json::parse(ShippedMasterText());
    // Two faults in two tables, one of the wrong type and one negative where that is not accepted.
    // Both must be reported by a single load, so checking does not stop at the first. Rows are
    // counted from 0 in the messages, matching the index used here.
    asset["GachaDetailList"][3]["Lot"] = "abc";
    asset["FarmList"][0]["Timer"] = -5;
    assets.SetText("GameMaster", asset.dump());
    int calls = 0;
    service.LoadMasterDataAsyncIfNeeded([&] { ++calls; });
    platform.DrainMainThread();
    EXPECT_FALSE(service.IsInitedMasterData());
    // A failed load does not run the callback, so a caller waiting for it has to look at
    // LastLoadErrors instead.
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(service.LastLoadErrors().size(), 2u);
    EXPECT_EQ(service.LastLoadErrors()[0],
              "table GachaDetailList, row 3, field Lot: expected an integer, found \"abc\"");
    EXPECT_TRUE(platform.log.Contains("table GachaDetailList, row 3, field Lot"));
    EXPECT_TRUE(platform.log.Contains("table FarmList, row 0, field Timer"));

    // Fixed data loads on the next try, and the old errors are gone.
    assets.SetText("GameMaster", ShippedMasterText());
    service.LoadMasterDataAsyncIfNeeded([&] { ++calls; });
    platform.DrainMainThread();
    EXPECT_TRUE(service.IsInitedMasterData());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service.LastLoadErrors().empty());
}

TEST_F(MasterDataServiceTest, MissingOrUnreadableAssetNeverCompletesAndIsAnErrorToShow) {
    // The first pass has no asset registered, the second has one marked as broken. The error list
    // must hold exactly one entry in both passes, so a new attempt replaces the earlier errors
    // instead of adding to them.
    for (bool broken : {false, true}) {
        platform.log.Clear();
        if (broken) assets.SetBroken("GameMaster");
        int calls = 0;
        service.LoadMasterDataAsyncIfNeeded([&] { ++calls; });
        platform.DrainMainThread();
        EXPECT_FALSE(service.IsInitedMasterData());
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(platform.log.Contains("GameMaster"));
        ASSERT_EQ(service.LastLoadErrors().size(), 1u) << broken;
        EXPECT_NE(service.LastLoadErrors()[0].find("GameMaster.json"), std::string::npos);
    }
    // Once it is there, the next try loads it and the error is gone.
    assets.SetBroken("GameMaster", false);
    assets.SetText("GameMaster", ShippedMasterText());
    service.LoadMasterDataAsyncIfNeeded();
    platform.DrainMainThread();
    EXPECT_TRUE(service.IsInitedMasterData());
    EXPECT_TRUE(service.LastLoadErrors().empty());
}

TEST_F(MasterDataServiceTest, ALoadAnsweringAfterTheServiceIsGoneDoesNothing) {
    assets.SetText("GameMaster", ShippedMasterText());
    int calls = 0;
    // The request is still pending when the registry is reset. The fixture's reference was taken
    // before that reset, so afterwards the test touches just its own counter.
    SVC::MasterData().LoadMasterDataAsyncIfNeeded([&] { ++calls; });
    GameManager::ResetForTests();
    platform.DrainMainThread();
    EXPECT_EQ(calls, 0);
}

TEST_F(MasterDataServiceTest, ConvertsRewardsForDisplay) {
    auto m = std::make_shared<GameMaster>();
    ItemEntitiy can;
    can.Id = 3;
    can.Name = "じょうろ";
    can.IconName = "item_can";
    can.Description = "水やりに使うよ";
    can.SellPrice = 120;
    // The item has a price of 120 while the matching case below passes 99, so the result shows
    // which of the two wins.
    m->ItemList = {can};
    service.MasterData = m;

    struct Case {
        std::string type;
        int id, amount;
        std::string image, name, description;
        int sellPrice;
    };
    // For the three currencies the amount goes into both the display name and SellPrice: Coin with
    // 30 becomes コイン30個 with 30. For Item the Id selects the row and the item's own price replaces
    // the amount, so 99 becomes 120. Kinds are matched with case, so "coin" is unknown.
    const std::vector<Case> cases = {
        {"Stamina", 1, 5, "stamina", "スタミナ5", "行動に消費", 5},
        {"Coin", 2, 30, "cardcoin", "コイン30個", "名産地で名産ガチャが引けるよ！", 30},
        {"Diamond", 4, 7, "diamond_high", "ダイヤ7個", "ガチャに使うよ！", 7},
        {"Item", 3, 99, "item_can", "じょうろ", "水やりに使うよ", 120},
        {"Item", 8, 99, "item1", ItemEntitiy().Name, "", 0},  // no such item: the item defaults
        {"coin", 5, 30, "", "", "", 0},                       // unknown kinds show nothing
        {"", 6, 30, "", "", "", 0},
    };
    for (const Case& c : cases) {
        RewardEntity reward;
        reward.Type = c.type;
        reward.Id = c.id;
        reward.SellPrice = c.amount;
        // Filled in so that any name or image carried over from the input would show up; even
        // unknown kinds must come back with both blank.
        reward.Name = "ignored";
        reward.ImageName = "ignored";
        const RewardEntity shown = service.ConvertToRewardEntity(reward);
        EXPECT_EQ(shown.Type, c.type);
        EXPECT_EQ(shown.Id, c.id) << c.type;
        EXPECT_EQ(shown.ImageName, c.image) << c.type;
        EXPECT_EQ(shown.Name, c.name) << c.type;
        EXPECT_EQ(shown.Description, c.description) << c.type;
        EXPECT_EQ(shown.SellPrice, c.sellPrice) << c.type;
    }
    // The service shares this very table, so a lookup that inserted a default row for Id 8 would
    // be visible here.
    EXPECT_EQ(m->ItemList.size(), 1u);  // a missing item is not added
}

// A parse made ahead (while the game starts) is taken only for the very text
// the load received; another text, or none made ahead, is parsed as it comes.
TEST_F(MasterDataServiceTest, AParseMadeAheadIsTakenOnlyForTheSameText) {
    const std::string shipped = ShippedMasterText();
    assets.SetText("GameMaster", shipped);
    // Deliberately different from the shipped table, so a result taken from the hook cannot be
    // confused with a real parse.
    const auto ahead = RankTable({Rank(1, 7, 9)});
    std::vector<std::string> asked;
    MasterDataService::UseParsedAhead([&](const std::string& text) -> std::optional<MasterLoadResult> {
        asked.push_back(text);
        if (text != shipped) return std::nullopt;
        MasterLoadResult r;
        r.Master = ahead;
        return r;
    });
    // The hook is static and captures locals of this test by reference. The guard clears it even
    // when an ASSERT returns early, and being declared last it runs before those locals are
    // destroyed.
    struct Reset {
        ~Reset() { MasterDataService::UseParsedAhead(nullptr); }
    } reset;

    service.LoadMasterDataAsyncIfNeeded();
    platform.DrainMainThread();
    ASSERT_EQ(asked.size(), 1u);
    // Compares pointers, not contents: the result made ahead is used as it is, without a copy or a
    // second parse.
    EXPECT_EQ(service.MasterData, ahead);

    // Another text: the hook has nothing for it, so the text itself is parsed.
    nlohmann::json changed = nlohmann::json::parse(shipped);
    changed["RankExpList"][0]["EVLimit"] = 42;
    assets.SetText("GameMaster", changed.dump());
    // With data present a request would complete at once without loading, so the table is dropped
    // to force a new load of the changed text.
    service.MasterData = nullptr;
    service.LoadMasterDataAsyncIfNeeded();
    platform.DrainMainThread();
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_TRUE(service.IsInitedMasterData());
    EXPECT_NE(service.MasterData, ahead);
    EXPECT_EQ(service.MasterData->RankExpList.at(0).EVLimit, 42);
}
