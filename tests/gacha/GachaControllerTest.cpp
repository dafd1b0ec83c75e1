/*
 * Checks the gacha from its price and percent texts up to whole draws on a running screen, with
 * fakes for the backend, the advertisements and the assets. A typical test adjusts the prize rows,
 * enters the scene, sets the balances, calls the controller and compares balances, stored counts,
 * popups and reveals. Master data, player data and the picked gacha are shared through SVC, so
 * prize rows are narrowed before a draw. Popups, reveals and backend answers arrive later, which
 * is why frames are run or the main thread drained before they are read.
 */
#include "platform/MainThread.h"
#include "gacha/GachaController.h"

#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "core/CostumeDataType.h"
#include "economy/CommonCore.h"
#include "economy/CommonLayout.h"
#include "engine/DesktopAppInfo.h"
#include "engine/DesktopScreen.h"
#include "gacha/GachaLayout.h"
#include "gacha/GachaSelectLayout.h"
#include "gacha/GachaSelect.h"
#include "gacha/GachaService.h"
#include "platform/GameBackend.h"
#include "presentation/UiKit.h"
#include "services/AdButtonController.h"
#include "services/WalletCore.h"
#include "tests/farm/FarmFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using farmtest::FakeAdNetwork;
using farmtest::Sheet;

// Records what is spent and answers those calls alone; login, adding currency and the inventory
// request call neither callback.
class RecordingBackend final : public IGameBackend {
public:
    std::vector<int> subtracts;
    void LoginWithCustomID(const std::string&, bool, Success<LoginResult>, Failure) override {}
    void AddUserVirtualCurrency(const std::string&, int, const std::string&, Success<ModifyUserVirtualCurrencyResult>,
                                Failure) override {}
    // Accepted at once (in a later frame), from the balance the wallet holds.
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string&,
                                     Success<ModifyUserVirtualCurrencyResult> ok, Failure) override {
        // Each charge must name the diamond currency; the test fails on another code.
        EXPECT_EQ(code, "DI");
        subtracts.push_back(amount);
        // The new balance is worked out at the time of the call, not when the answer is delivered.
        // From a wallet of 60, a charge of 50 answers with 10; without a wallet the answer is 0.
        const int balance = WalletCore::Instance() ? WalletCore::Instance()->DiamondCount - amount : 0;
        // Posting lets the caller return before its callback runs, so a test has to drain the main
        // thread or run frames to see the charge settle.
        Platform::MainThread().Post([ok, balance, amount] { ok({"DI", balance, -amount, false}); });
    }
    void GetUserInventory(Success<GetUserInventoryResult>, Failure) override {}
};

// The gacha screen as the game runs it: shipped master data, the header and
// wallet, the advertisement manager, the reveal panel and the screen's layout.
class GachaScreenTest : public ::testing::Test {
protected:
    GachaScreenTest() : engine(tp.clock, tp.mainThread), app("1.0.0", dir.Path(), true) {
        // The language is fixed so that translated texts do not depend on the machine the tests
        // run on.
        settings.Set("language", "en");
        tp.services.settings = &settings;
        tp.services.ads = &network;
        tp.services.backend = &backend;
        tp.services.app = &app;
        // The services are installed again once the fakes are in place, and before the asset
        // loader and master data are used.
        Platform::Install(tp.services);
        assets.Install();
        // The master text must be there before the load is asked for, and the frame after it lets
        // the load finish, because the loop below reads the costume lists.
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();
        // Every thumbnail sheet, one sprite per item.
        for (int i = 0; i < CostumeDataTypeCount; ++i) {
            // Sprites carry the item's UUID as their name, which is how a reveal's picture can be
            // matched to its prize.
            const auto type = static_cast<CostumeDataType>(i);
            std::vector<std::string> names;
            for (const CostumeEntity& row : *SVC::MasterData().CostumeList(type)) names.push_back(row.UUID);
            assets.SetSprites(std::string("thumb_") + CostumeDataTypeName(type),
                              Sheet(std::string("thumb_") + CostumeDataTypeName(type), names));
        }
    }
    // The world is reset while the services, which point at this fixture's members, are still
    // alive.
    ~GachaScreenTest() override { engine::World::Reset(); }

    // Opens a fresh gacha screen, and may be called again within a test. The picked gacha is
    // stored before the scene is built, since the screen starts on it.
    void Enter(int gachaId = 1) {
        SVC::Gacha().CurrentGachaId = gachaId;
        SceneManager::RegisterScene("Gacha", 4, [] {
            CommonLayout::BuildHeader();
            GameObject::Create("Services").AddComponent<WalletCore>();
            auto& ads = GameObject::Create("AdCore").AddComponent<AdCore>();
            // Both language lists get the same units, so the choice of language does not change
            // which advertisement loads.
            ads.reward_EN = ads.reward_JP = {"reward"};
            ads.interstitial_EN = ads.interstitial_JP = {"interstitial"};
            ItemEffectLayout::Build();
            GachaLayout();
        });
        SceneManager::LoadScene("Gacha");
        // LoadScene leaves the change pending. It is applied here at once, and two frames let the
        // new components start.
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(2);
        // ASSERT needs a function returning void, which is why Enter hands nothing back and the
        // tests go through the accessors below.
        ASSERT_NE(GachaController::main.Get(), nullptr);
        ASSERT_NE(CommonCore::Instance(), nullptr);
    }

    // The accessors look their object up at each call, because each Enter replaces the screen and
    // a kept reference would point at the old one.
    GachaController& G() { return *GachaController::main.Get(); }
    PlayerDataEntity& Main() { return SVC::PlayerData().Main; }
    WalletCore& Wallet() { return *WalletCore::Instance(); }
    std::string Tr(int id) { return UiKit::Tr(id); }

    // The owned count of every prize, as the save store gives it (the starting items count 1 unstored).
    std::map<std::string, int> StoredCounts() {
        std::map<std::string, int> counts;
        for (const GachaDetailEntity& row : SVC::MasterData().MasterData->GachaDetailList) {
            auto type = CostumeDataTypeFromName(row.Type);
            // Rows whose type is no costume type, or whose name matches no item, are left out. The
            // map is keyed by name, so a prize listed in several gachas is counted once.
            if (!type) continue;
            auto parts = SVC::MasterData().GetSelectCostumeParts(*type, row.Name);
            if (!parts.empty()) counts[row.Name] = parts[0].Count;
        }
        return counts;
    }
    // Adds up how far the counts rose, taking 0 for a name that was not there before: from {A: 3}
    // to {A: 5, B: 1} gives 2 + 1 = 3.
    static int Raised(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
        int sum = 0;
        for (const auto& [uuid, n] : after) {
            auto it = before.find(uuid);
            sum += n - (it == before.end() ? 0 : it->second);
        }
        return sum;
    }

    PopupMessage* OpenPopup() {
        // A popup that was dismissed can still exist while it closes, so those are passed over.
        for (PopupMessage* p : GameObject::FindObjectsOfType<PopupMessage>())
            if (!p->IsClosing()) return p;
        return nullptr;
    }
    // Gives a popup three frames to open; an empty string means that none is open.
    std::string PopupText() {
        engine.RunFrames(3);
        PopupMessage* p = OpenPopup();
        return p && p->_text.Get() ? p->_text.Get()->text : "";
    }
    // Dismisses the reveals one after another; returns how many showed, with their names.
    std::vector<std::string> DismissReveals() {
        std::vector<std::string> names;
        engine.RunFrames(3);
        // The limit of 20 lies above the eleven reveals of the largest draw and ends the loop if a
        // reveal never stops.
        for (int i = 0; i < 20; ++i) {
            // The reveal is looked up anew each round, and the loop ends as soon as none is
            // playing.
            ItemEffect* reveal = ItemEffect::main.Get();
            if (!reveal || !reveal->IsPlaying) break;
            names.push_back(reveal->m_ItemName.Get()->text);
            EXPECT_EQ(reveal->m_ItemTitle.Get()->text, Tr(TranslationIds::GachaRevealTitle));
            reveal->StopAnimation();
            // A second is enough for this reveal to close and the next one in the queue to start.
            engine.RunFor(1.0);
        }
        return names;
    }

    // Order matters here: the engine takes the platform's clock and main thread, and the app info
    // takes the directory's path, so those come first.
    TestPlatform tp;
    engine::Engine engine;
    TempDir dir;
    Settings settings;
    engine::DesktopAppInfo app;
    FakeAssetLoader assets;
    FakeAdNetwork network;
    RecordingBackend backend;
};

TEST(GachaPrices, FixedPerGachaAndDrawSize) {
    struct Case {
        // Eleven draws cost as much as ten single ones, and a number without a price, such as 0 or
        // 3, costs 0.
        int gacha, draws, price;
    } cases[] = {{1, 1, 1000}, {1, 11, 10000}, {2, 1, 10}, {2, 11, 100}, {3, 1, 0}, {0, 11, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GachaController::Price(c.gacha, c.draws), c.price) << c.gacha << "x" << c.draws;
}

TEST(GachaRates, PercentHasTwoDecimalsAndGroupSeparators) {
    struct Case {
        // The samples cover rounding up (0.386 to 0.39), rounding down to nothing (0.004 to 0.00),
        // a share of one in nineteen (5.2631578) and the separator at a thousand.
        double percent;
        const char* text;
    } cases[] = {{25, "25.00"}, {75, "75.00"},        {100, "100.00"},     {0.386, "0.39"},
                 {0, "0.00"},   {1234.5, "1,234.50"}, {5.2631578, "5.26"}, {0.004, "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(GachaController::PercentText(c.percent), c.text) << c.percent;
}

// Paid draws: balances at the edge of the price, and what each leaves.
TEST_F(GachaScreenTest, PaidDrawsChargeThePriceOrSayWhatIsMissing) {
    // Free diamonds go before paid ones: at a price of 100, 50 free and 60 paid leave 0 and 10.
    // The refused rows are just short, such as 60 + 39 = 99 against 100, or hold plenty of the
    // other currency, which must not be used instead.
    struct Case {
        int gacha, draws, cloth, freeDiamonds, paidDiamonds;
        bool drawn;
        int clothAfter, freeAfter, paidAfter;
    } cases[] = {
        {1, 1, 1000, 0, 0, true, 0, 0, 0},
        {1, 1, 999, 0, 0, false, 999, 0, 0},
        {1, 11, 10000, 5, 5, true, 0, 5, 5},
        {1, 11, 9999, 0, 0, false, 9999, 0, 0},
        {2, 1, 0, 4, 6, true, 0, 0, 0},
        {2, 1, 500, 9, 0, false, 500, 9, 0},
        {2, 1, 0, 0, 10, true, 0, 0, 0},
        {2, 11, 0, 50, 60, true, 0, 10, 0},
        {2, 11, 20000, 60, 39, false, 20000, 60, 39},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gacha " << c.gacha << " x" << c.draws << " cloth " << c.cloth
                                        << " diamonds " << c.freeDiamonds << "+" << c.paidDiamonds);
        // One screen serves all the cases, so each sets its own gacha and balances and clears the
        // recorded charges.
        G().SwitchGacha(c.gacha);
        Main().Coin = c.cloth;
        Main().Diamond = c.freeDiamonds;
        Wallet().DiamondCount = c.paidDiamonds;
        backend.subtracts.clear();
        // Prizes pile up from case to case, so a draw is judged by the rise in counts and not by
        // their totals.
        const auto before = StoredCounts();
        if (c.draws == 1)
            G().DrawGacha();
        else
            G().DrawGacha_Eleven();
        tp.DrainMainThread();  // the backend's answer
        const std::string popup = PopupText();
        EXPECT_EQ(Main().Coin, c.clothAfter);
        EXPECT_EQ(Main().Diamond, c.freeAfter);
        EXPECT_EQ(Wallet().DiamondCount, c.paidAfter);
        EXPECT_EQ(Raised(before, StoredCounts()), c.drawn ? c.draws : 0);
        if (c.drawn) {
            EXPECT_EQ(popup, "");
            EXPECT_EQ(DismissReveals().size(), static_cast<size_t>(c.draws));
            // A cloth payment is saved before the draw.
            EXPECT_EQ(PlayerDataEntity(tp.save.GetText(PlayerDataEntity::Key).value_or("")).Coin, c.clothAfter);
            // The backend is asked once, for the paid part alone: 6, 10 and 50 in these cases.
            // Diamonds that were free are not sent to it.
            if (c.gacha == 2 && c.paidDiamonds > 0) {
                EXPECT_EQ(backend.subtracts, std::vector<int>{c.paidDiamonds - c.paidAfter});
            }
        } else {
            // The cloth notice is one line, while the diamond notice adds a second one pointing to
            // the shop.
            EXPECT_EQ(popup, c.gacha == 1 ? Tr(TranslationIds::NotEnoughCloth)
                                          : Tr(TranslationIds::NotEnoughDiamonds) + "\n" +
                                                Tr(TranslationIds::GetDiamondsInShop));
            // A refusal has to come before the backend is asked for anything.
            EXPECT_TRUE(backend.subtracts.empty());
            ASSERT_NE(OpenPopup(), nullptr);
            // The notice is closed before the next case, which would otherwise read its text as
            // its own.
            OpenPopup()->_btnOk->Click();
            engine.RunFrames(3);
        }
    }
}

TEST_F(GachaScreenTest, RevealShowsThePrizesThumbnailNameAndRarity) {
    // One prize only: the second cloth top.
    auto& rows = SVC::MasterData().MasterData->GachaDetailList;
    // With a single row left for gacha 1 the random pick has one possible result. The rows of
    // other gachas stay.
    std::erase_if(rows, [](const GachaDetailEntity& r) { return r.Id == 1 && r.Name != "T1_00002"; });
    // Guards against the shipped data losing or doubling this row, which would make the draw fail
    // or the checks mean something else.
    ASSERT_EQ(std::count_if(rows.begin(), rows.end(), [](auto& r) { return r.Id == 1; }), 1);
    Enter(1);
    Main().Coin = 1000;
    G().DrawGacha();
    engine.RunFrames(3);
    ItemEffect* reveal = ItemEffect::main.Get();
    ASSERT_TRUE(reveal && reveal->IsPlaying);
    // The prize is read after the draw, so its count already includes the copy just won: 1 for an
    // item not owned before.
    const CostumeParts prize = SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Tops1, "T1_00002").at(0);
    EXPECT_EQ(reveal->m_ItemName.Get()->text, prize.CostumeName);
    EXPECT_EQ(reveal->m_ItemImage.Get()->sprite.name, "T1_00002");
    EXPECT_TRUE(reveal->_tileObject.Get() && reveal->_tileObject.Get()->activeSelf());
    EXPECT_EQ(prize.Count, 1);
}

// A prize whose thumbnail sheet cannot load is revealed all the same, by name
// and rarity over an empty picture, and counted once.
TEST_F(GachaScreenTest, APrizeWhoseThumbnailCannotLoadIsStillRevealed) {
    auto& rows = SVC::MasterData().MasterData->GachaDetailList;
    std::erase_if(rows, [](const GachaDetailEntity& r) { return r.Id == 1 && r.Name != "T1_00002"; });
    // This replaces the good sheet the fixture registered for the prize's type, and is done before
    // the screen can ask for it.
    assets.SetBroken("thumb_Tops1");
    Enter(1);
    Main().Coin = 1000;
    G().DrawGacha();
    engine.RunFrames(3);
    ItemEffect* reveal = ItemEffect::main.Get();
    ASSERT_TRUE(reveal && reveal->IsPlaying);
    const CostumeParts prize = SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Tops1, "T1_00002").at(0);
    EXPECT_EQ(reveal->m_ItemName.Get()->text, prize.CostumeName);
    EXPECT_FALSE(reveal->m_ItemImage.Get()->sprite.IsValid());
    EXPECT_FALSE(reveal->m_ItemImage.Get()->enabled()) << "an empty place, not a plain box";
    EXPECT_EQ(prize.Count, 1);
    // The reveal without a picture must still end when dismissed, and no second one may follow.
    EXPECT_EQ(DismissReveals().size(), 1u);
}

TEST_F(GachaScreenTest, SamePrizeTwiceInOneDrawCountsTwiceAndElevenRevealsFollowInTurn) {
    auto& rows = SVC::MasterData().MasterData->GachaDetailList;
    std::erase_if(rows, [](const GachaDetailEntity& r) { return r.Id == 1 && r.Name != "T1_00002"; });
    // Three copies are owned beforehand, so eleven more must give 14; counting the repeated prize
    // once per draw would give 4.
    tp.save.SetInt("T1_00002", 3);
    Enter(1);
    Main().Coin = 10000;
    G().DrawGacha_Eleven();
    // The count is checked before a single reveal is dismissed, so the award does not wait for the
    // animations.
    EXPECT_EQ(tp.save.GetInt("T1_00002"), 14);
    const auto names = DismissReveals();
    EXPECT_EQ(names.size(), 11u);
    int gachaLines = 0;
    // The log lines of the reveals contain ガチャ. Lines with 回の抽選結果 are left out, so that a summary
    // of the draw is not counted as a reveal.
    for (const auto& entry : tp.log.lines)
        if (const std::string& line = entry.message;
            line.find("ガチャ") != std::string::npos && line.find("回の抽選結果") == std::string::npos)
            ++gachaLines;
    EXPECT_EQ(gachaLines, 11);  // every reveal's after-action ran once
}

// A prize already owned near the int limit counts up to the limit and no
// further, however many copies one draw hands out.
TEST_F(GachaScreenTest, APrizeOwnedNearTheLimitStopsAtTheLimit) {
    auto& rows = SVC::MasterData().MasterData->GachaDetailList;
    std::erase_if(rows, [](const GachaDetailEntity& r) { return r.Id == 1 && r.Name != "T1_00002"; });
    struct Case {
        const char* what;
        int owned;
        bool eleven;
        int after;
    };
    // The third case would reach INT_MAX + 5 and must stop at INT_MAX; the fourth adds 11 to
    // INT_MAX - 12 and ends at INT_MAX - 1, so the limit must not be applied too early.
    const Case cases[] = {
        {"one draw lands exactly on the limit", INT_MAX - 1, false, INT_MAX},
        {"one draw at the limit", INT_MAX, false, INT_MAX},
        {"eleven draws, over by five", INT_MAX - 6, true, INT_MAX},
        {"eleven draws one short stay one short", INT_MAX - 12, true, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owned count is written before the screen is entered anew, so each case starts from
        // its own number.
        tp.save.SetInt("T1_00002", c.owned);
        Enter(1);
        Main().Coin = 10000;
        c.eleven ? G().DrawGacha_Eleven() : G().DrawGacha();
        EXPECT_EQ(tp.save.GetInt("T1_00002"), c.after);
        // The reveals are cleared so that none is left playing when the next case draws.
        DismissReveals();
    }
}

TEST_F(GachaScreenTest, AFreeDrawChargesNothingAndStampsTheTimeAfterTheAward) {
    // The diamond gacha is used with balances that could pay for a draw, so a charge made by
    // mistake would show.
    Enter(2);
    Main().Coin = 5000;
    Main().Diamond = 50;
    const auto before = StoredCounts();
    tp.log.Clear();
    G().DrawGacha_Ads();
    engine.RunFor(0.5);  // the video is watched to the end
    EXPECT_EQ(network.videosShown, 1);
    EXPECT_EQ(Main().Coin, 5000);
    EXPECT_EQ(Main().Diamond, 50);
    // Exactly one prize is handed out for one watched video.
    EXPECT_EQ(Raised(before, StoredCounts()), 1);
    EXPECT_EQ(Main().AdGachaTime, Utils::Time::ToStoredText(Platform::Clock().Now()));
    EXPECT_EQ(DismissReveals().size(), 1u);
}

TEST_F(GachaScreenTest, TheFreeDrawButtonCoolsDownForAnHourAfterUse) {
    Enter(1);
    // This test goes through the real button, so the button's link to the free draw is checked
    // along with its timer.
    GameObject* button = GameObject::Find("AdGachaButton");
    ASSERT_NE(button, nullptr);
    AdButtonController* ad = button->GetComponent<AdButtonController>();
    ASSERT_TRUE(ad && ad->IsADGacha);
    EXPECT_TRUE(ad->_targetButton.Get()->interactable);
    ASSERT_TRUE(ad->_targetButton.Get()->Click());
    engine.RunFor(0.5);
    EXPECT_FALSE(ad->_targetButton.Get()->interactable);
    // Half a second after the press, less than an hour is left and the label reads 0:59 and some
    // seconds. The seconds are cut off because they depend on the frames run.
    EXPECT_EQ(ad->_atTimer.Get()->text.substr(0, 5), "0:59:");
    // The press saved the time at once.
    EXPECT_NE(PlayerDataEntity(tp.save.GetText(PlayerDataEntity::Key).value_or("")).AdGachaTime, "");
    EXPECT_EQ(DismissReveals().size(), 1u);
}

TEST_F(GachaScreenTest, WithNoVideoTheFreeDrawWaitsForOkOnTheNotice) {
    Enter(1);
    // Both steps are needed: entering the screen may already have loaded a video, which the reset
    // below drops, and turning fill off keeps a new one from loading.
    network.fill = false;
    // No video loaded (none will load either): nothing is drawn until the notice's OK.
    const auto before = StoredCounts();
    AdCore::Instance()->rewardedAd.reset();
    G().DrawGacha_Ads();
    engine.RunFrames(3);  // the no-video notice opens only a second later
    EXPECT_EQ(Raised(before, StoredCounts()), 0);
    // The cooldown must not start either while the player has been given nothing.
    EXPECT_EQ(Main().AdGachaTime, "");
    // Pressing OK on the notice grants the draw after all.
    engine.RunFor(1.2);
    // The 1.2 seconds just run pass the one second delay, so the notice must be open by now.
    ASSERT_NE(OpenPopup(), nullptr);
    ASSERT_TRUE(OpenPopup()->_btnOk->Click());
    engine.RunFrames(3);
    EXPECT_EQ(Raised(before, StoredCounts()), 1);
    EXPECT_NE(Main().AdGachaTime, "");
}

TEST_F(GachaScreenTest, ADrawThatCannotHandOutItsPrizesChargesNothing) {
    // With each lot of gacha 1 at 0 there is no weight to pick a prize by.
    for (GachaDetailEntity& r : SVC::MasterData().MasterData->GachaDetailList)
        if (r.Id == 1) r.Lot = 0;
    Enter(1);
    Main().Coin = 1000;
    const auto before = StoredCounts();
    G().DrawGacha();
    // The balance covers the price of 1000, so it stays whole just because the failed draw came
    // before the payment.
    EXPECT_EQ(Main().Coin, 1000);
    EXPECT_EQ(Raised(before, StoredCounts()), 0);
    // A prize naming no costume item is refused the same way.
    for (GachaDetailEntity& r : SVC::MasterData().MasterData->GachaDetailList)
        if (r.Id == 1) {
            // The lot goes back to 1 so that the pick succeeds and the draw fails on the unknown
            // name instead.
            r.Lot = 1;
            r.Name = "T1_99999";
        }
    G().DrawGacha();
    EXPECT_EQ(Main().Coin, 1000);
    EXPECT_EQ(Raised(before, StoredCounts()), 0);
}

TEST_F(GachaScreenTest, RateTextListsEveryRowWithItsShare) {
    auto& rows = SVC::MasterData().MasterData->GachaDetailList;
    // Two rows are copied out first, because the list they come from is emptied of gacha 1 below.
    std::vector<GachaDetailEntity> two;
    for (const GachaDetailEntity& r : rows)
        if (r.Id == 1 && two.size() < 2) two.push_back(r);
    // Lots of 1 and 3 add up to 4, so the shares are 1/4 = 25.00% and 3/4 = 75.00%.
    two[0].Lot = 1;
    two[1].Lot = 3;
    std::erase_if(rows, [](const GachaDetailEntity& r) { return r.Id == 1; });
    rows.insert(rows.end(), two.begin(), two.end());
    // Gacha 5 has rows but no gacha row: an empty name heads its list.
    GachaDetailEntity extra = two[0];
    // Shares are taken within one gacha: this lone row gets 100.00% of gacha 5 and leaves the 25
    // and 75 of gacha 1 alone.
    extra.Id = 5;
    rows.push_back(extra);
    Enter(1);
    // The list shows the costume's display name, not the row's own name, so the expected text
    // looks it up the same way.
    auto name = [](const GachaDetailEntity& r) {
        return SVC::MasterData().GetSelectCostumeParts(*CostumeDataTypeFromName(r.Type), r.Name).at(0).CostumeName;
    };
    // A full-width space parts name and share, and each row ends with a line break, the last one
    // too.
    const std::string rates = name(two[0]) + "　25.00%\n" + name(two[1]) + "　75.00%\n";
    EXPECT_EQ(G()._detailText.Get()->text, Tr(TranslationIds::ClothGachaTitle) + "\n\n" + rates);

    // An unknown number hides both groups and keeps the gacha.
    G().SwitchGacha(3);
    EXPECT_EQ(G().gachaID, 1);
    for (auto* group : {&G()._NormalObjects, &G()._RareObjects})
        for (const Ref<GameObject>& o : *group) EXPECT_FALSE(o.Get()->activeSelf());
    EXPECT_EQ(G()._detailText.Get()->text, Tr(TranslationIds::ClothGachaTitle) + "\n\n" + rates);

    // The number is written directly, since SwitchGacha keeps the old gacha when given a number it
    // does not know.
    G().gachaID = 5;
    G().OpenGachaDetail();
    EXPECT_EQ(G()._detailText.Get()->text, "\n\n" + name(extra) + "　100.00%\n");
}

TEST_F(GachaScreenTest, ThePickedGachaOpensAndSurvivesTheScreen) {
    // The pick made on the selection screen goes into the shared service and is handed on to Enter
    // from there.
    GameObject::Create("Select").AddComponent<GachaSelect>().SelectGacha(2);
    Enter(SVC::Gacha().CurrentGachaId);
    EXPECT_EQ(G().gachaID, 2);
    // To be seen, an object needs its parents active as well; to be hidden, its own flag is
    // enough.
    for (const Ref<GameObject>& o : G()._RareObjects) EXPECT_TRUE(o.Get()->activeInHierarchy());
    for (const Ref<GameObject>& o : G()._NormalObjects) EXPECT_FALSE(o.Get()->activeSelf());
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // text begins with the title.
    EXPECT_EQ(G()._detailText.Get()->text.rfind(Tr(TranslationIds::DiamondGachaTitle) + "\n\n", 0), 0u);
    G().SwitchGacha(1);
    EXPECT_EQ(SVC::Gacha().CurrentGachaId, 2);  // tabs on the screen do not change the pick
}

// On a phone with a notch and a home bar as on one without, the gacha screens'
// controls lie in the safe area below the currency header, and none of them
// overlaps another or the header's donation-box icon.
TEST_F(GachaScreenTest, TheControlsKeepClearOfTheHeaderItsIconAndANotch) {
    engine::DesktopScreen screen;
    Platform::Services().screen = &screen;
    struct Screen {
        const char* scene;
        std::function<void()> layout;
        std::vector<std::string> controls;
    } screens[] = {
        {"Gacha",
         GachaLayout,
         {"ClothTab", "DiamondTab", "RateButton", "DiamondMachine", "SingleButton", "ElevenButton", "AdGachaButton",
          "ReturnButton"}},
        {"GachaSelect", GachaSelectLayout, {"SelectTitle", "SelectCloth", "SelectDiamond", "ReturnButton"}},
    };
    // The comparisons are strict, so controls that merely touch do not overlap: one ending at x =
    // 100 and one starting there give 100 > 100, which is false.
    auto overlap = [](const Rect& a, const Rect& b) {
        return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
               std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
    };
    for (const ScreenInsets insets : {ScreenInsets{}, engine::DesktopScreen::kNotch}) {
        // The insets are set before the scene loads, because the layout places its controls while
        // it is being built.
        screen.SetInsets(insets);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.scene) + (insets.top > 0 ? ", notch" : ", no notch"));
            // The diamond gacha is picked because DiamondMachine is among the controls looked for.
            SVC::Gacha().CurrentGachaId = 2;
            // The layout function is copied into the lambda, so the registered scene does not
            // depend on the table of this test.
            SceneManager::RegisterScene(s.scene, 4, [layout = s.layout] {
                CommonLayout::BuildHeader();
                layout();
            });
            SceneManager::LoadScene(s.scene);
            engine::World::Current().ApplyPendingSceneChange();
            engine.RunFrames(2);
            std::vector<std::pair<std::string, Rect>> placed;
            for (const std::string& name : s.controls) {
                GameObject* obj = GameObject::Find(name);
                ASSERT_NE(obj, nullptr) << name;
                const Rect r = obj->transform().ScreenRect();
                // y grows downwards from the top of a screen 1920 high, so a control's top is held
                // against the notch plus the header, and its bottom against the home bar.
                EXPECT_GE(r.y, insets.top + CommonLayout::HeaderHeight) << name << " below the header";
                EXPECT_LE(r.y + r.h, 1920 - insets.bottom) << name << " above the home bar";
                placed.emplace_back(name, r);
            }
            // The icon joins the list after the bounds checks, because it sits in the header and
            // would fail them.
            GameObject* icon = GameObject::Find("Bokinbako");
            ASSERT_NE(icon, nullptr);
            placed.emplace_back("Bokinbako", icon->transform().ScreenRect());
            // Starting j at i + 1 compares each pair once and nothing with itself: 36 pairs for
            // the nine rectangles of the gacha screen, 10 for the five of the selection screen.
            for (size_t i = 0; i < placed.size(); ++i)
                for (size_t j = i + 1; j < placed.size(); ++j)
                    EXPECT_FALSE(overlap(placed[i].second, placed[j].second))
                        << placed[i].first << " and " << placed[j].first;
        }
    }
}

}  // namespace
