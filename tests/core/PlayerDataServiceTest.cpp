/*
 * Exercises the player's saved state through its whole cycle: loading from the store, changing it
 * in memory, saving it and reading it back. Each test creates a TestPlatform, which supplies the
 * clock, log and in-memory store, and gets the service from the registry. Five records are saved
 * together, and a load replaces just those whose key is present with the right kind of value.
 * Resetting the registry while keeping the store plays the part of a new launch. Rewards,
 * translations and rank queries are tested on the state in memory, the last two also needing
 * master data, and text that does not read cleanly must be copied before a save overwrites it.
 */
#include "core/GameManager.h"
#include "core/GameMaster.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "engine/Engine.h"
#include "engine/SqliteSaveStore.h"
#include "engine/World.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts lines whose whole message is equal, so a longer line that merely contains the text is not
// counted.
int CountMessage(const TestPlatform& tp, const std::string& message) {
    int n = 0;
    for (const auto& l : tp.log.lines) n += l.message == message ? 1 : 0;
    return n;
}

// Drops the log levels and keeps the order, so tests can compare the complete sequence of
// messages.
std::vector<std::string> Messages(const TestPlatform& tp) {
    std::vector<std::string> out;
    for (const auto& l : tp.log.lines) out.push_back(l.message);
    return out;
}

// The returned reference points into the table that the service now owns, so rows added through it
// are visible to later queries. It stays valid as long as the service keeps this table.
GameMaster& InstallMaster() {
    auto master = std::make_shared<GameMaster>();
    SVC::MasterData().MasterData = master;
    return *master;
}

// Numbers the rows from 1 in the order given: {100, 300, 600} becomes ranks 1, 2 and 3. A second
// call on the same table would start again at 1 and produce duplicate ranks.
void AddRanks(GameMaster& m, std::vector<int> exps) {
    for (size_t i = 0; i < exps.size(); ++i) {
        RankExpEntity r;
        r.Id = static_cast<int>(i) + 1;
        r.Rank = static_cast<int>(i) + 1;
        r.Exp = exps[i];
        m.RankExpList.push_back(r);
    }
}

// The amount travels in SellPrice, the field from which ApplyRewards takes the quantity for Coin,
// Diamond and Stamina.
RewardEntity Reward(const std::string& type, int id, int amount) {
    RewardEntity r;
    r.Type = type;
    r.Id = id;
    r.SellPrice = amount;
    return r;
}

TEST(PlayerDataServiceTest, FreshInstallKeepsTheDefaults) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    EXPECT_FALSE(svc.Main.IsInited);
    svc.LoadPlayerData();
    EXPECT_TRUE(svc.Main.IsInited);
    EXPECT_EQ(svc.Main.Stamina, 10.0f);
    EXPECT_EQ(svc.Main.BGMVolume, 1.0f);
    EXPECT_EQ(svc.Main.SEVolume, 1.0f);
    EXPECT_EQ(svc.Main.Coin, 0);
    EXPECT_EQ(svc.FarmSetting.QuestList, "0^1^2");
    EXPECT_EQ(svc.CostumeSetting.GetSetBodyType(), "kitune");
    EXPECT_TRUE(svc.ItemList.empty());
    EXPECT_TRUE(svc.UnlockItemList.empty());
    // An empty store yields the opening line alone, without any warning about absent keys.
    EXPECT_EQ(Messages(tp), (std::vector<std::string>{"データを読み込みます"}));
    EXPECT_TRUE(tp.save.Keys().empty()) << "loading writes nothing";
}

TEST(PlayerDataServiceTest, LoadOnAwakeReadsTheStoreOnce) {
    TestPlatform tp;
    tp.save.SetText("player_data", "50,10,7,0,,,1,1,,,3,");
    auto& svc = SVC::PlayerData();
    svc.LoadPlayerDataOnAwake();
    EXPECT_EQ(svc.Main.Coin, 7);
    // Changes the store behind the loaded state. Had the second awake call read it, the coin would
    // be 999 instead of 7 + 1 = 8.
    tp.save.SetText("player_data", "99,10,999,0,,,1,1,,,3,");
    svc.Main.Coin += 1;
    svc.LoadPlayerDataOnAwake();
    EXPECT_EQ(svc.Main.Coin, 8) << "an already loaded state is not read again";
    EXPECT_EQ(CountMessage(tp, "データを読み込みます"), 1);

    svc.LoadPlayerData();  // the explicit form always re-reads
    EXPECT_EQ(svc.Main.Coin, 999);
    EXPECT_TRUE(svc.Main.IsInited);
}

TEST(PlayerDataServiceTest, LoadLogsWhatItRead) {
    TestPlatform tp;
    tp.save.SetText("player_data", "0,10,0,0,,,1,1,Home,,4,");
    tp.save.SetTextList("player_unlockitem", {"1,100.5", "2,200"});
    tp.save.SetText("farm_key", ",,,,");
    SVC::PlayerData().LoadPlayerData();
    // The line "4" is the eleventh piece of player_data, the tutorial flag, and "UnlockList:2"
    // carries the number of list elements read. No line appears for the item list, whose key is
    // absent.
    EXPECT_EQ(Messages(tp), (std::vector<std::string>{"データを読み込みます", "4", "UnlockItemListを読み込みます",
                                                      "UnlockList:2", "FarmType", "FarmState", "QuestType"}));
    ASSERT_EQ(SVC::PlayerData().UnlockItemList.size(), 2u);
    EXPECT_EQ(SVC::PlayerData().UnlockItemList[0].LastArrivedAt, 100.5);
    EXPECT_EQ(SVC::PlayerData().UnlockItemList[1].Id, 2);
}

TEST(PlayerDataServiceTest, MissingKeysKeepChangesMadeInMemory) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    svc.LoadPlayerData();
    svc.Main.Coin = 40;
    svc.FarmSetting.QuestType = "2";
    PlayerItemEntity item;
    item.Id = 3;
    item.Count = 1;
    svc.ItemList.push_back(item);
    // Four commas make five pieces, of which only the last has text. The quest type set above is
    // the fourth piece, so it becomes blank rather than surviving from memory.
    tp.save.SetText("farm_key", ",,,,5^6^7");
    svc.LoadPlayerData();
    EXPECT_EQ(svc.Main.Coin, 40);
    EXPECT_EQ(svc.ItemList.size(), 1u);
    EXPECT_EQ(svc.FarmSetting.QuestType, "") << "a present key replaces the whole record";
    EXPECT_EQ(svc.FarmSetting.QuestList, "5^6^7");
}

TEST(PlayerDataServiceTest, KeyOfAnotherKindKeepsTheRecord) {
    TestPlatform tp;
    // An integer where text is expected, and below it a plain text where a list is expected. Both
    // records keep their current values and give one warning each, and the load still counts as
    // done.
    tp.save.SetInt("player_data", 5);
    tp.save.SetText("player_items", "1,2");
    auto& svc = SVC::PlayerData();
    svc.LoadPlayerData();
    EXPECT_EQ(svc.Main.Stamina, 10.0f) << "not replaced by a record read from nothing";
    EXPECT_TRUE(svc.ItemList.empty());
    EXPECT_TRUE(svc.Main.IsInited);
    EXPECT_EQ(tp.log.Count(LogLevel::Warning), 2);
}

TEST(PlayerDataServiceTest, SaveThenLoadReproducesEveryRecord) {
    TestPlatform tp;
    {
        auto& svc = SVC::PlayerData();
        svc.LoadPlayerData();
        auto& m = svc.Main;
        m.Exp = 1234;
        m.Stamina = 6.5f;
        m.Coin = 321;
        m.Diamond = 17;
        m.UserName = "こはる";
        m.LastLoginDate = "2026/03/31 08:00:00";
        m.BGMVolume = 0.3f;
        m.SEVolume = 0.75f;
        // Lists inside a field use separators other than the comma, "/" here and "^" in the quest
        // list, because commas divide the pieces of the stored record.
        m.ViewScenes = "Home/Cultivation/Gacha";
        m.BokinbakoTime = "2026/04/01 11:00:00";
        m.TutorialFlag = 7;
        m.AdGachaTime = "2026/04/01 11:30:00";

        svc.CostumeSetting.SetSetBodyType("neko");
        svc.CostumeSetting.costume->Tops = "T2_00004";
        // An empty part is a valid choice and has to come back empty after the relaunch, not as
        // some default part.
        svc.CostumeSetting.costume->Onepiece = "";
        svc.CostumeSetting.SaveCostume();

        svc.FarmSetting.StartFarmTime = "2026/04/01 11:45:00";
        svc.FarmSetting.FarmType = "1-1-3";
        svc.FarmSetting.FarmState = "0-4-8";
        svc.FarmSetting.QuestType = "5";
        svc.FarmSetting.QuestList = "5^2^9";

        // Built from a number, an entry is stamped with the current clock time; built from text,
        // it keeps the time given there. The fraction .125 is exact in binary, so equality can be
        // tested after the round trip.
        svc.UnlockItemList.emplace_back(11);
        svc.UnlockItemList.emplace_back("12,1775000000.125");
        svc.ItemList.emplace_back("3,2");
        svc.ItemList.emplace_back("9,1");

        tp.log.Clear();
        // Counted after SaveCostume, so any commit of its own is left out and the difference of 1
        // belongs to SavePlayerData.
        const int commitsBefore = tp.save.Commits();
        svc.SavePlayerData();
        EXPECT_EQ(tp.save.Commits(), commitsBefore + 1) << "all five records in one transaction";
        EXPECT_EQ(tp.save.BatchDepth(), 0);
        EXPECT_EQ(Messages(tp), (std::vector<std::string>{"データをセーブします", "0-4-8"}));
    }
    EXPECT_EQ(tp.save.Text("player_data"),
              "1234,6.5,321,17,こはる,2026/03/31 08:00:00,0.3,0.75,Home/Cultivation/Gacha,"
              "2026/04/01 11:00:00,7,2026/04/01 11:30:00");
    // This record holds the body type alone. The parts chosen above must nevertheless come back
    // after the reset, so they do not travel in costume_data.
    EXPECT_EQ(tp.save.Text("costume_data"), "neko");
    EXPECT_EQ(tp.save.Text("farm_key"), "2026/04/01 11:45:00,1-1-3,0-4-8,5,5^2^9");
    EXPECT_EQ(tp.save.GetTextList("player_items"), (std::vector<std::string>{"3,2", "9,1"}));

    // A new process: a fresh registry over the same store.
    const std::string before = tp.save.Text("player_data");
    // Copied before the reset, so that the last lines can show that loading and saving again
    // changes nothing in the stored text.
    const auto unlocksBefore = tp.save.GetTextList("player_unlockitem");
    GameManager::ResetForTests();
    auto& svc = SVC::PlayerData();
    svc.LoadPlayerData();
    const auto& m = svc.Main;
    EXPECT_EQ(m.Exp, 1234);
    EXPECT_EQ(m.Stamina, 6.5f);
    EXPECT_EQ(m.Coin, 321);
    EXPECT_EQ(m.Diamond, 17);
    EXPECT_EQ(m.UserName, "こはる");
    EXPECT_EQ(m.LastLoginDate, "2026/03/31 08:00:00");
    EXPECT_EQ(m.BGMVolume, 0.3f);
    EXPECT_EQ(m.SEVolume, 0.75f);
    EXPECT_EQ(m.ViewScenes, "Home/Cultivation/Gacha");
    EXPECT_EQ(m.BokinbakoTime, "2026/04/01 11:00:00");
    EXPECT_EQ(m.TutorialFlag, 7);
    EXPECT_EQ(m.AdGachaTime, "2026/04/01 11:30:00");
    EXPECT_EQ(svc.CostumeSetting.GetSetBodyType(), "neko");
    ASSERT_TRUE(svc.CostumeSetting.costume.has_value());
    EXPECT_EQ(svc.CostumeSetting.costume->Tops, "T2_00004");
    EXPECT_EQ(svc.CostumeSetting.costume->Onepiece, "");
    // Not touched by this test, so it shows that setting some parts leaves the others intact.
    EXPECT_EQ(svc.CostumeSetting.costume->SocksShoes, "SS_00016");
    EXPECT_EQ(svc.FarmSetting.StartFarmTime, "2026/04/01 11:45:00");
    EXPECT_EQ(svc.FarmSetting.FarmType, "1-1-3");
    EXPECT_EQ(svc.FarmSetting.FarmState, "0-4-8");
    EXPECT_EQ(svc.FarmSetting.QuestType, "5");
    EXPECT_EQ(svc.FarmSetting.QuestList, "5^2^9");
    ASSERT_EQ(svc.UnlockItemList.size(), 2u);
    EXPECT_EQ(svc.UnlockItemList[0].Id, 11);
    EXPECT_EQ(svc.UnlockItemList[0].LastArrivedAt, 1775044800.0) << "unlocked at the clock's noon";
    EXPECT_EQ(svc.UnlockItemList[1].Id, 12);
    EXPECT_EQ(svc.UnlockItemList[1].LastArrivedAt, 1775000000.125);
    ASSERT_EQ(svc.ItemList.size(), 2u);
    EXPECT_EQ(svc.ItemList[0].Id, 3);
    EXPECT_EQ(svc.ItemList[0].Count, 2);
    EXPECT_EQ(svc.ItemList[1].Id, 9);
    EXPECT_EQ(svc.ItemList[1].Count, 1);

    // Saving the reloaded state writes the very same values.
    svc.SavePlayerData();
    EXPECT_EQ(tp.save.Text("player_data"), before);
    EXPECT_EQ(tp.save.GetTextList("player_unlockitem"), unlocksBefore);
}

// The same round trip through the save file on disk, closed and opened again
// as a new launch would.
TEST(PlayerDataServiceTest, SaveFileSurvivesARelaunch) {
    TestPlatform tp;
    TempDir dir;
    const std::string path = dir.File("save.db");
    // Installs a store without taking ownership. The caller must keep the store alive while it is
    // installed and put tp.save back before the SQLite store goes out of scope.
    auto useStore = [&](ISaveStore* store) {
        tp.services.saveStore = store;
        Platform::Install(tp.services);
    };
    std::string player, costume, farm;
    std::vector<std::string> items, unlocks;
    {
        auto opened = engine::SqliteSaveStore::Open(path);
        ASSERT_TRUE(opened.report.Ok()) << opened.report.reason;
        useStore(opened.store.get());
        auto& svc = SVC::PlayerData();
        svc.LoadPlayerData();
        svc.Main.Coin = 120;
        svc.Main.UserName = "ゆず";
        svc.Main.SEVolume = 0.3f;
        svc.Main.ViewScenes = "Home/DressUp";
        svc.CostumeSetting.SetSetBodyType("usagi");
        svc.CostumeSetting.costume->Special = "SP_00002";
        svc.CostumeSetting.SaveCostume();
        svc.FarmSetting.StartFarmTime = "2026/04/01 12:00:00";
        svc.FarmSetting.FarmState = "1-2";
        svc.ItemList.emplace_back("4,3");
        svc.UnlockItemList.emplace_back(21);
        svc.SavePlayerData();
        // Expected values are taken as text while the service still exists, since the reset below
        // makes `svc` unusable.
        player = svc.Main.ToString();
        costume = svc.CostumeSetting.ToString();
        farm = svc.FarmSetting.ToString();
        items = {svc.ItemList[0].ToString()};
        unlocks = {svc.UnlockItemList[0].ToString()};
        // The order matters: the registry is reset while the file store is still open, then the
        // platform is pointed back at the in-memory store, and finally the end of the block
        // destroys the file store so the path can be opened afresh.
        GameManager::ResetForTests();
        useStore(&tp.save);
    }
    auto reopened = engine::SqliteSaveStore::Open(path);
    ASSERT_TRUE(reopened.report.Ok()) << reopened.report.reason;
    useStore(reopened.store.get());
    auto& svc = SVC::PlayerData();
    svc.LoadPlayerData();
    EXPECT_EQ(svc.Main.ToString(), player);
    EXPECT_EQ(svc.CostumeSetting.ToString(), costume);
    ASSERT_TRUE(svc.CostumeSetting.costume.has_value());
    EXPECT_EQ(svc.CostumeSetting.costume->Special, "SP_00002");
    EXPECT_EQ(svc.FarmSetting.ToString(), farm);
    ASSERT_EQ(svc.ItemList.size(), 1u);
    EXPECT_EQ(svc.ItemList[0].ToString(), items[0]);
    ASSERT_EQ(svc.UnlockItemList.size(), 1u);
    EXPECT_EQ(svc.UnlockItemList[0].ToString(), unlocks[0]);
    // The same order as above. `reopened` is destroyed before `dir` and `tp`, so the platform must
    // no longer point at it when the test ends.
    GameManager::ResetForTests();
    useStore(&tp.save);
}

// Adds nothing to Component; the test just needs some component on which to start coroutines.
class SaverHost : public Component {};

TEST(PlayerDataServiceTest, AsyncSaveWritesAtOnceAndCallsBackFiveFramesLater) {
    TestPlatform tp;
    engine::Engine eng(tp.clock, tp.mainThread);
    auto& svc = SVC::PlayerData();
    svc.Main.Coin = 55;
    auto& host = GameObject::Create("Saver").AddComponent<SaverHost>();
    int calls = 0;
    const int commitsBefore = tp.save.Commits();
    // Starting the coroutine runs it up to its first wait, so the commit is already visible on the
    // next line, before any frame has run.
    host.StartCoroutine(svc.SavePlayerDataAsync([&] { ++calls; }));
    EXPECT_EQ(tp.save.Commits(), commitsBefore + 1) << "the five records are written together at the start";
    EXPECT_EQ(PlayerDataEntity(tp.save.Text("player_data")).Coin, 55);
    EXPECT_TRUE(tp.save.HasKey("farm_key"));
    EXPECT_TRUE(tp.save.HasKey("player_items"));

    svc.Main.Coin = 56;  // later changes wait for the next save
    // Four frames are one too few and the fifth brings the callback. The three frames after that
    // show that it does not fire again.
    eng.RunFrames(4);
    EXPECT_EQ(calls, 0);
    eng.RunFrames(1);
    EXPECT_EQ(calls, 1);
    eng.RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PlayerDataEntity(tp.save.Text("player_data")).Coin, 55);
    EXPECT_EQ(CountMessage(tp, "非同期セーブします"), 1);
    EXPECT_EQ(Messages(tp).back(), "非同期セーブ完了");

    // Without a callback the routine still ends.
    host.StartCoroutine(svc.SavePlayerDataAsync());
    eng.RunFrames(6);
    EXPECT_EQ(CountMessage(tp, "非同期セーブ完了"), 2);
    EXPECT_EQ(engine::World::Current().RoutineCount(), 0u);
    // The world is reached through a static accessor and still holds the Saver object, so it is
    // reset here to keep it out of later tests.
    engine::World::Reset();
}

TEST(PlayerDataServiceTest, ApplyRewards) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    // An entry with an impossible count, placed first to show that a reward repairs it in place:
    // -3 is treated as 0, and one reward makes it 1.
    PlayerItemEntity broken;
    broken.Id = 8;
    broken.Count = -3;
    svc.ItemList.push_back(broken);

    // The unknown kind "coin" stands in the middle on purpose: it costs one error line, and the
    // rewards after it still count, so coins end at 30 + 12 = 42. Item 4 is absent at first, gets
    // appended by its first reward and is raised to 2 by the next.
    svc.ApplyRewards({Reward("Coin", 0, 30), Reward("Diamond", 0, 5), Reward("Stamina", 0, 2), Reward("Item", 4, 99),
                      Reward("coin", 0, 1000), Reward("Item", 4, 1), Reward("Item", 8, 1), Reward("Coin", 0, 12)});
    EXPECT_EQ(svc.Main.Coin, 42);
    EXPECT_EQ(svc.Main.Diamond, 5);
    EXPECT_EQ(svc.Main.Stamina, 12.0f);
    ASSERT_EQ(svc.ItemList.size(), 2u);
    EXPECT_EQ(svc.ItemList[0].Id, 8);
    EXPECT_EQ(svc.ItemList[0].Count, 1) << "a negative count starts again from 0";
    EXPECT_EQ(svc.ItemList[1].Id, 4);
    EXPECT_EQ(svc.ItemList[1].Count, 2) << "one per reward, whatever the amount";
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(tp.log.Contains("[ApplyRewards] Error: Invalid reward type = coin"));
    EXPECT_TRUE(tp.save.Keys().empty()) << "the caller saves";

    // Gacha prizes are rewards too.
    GachaDetailEntity prize;
    prize.Type = "Diamond";
    prize.SellPrice = 10;
    // Applied on top of the 5 diamonds from above, and the same prize given twice counts twice: 5
    // + 10 + 10 = 25.
    svc.ApplyRewards(std::vector<GachaDetailEntity>{prize, prize});
    EXPECT_EQ(svc.Main.Diamond, 25);

    // The sum would be 2147484000, which is 353 above the largest int, so the balance stops at
    // 2147483647.
    svc.Main.Coin = 2147483000;
    svc.ApplyReward(Reward("Coin", 0, 1000));
    EXPECT_EQ(svc.Main.Coin, 2147483647) << "saturates instead of wrapping to a negative balance";
}

TEST(PlayerDataServiceTest, GetTranslateStr) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    EXPECT_EQ(svc.GetTranslateStr(TranslateType::English, 0), "");
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1) << "the master data is not loaded yet";

    GameMaster& m = InstallMaster();
    TranslateEntity a, b;
    // The second entry has Id 0 but sits at position 1. A lookup by Id would therefore answer "No"
    // for 0, where "Yes" is expected.
    a.Id = 50;  // the position counts, not the Id
    a.Japanese = "はい";
    a.English = "Yes";
    b.Id = 0;
    b.Japanese = "いいえ";
    b.English = "No";
    m.TranslationList = {a, b};
    struct C {
        TranslateType type;
        int id;
        const char* text;
    };
    // The last case casts a number outside the two languages tested here; such a value gives the
    // Japanese text rather than an error.
    const C cases[] = {{TranslateType::English, 0, "Yes"},
                       {TranslateType::Japanese, 0, "はい"},
                       {TranslateType::English, 1, "No"},
                       {TranslateType::Japanese, 1, "いいえ"},
                       {static_cast<TranslateType>(7), 1, "いいえ"}};
    for (const auto& c : cases) EXPECT_EQ(svc.GetTranslateStr(c.type, c.id), c.text) << c.id;
    tp.log.Clear();
    // The table has positions 0 and 1. One past the end and a negative index both give an empty
    // text and one error each.
    EXPECT_EQ(svc.GetTranslateStr(TranslateType::English, 2), "");
    EXPECT_EQ(svc.GetTranslateStr(TranslateType::English, -1), "");
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 2);
}

TEST(PlayerDataServiceTest, PlayerRank) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    EXPECT_EQ(svc.GetPlayerRank(500), 1) << "no master data";
    GameMaster& m = InstallMaster();
    EXPECT_EQ(svc.GetPlayerRank(500), 1) << "no ranks";
    AddRanks(m, {100, 300, 600});
    struct C {
        int exp;
        int rank;
    };
    // Reaching a threshold moves the player up at once: 99 is rank 1 and 100 is rank 2. The master
    // data service's GetRankByExp still answers 1 for 100 with the same thresholds, so the two
    // cannot be swapped. From 600 on the rank is held at 3, the last row.
    const C cases[] = {
        {-5, 1},  {0, 1},   {99, 1},  {100, 2}, {299, 2},
        {300, 3}, {599, 3}, {600, 3}, {601, 3}, {2147483647, 3}};  // the top rank stays once its threshold is reached
    for (const auto& c : cases) EXPECT_EQ(svc.GetPlayerRank(c.exp), c.rank) << c.exp;

    EXPECT_EQ(svc.NextNeedRankUpPoint(1), 100);
    EXPECT_EQ(svc.NextNeedRankUpPoint(2), 300);
    EXPECT_EQ(svc.NextNeedRankUpPoint(3), 600);
    // The lower bound of a rank is the threshold of the row before it, and 0 for rank 1 or 0. A
    // player with 200 exp is rank 2, between 100 and 300, so halfway along.
    EXPECT_EQ(svc.NowNeedRankPoint(1), 0);
    EXPECT_EQ(svc.NowNeedRankPoint(0), 0);
    EXPECT_EQ(svc.NowNeedRankPoint(2), 100);
    EXPECT_EQ(svc.NowNeedRankPoint(3), 300);

    // A top-rank player's gauge spans the last rank.
    const int top = svc.GetPlayerRank(10000);
    EXPECT_EQ(svc.NowNeedRankPoint(top), 300);
    EXPECT_EQ(svc.NextNeedRankUpPoint(top), 600);
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1) << "only the query without master data";
}

TEST(PlayerDataServiceTest, RankPointsOutsideTheTableAreErrorsHeldAtItsEdge) {
    TestPlatform tp;
    auto& svc = SVC::PlayerData();
    // Asked first without master data and then with an empty rank table; there is no edge to hold
    // to, so both give 0.
    EXPECT_EQ(svc.NextNeedRankUpPoint(1), 0);
    GameMaster& m = InstallMaster();
    EXPECT_EQ(svc.NextNeedRankUpPoint(1), 0);
    AddRanks(m, {100, 300, 600});
    tp.log.Clear();
    struct C {
        // A pointer to member function lets one loop drive both queries, which share their
        // signature.
        int (PlayerDataService::*fn)(int) const;
        int rank;
        int expected;
    };
    // Ranks past the end take the last threshold, 600, and ranks below 1 take the first, 100. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int; it also
    // catches a query that subtracts from the rank before checking it, which would overflow. Each
    // of the four calls logs one error.
    const C cases[] = {{&PlayerDataService::NextNeedRankUpPoint, 4, 600},
                       {&PlayerDataService::NextNeedRankUpPoint, 0, 100},
                       {&PlayerDataService::NextNeedRankUpPoint, -2147483647 - 1, 100},
                       {&PlayerDataService::NowNeedRankPoint, 5, 600}};
    for (const auto& c : cases) EXPECT_EQ((svc.*c.fn)(c.rank), c.expected) << c.rank;
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 4);
}

TEST(PlayerDataServiceTest, RegistryDoesNotLeakBetweenTests) {
    {
        TestPlatform tp;
        SVC::PlayerData().Main.Coin = 77;
        InstallMaster();
    }
    // A new platform must come with a new registry: neither the 77 coins nor the installed table
    // from the block above may be seen here.
    TestPlatform tp;
    EXPECT_EQ(SVC::PlayerData().Main.Coin, 0);
    EXPECT_FALSE(SVC::MasterData().IsInitedMasterData());
}

}  // namespace

namespace {
// Records that did not read cleanly: logged with their key, their stored text
// kept beside them before the next save writes the lenient values over it.
TEST(PlayerDataServiceTest, ARecordThatDidNotReadCleanlyIsLoggedAndKeptBeforeTheNextSave) {
    // `list` tells whether the record is stored as a list or as a single text, in which case only
    // the first element of `stored` is used. Pieces and list elements are counted from 1 in the
    // messages, so "102,-5" is element 2, piece 2.
    struct Case {
        const char* name;
        const char* key;
        bool list;
        std::vector<std::string> stored;
        const char* problem;  // part of the error line
    } cases[] = {
        // Five changed bytes: cloth and diamonds no longer read as numbers.
        {"changed bytes", "player_data", false, {"120,10,6x500,4998#50,,,1,1,Home,,7,"}, "piece 3 \"6x500\""},
        {"negative cloth", "player_data", false, {"120,10,-64500,0,,,1,1,Home,,7,"}, "is a negative count"},
        {"negative diamonds", "player_data", false, {"120,10,0,-3,,,1,1,Home,,7,"}, "piece 4 \"-3\""},
        {"bad volume", "player_data", false, {"0,10,0,0,,,loud,1,,,0,"}, "piece 7 \"loud\""},
        {"negative item count", "player_items", true, {"101,2", "102,-5"}, "element 2: piece 2 \"-5\""},
        {"bad item id", "player_items", true, {"1O1,2"}, "element 1: piece 1"},
        {"bad unlock time", "player_unlockitem", true, {"3,yesterday"}, "piece 2 \"yesterday\""},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so that a copy or log line left by one case cannot satisfy
        // the next.
        TestPlatform tp;
        if (c.list)
            tp.save.SetTextList(c.key, c.stored);
        else
            tp.save.SetText(c.key, c.stored[0]);
        auto& svc = SVC::PlayerData();
        svc.LoadPlayerData();
        bool logged = false;
        // Key and problem must occur in the same line, and at error level; two separate lines that
        // each hold one of them would not do.
        for (const auto& l : tp.log.lines)
            logged = logged || (l.level == LogLevel::Error && l.message.find(c.key) != std::string::npos &&
                                l.message.find(c.problem) != std::string::npos);
        EXPECT_TRUE(logged) << c.name;
        // The copy keeps the kind of the original: a damaged list is kept as a list, with its
        // sound elements too, and a text as a text.
        const std::string kept = std::string(c.key) + "_damaged";
        if (c.list)
            EXPECT_EQ(tp.save.GetTextList(kept), c.stored) << c.name;
        else
            EXPECT_EQ(tp.save.GetText(kept), c.stored[0]) << c.name;
        // Whatever was stored, the values in memory must be usable: a cloth count of -64500 or an
        // item count of -5 may not survive as a negative number.
        EXPECT_GE(svc.Main.Coin, 0) << c.name;
        EXPECT_GE(svc.Main.Diamond, 0) << c.name;
        for (const auto& item : svc.ItemList) EXPECT_GE(item.Count, 0) << c.name;

        // The next save writes the lenient values; the stored text stays beside them.
        svc.SavePlayerData();
        if (c.list)
            EXPECT_EQ(tp.save.GetTextList(kept), c.stored) << c.name;
        else
            EXPECT_EQ(tp.save.GetText(kept), c.stored[0]) << c.name;
    }
}

TEST(PlayerDataServiceTest, CleanRecordsKeepNothingAndASecondDamageGetsItsOwnCopy) {
    TestPlatform tp;
    tp.save.SetText("player_data", "0,10,0,0,,,1,1,Home,,4,");
    tp.save.SetTextList("player_items", {"1,2"});
    tp.save.SetText("farm_key", ",,,,");
    SVC::PlayerData().LoadPlayerData();
    // The exact key list proves that a clean load adds no copy and writes no other record.
    EXPECT_EQ(tp.save.Keys(), (std::vector<std::string>{"farm_key", "player_data", "player_items"}));
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);

    tp.save.SetText("player_data", "0,10,x,0,,,1,1,Home,,4,");
    SVC::PlayerData().LoadPlayerData();
    // The slot for the first copy is taken by different text, so this one goes to a numbered key
    // and the earlier copy stays as it was.
    tp.save.SetText("player_data", "0,10,y,0,,,1,1,Home,,4,");
    SVC::PlayerData().LoadPlayerData();
    // Nothing was saved in between, so the store still holds the "y" text. It equals a copy
    // already kept, and without that comparison each launch would add another key.
    SVC::PlayerData().LoadPlayerData();  // the same damage again: no third copy
    EXPECT_EQ(tp.save.GetText("player_data_damaged"), "0,10,x,0,,,1,1,Home,,4,");
    EXPECT_EQ(tp.save.GetText("player_data_damaged_2"), "0,10,y,0,,,1,1,Home,,4,");
    EXPECT_FALSE(tp.save.HasKey("player_data_damaged_3"));
}
}  // namespace
