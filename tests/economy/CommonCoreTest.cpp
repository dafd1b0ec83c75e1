// The currency header and diamond payment: paid diamonds first, the "N0"
// counters, the refresh after a scene load, the donation-box icon and the
// screenshot share.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/Utils.h"
#include "economy/CommonCore.h"
#include "economy/BusyWhilePaying.h"
#include "economy/CommonLayout.h"
#include "core/NumberFormat.h"
#include "engine/DesktopAppInfo.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/MainThread.h"
#include "platform/GameBackend.h"
#include "platform/SceneManager.h"
#include "platform/ScreenCapture.h"
#include "platform/Settings.h"
#include "platform/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "services/WalletCore.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// Keeps every currency request; answers one when the test says so.
class RecordingBackend final : public IGameBackend {
public:
    // Runs in parallel with answers: entry i holds the amount of request i and there its two
    // callbacks. Clear both together, or the indexes no longer match.
    std::vector<int> subtracts;
    std::vector<std::pair<Success<ModifyUserVirtualCurrencyResult>, Failure>> answers;
    void Accept(size_t i, int balance) {
        // Copies the callback out, so the posted answer still works if answers is cleared before
        // it runs. at() throws when there was no such request, which fails the test at the spot.
        auto ok = answers.at(i).first;
        const int change = -subtracts.at(i);
        Platform::MainThread().Post([ok, balance, change] { ok({"DI", balance, change, false}); });
    }
    void Refuse(size_t i) {
        auto err = answers.at(i).second;
        // Posted like an acceptance, so a refusal too reaches the payment only when the main
        // thread's queue is drained.
        Platform::MainThread().Post([err] {
            err(BackendError{BackendErrorKind::InsufficientFunds, "Subtract", "no"});
        });
    }
    void LoginWithCustomID(const std::string&, bool, Success<LoginResult>, Failure) override {}
    void AddUserVirtualCurrency(const std::string&, int, const std::string&, Success<ModifyUserVirtualCurrencyResult>,
                                Failure) override {}
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string&,
                                     Success<ModifyUserVirtualCurrencyResult> ok, Failure err) override {
        EXPECT_EQ(code, "DI");
        // Neither callback is called here. The payment stays open until Accept or Refuse, which
        // lets a test look at the state in between.
        subtracts.push_back(amount);
        answers.emplace_back(ok, err);
    }
    void GetUserInventory(Success<GetUserInventoryResult>, Failure) override {}
};

struct Shared {
    std::string text, url, image;
};
class RecordingShare final : public IShare {
public:
    std::vector<Shared> shares;
    void Share(const std::string& text, const std::string& url, const std::string& imagePath) override {
        shares.push_back({text, url, imagePath});
    }
};

// Writes a small file in place of the screen, or fails.
class FakeCapture final : public IScreenCapture {
public:
    bool works = true;
    int captures = 0;
    bool CaptureToFile(const std::string& path) override {
        // Counts the attempt before it may fail, so captures also covers failed ones.
        ++captures;
        if (!works) return false;
        std::ofstream(path) << "png";
        return true;
    }
};

class CommonCoreTest : public ::testing::Test {
protected:
    CommonCoreTest()
        : engine(tp.clock, tp.mainThread),
          settings(nlohmann::json{{"language", "en"}}),
          app("1.0.0", dir.Path(), true) {
        tp.services.backend = &backend;
        tp.services.share = &share;
        tp.services.capture = &capture;
        tp.services.settings = &settings;
        tp.services.app = &app;
        Platform::Install(tp.services);
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        SceneManager::RegisterScene("One", 0, [] {
            CommonLayout::BuildHeader();
            GameObject::Create("Services").AddComponent<WalletCore>();
        });
        SceneManager::RegisterScene("Two", 1, [] { GameObject::Create("TwoRoot"); });
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        Load("One");
        engine.Frame();  // the tables arrive; the header's first frame
        core = CommonCore::Instance();
        wallet = WalletCore::Instance();
    }

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
    static std::string TextOf(const Ref<Text>& label) { return label.Get() ? label.Get()->text : "<none>"; }
    PlayerDataEntity& Main() { return SVC::PlayerData().Main; }

    TestPlatform tp;
    engine::Engine engine;
    // Must be declared before app, whose constructor takes its path.
    TempDir dir;
    Settings settings;
    engine::DesktopAppInfo app;
    FakeAssetLoader assets;
    RecordingBackend backend;
    RecordingShare share;
    FakeCapture capture;
    CommonCore* core = nullptr;
    WalletCore* wallet = nullptr;
};

TEST_F(CommonCoreTest, PayDiamondGrantsOnlyOnceTheBackendTookThePaidPart) {
    // None means a request was sent and is left waiting; NoRequest means the payment must be
    // settled, or turned down, without asking the backend.
    enum Answer { None, Accept, Refuse, NoRequest };
    struct Case {
        const char* what;
        int paid, free, price;
        Answer answer;
        std::vector<int> subtracts;
        int paidAfter, freeAfter;
        bool granted;
    };
    // With 30 paid and 500 free diamonds a price of 100 sends 30 to the backend and takes 70 of
    // the free ones, leaving 430. Those 70 may go only with the acceptance; after a refusal both
    // balances are as before.
    const Case cases[] = {
        {"paid only, more than the price", 250, 500, 100, Accept, {100}, 150, 500, true},
        {"paid only, exactly the price", 100, 500, 100, Accept, {100}, 0, 500, true},
        {"free only: at once", 0, 500, 100, NoRequest, {}, 0, 400, true},
        {"mixed: the free part with the accepted paid part", 30, 500, 100, Accept, {30}, 0, 430, true},
        {"mixed, refused: nothing charged, nothing granted", 30, 500, 100, Refuse, {30}, 30, 500, false},
        {"not enough: refused before anything is sent", 30, 50, 100, NoRequest, {}, 30, 50, false},
        {"nothing to pay", 0, 10, 0, NoRequest, {}, 0, 10, true},
        {"a negative price is refused", 5, 10, -3, NoRequest, {}, 5, 10, false},
        // Last: it leaves the payment waiting.
        {"mixed, no answer yet: nothing charged or granted", 30, 500, 100, None, {30}, 30, 500, false},
    };
    ASSERT_NE(core, nullptr);
    ASSERT_NE(wallet, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins without a save and with empty request lists, so request 0 is the one
        // this case made.
        tp.save.DeleteAll();
        backend.subtracts.clear();
        backend.answers.clear();
        wallet->DiamondCount = c.paid;
        Main().Diamond = c.free;
        // Brings the header to this case's balances, since changing the fields doesn't redraw it.
        // The last check then also holds for the payments that change nothing.
        core->ReflashHeader();
        bool granted = false;
        core->PayDiamond(c.price, [&] { granted = true; });
        // Checked before any answer is posted: a payment with a paid part must not have called
        // back yet, while a purely free one may already have done so.
        EXPECT_FALSE(granted && !c.subtracts.empty()) << "granted before the backend answered";
        EXPECT_EQ(backend.subtracts, c.subtracts);
        if (c.answer == Accept) backend.Accept(0, c.paidAfter);
        if (c.answer == Refuse) backend.Refuse(0);
        tp.DrainMainThread();
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(wallet->DiamondCount, c.paidAfter);
        EXPECT_EQ(Main().Diamond, c.freeAfter);
        // Only the unanswered payment is still open. It has to be the last case, because a waiting
        // payment keeps the next one from starting.
        EXPECT_EQ(core->IsPaying(), c.answer == None);
        // The header shows the backend's balance as soon as it answers.
        EXPECT_EQ(TextOf(core->_diamond), NumberFormat::N0(c.paidAfter + c.freeAfter));
    }
}

TEST_F(CommonCoreTest, MixedPaymentLogsTheFreePartAndARefusalTellsThePlayer) {
    wallet->DiamondCount = 30;
    Main().Diamond = 500;
    ASSERT_TRUE(core->CanPayDiamond(100));
    core->PayDiamond(100, nullptr);
    // A second purchase while the first waits is not started.
    EXPECT_FALSE(core->PayDiamond(10, nullptr));
    backend.Accept(0, 0);
    tp.DrainMainThread();
    EXPECT_TRUE(tp.log.Contains("無償ダイヤ70個を消費しました"));
    // 500 free less the 70 logged above, with 0 paid left, gives 430. The check for 431 then asks
    // for one more than there is.
    EXPECT_EQ(core->TotalDiamond(), 430);
    EXPECT_FALSE(core->CanPayDiamond(431));

    EXPECT_NE(CommonCore::PurchaseFailedMessage(false).find("did not go through"), std::string::npos);
    EXPECT_NE(CommonCore::PurchaseFailedMessage(true).find("No diamonds were used"), std::string::npos);
}

TEST_F(CommonCoreTest, ABuyingButtonIsDimmedAndDisabledWhileItsPaymentWaits) {
    GameObject& buy = GameObject::Create("Buy");
    Button& button = buy.AddComponent<Button>();
    buy.AddComponent<BusyWhilePaying>();
    engine.Frame();
    const CanvasGroup* group = buy.GetComponent<CanvasGroup>();
    // The group may not exist before the first payment, so none at all counts as undimmed. It is
    // looked up again below for the same reason.
    EXPECT_TRUE(group == nullptr || group->alpha == 1.0f);

    wallet->DiamondCount = 100;
    Main().Diamond = 0;
    ASSERT_TRUE(core->PayDiamond(10, nullptr));
    // The button follows the payment state once per frame, so both the dimming and the return to
    // normal need a frame before they can be seen.
    engine.Frame();
    group = buy.GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(button.interactable);
    EXPECT_LE(group->alpha, 0.5f) << "the whole control shows that it is busy";

    // The balance after the payment: 100 less 10. The answer itself arrives only with the drain.
    backend.Accept(0, 90);
    tp.DrainMainThread();
    engine.Frame();
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST(NumberFormatTest, N0GroupsThousands) {
    // The minus sign is no digit, so -999 gets no comma. INT64_MIN has no positive counterpart in
    // 64 bits, so it fails if the number is simply negated first.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {2147483647, "2,147,483,647"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(NumberFormat::N0(value), text) << value;
}

TEST_F(CommonCoreTest, HeaderShowsRankExperienceAndBalances) {
    Main().Exp = 300;
    Main().Coin = 12345;
    Main().Diamond = 1200;
    wallet->DiamondCount = 34;
    // The test changes the fields directly, so the header has to be told. It adds both kinds of
    // diamonds: 1200 free and 34 paid show as 1,234.
    core->ReflashHeader();
    // Rank 3 ends at 420 experience; the gauge compares the totals.
    EXPECT_EQ(TextOf(core->_rank), "3");
    EXPECT_EQ(TextOf(core->_life), "300/420");
    ASSERT_NE(core->_rankGauge.Get(), nullptr);
    EXPECT_NEAR(core->_rankGauge->fillAmount, 300.0f / 420.0f, 1e-5);
    EXPECT_EQ(TextOf(core->_paper), "12,345");
    EXPECT_EQ(TextOf(core->_diamond), "1,234");
}

TEST_F(CommonCoreTest, HeaderRefreshesAfterEverySceneLoadAndSurvivesIt) {
    Main().Coin = 5000;
    Main().Exp = 100;
    EXPECT_EQ(TextOf(core->_paper), "0");  // no per-frame refresh
    engine.Frame();
    EXPECT_EQ(TextOf(core->_paper), "0");

    // No frame is run after this load, so the new texts come from the scene change itself. 100
    // experience gives rank 2.
    Load("Two");
    EXPECT_EQ(CommonCore::Instance(), core);
    EXPECT_EQ(TextOf(core->_paper), "5,000");
    EXPECT_EQ(TextOf(core->_rank), "2");
    EXPECT_TRUE(tp.log.Contains("パラメータを読み込みます"));

    // Back to the first scene: its copy of the header removes itself.
    Main().Coin = 1234567;
    // Scene One builds its own header again, and the frame lets that copy go. The first header
    // must be the one left, already showing the new cloth.
    Load("One");
    engine.Frame();
    EXPECT_EQ(GameObject::FindObjectsOfType<CommonCore>().size(), 1u);
    EXPECT_EQ(CommonCore::Instance(), core);
    EXPECT_EQ(TextOf(core->_paper), "1,234,567");
}

TEST_F(CommonCoreTest, FirstFrameReadsTheRecordsAgain) {
    // The header's first frame re-reads the stored records, whatever was loaded before.
    Main().Coin = 77;
    SVC::PlayerData().SavePlayerData();
    // Memory now says 1 and the save says 77, so the number shown later tells which of the two was
    // read.
    Main().Coin = 1;
    SceneManager::RegisterScene("Fresh", 2, [] { CommonLayout::BuildHeader(); });
    // The old header has to be gone, with a frame to finish its removal; otherwise the new one
    // would take itself for a copy and disappear.
    GameObject::Destroy(&core->gameObject());
    engine.Frame();
    Load("Fresh");
    engine.Frame();
    ASSERT_NE(CommonCore::Instance(), nullptr);
    EXPECT_EQ(Main().Coin, 77);
    EXPECT_EQ(TextOf(CommonCore::Instance()->_paper), "77");
}

// Builds its own small setup because the fixture loads the tables before the header can be seen
// without them. Until they arrive the rank stays empty while the cloth is already shown.
TEST(CommonCoreTablesTest, TheRankFollowsWhenTheTablesArriveAfterTheHeader) {
    TestPlatform tp;
    engine::Engine engine(tp.clock, tp.mainThread);
    FakeAssetLoader assets;
    assets.Install();
    assets.SetText("GameMaster", ShippedMasterText());
    CommonLayout::BuildHeader();
    SVC::PlayerData().Main.Coin = 0;
    engine.Frame();  // the header's first frame, without the rank rows
    CommonCore* core = CommonCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->_rank->text, "");
    EXPECT_EQ(core->_paper->text, "0");
    SVC::PlayerData().Main.Exp = 250;
    SVC::MasterData().LoadMasterDataAsyncIfNeeded();
    // No scene is loaded and no refresh is called, so the header must notice the tables by itself.
    // 250 experience lies in rank 3, which ends at 420.
    engine.RunFrames(3);
    EXPECT_EQ(core->_rank->text, "3");
    EXPECT_EQ(core->_life->text, "250/420");
    EXPECT_EQ(assets.Requests("GameMaster"), 1);  // the header asks for nothing itself
}

TEST_F(CommonCoreTest, DonationBoxIconAnimatesOnceTheBoxHasFilled) {
    const DateTime now = tp.clock.Now();
    auto stored = [&](double minutesAgo) { return Utils::Time::ToStoredText(now.AddSeconds(-minutesAgo * 60)); };
    struct Case {
        const char* what;
        std::string time;
        int tutorialFlag, tutorialSteps;
        bool ready;
    };
    // The box is ready from exactly 100 minutes on, or when no readable time is stored. A tutorial
    // under way overrides that: flag 5 of 22 steps gives false for a box that counts as full, and
    // 22 of 22 is finished.
    const Case cases[] = {
        {"never emptied", "", 0, 0, true},
        {"emptied 99 minutes ago", stored(99), 0, 0, false},
        {"emptied 100 minutes ago", stored(100), 0, 0, true},
        {"emptied 3 hours ago", stored(180), 0, 0, true},
        {"unreadable time counts as never emptied", "yesterday", 0, 0, true},
        {"during the tutorial", "", 5, 22, false},
        {"tutorial just finished", stored(100), 22, 22, true},
    };
    for (const Case& c : cases) {
        PlayerDataEntity main;
        main.BokinbakoTime = c.time;
        main.TutorialFlag = c.tutorialFlag;
        // Takes the time and the number of tutorial steps as arguments, so the rule can be tried
        // on a plain record without changing the clock or the tables.
        EXPECT_EQ(CommonCore::IsBokinbakoReady(main, now, c.tutorialSteps), c.ready) << c.what;
    }
    // The header's icon follows at each refresh.
    Main().BokinbakoTime = stored(99);
    core->ReflashHeader();
    ASSERT_NE(core->_bokinbako.Get(), nullptr);
    EXPECT_FALSE(core->_bokinbako->GetBool("IsPlay"));
    // Moves the clock by 60 seconds, from 99 to 100 minutes since the emptying. The icon changes
    // with the refresh that follows.
    tp.clock.ShiftWallClock(60);
    core->ReflashHeader();
    EXPECT_TRUE(core->_bokinbako->GetBool("IsPlay"));
}

TEST_F(CommonCoreTest, ShareTakesOneScreenshotAndSharesItOnce) {
    core->SNSShare();
    core->SNSShare();  // pressed twice quickly
    engine.RunFor(1);
    core->SNSShare();  // still running? no: the first share has finished by now
    engine.RunFor(1);
    // Three presses give two shares: the second falls into the first one's run and is dropped, and
    // the third starts a new one. The captures match, so the dropped press took no picture either.
    ASSERT_EQ(share.shares.size(), 2u);
    EXPECT_EQ(capture.captures, 2);
    const std::string path = dir.File(CommonCore::ScreenShotFileName);
    EXPECT_EQ(share.shares[0].text, "#Tavlo");
    EXPECT_EQ(share.shares[0].url, "");
    EXPECT_EQ(share.shares[0].image, path);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(CommonCoreTest, FailedScreenshotStillSharesButNeverAnOldPicture) {
    const std::string path = dir.File(CommonCore::ScreenShotFileName);
    // The old file has the name the new screenshot would get, so a share that merely looked for
    // the file would find this one and send it.
    std::ofstream(path) << "an earlier screenshot";
    capture.works = false;
    core->SNSShare();
    engine.RunFor(1);
    EXPECT_TRUE(share.shares.empty());  // waits up to two seconds for the file
    // Brings the wait to three seconds, past the two-second limit. The share then goes out with
    // the path although no file is there.
    engine.RunFor(2);
    ASSERT_EQ(share.shares.size(), 1u);
    EXPECT_EQ(share.shares[0].image, path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The routine must be cleared after a failure too, since a running one makes further presses
    // do nothing.
    EXPECT_FALSE(core->m_ScreenShotRoutine);
}

}  // namespace
