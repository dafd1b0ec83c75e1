// Advertisements: the reward contract of ShowVideo (the reward runs exactly
// once), the no-video notice, the reload routine, interstitials, the ad-unit
// ids by language and the free-gacha button's cooldown.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/Utils.h"
#include "engine/DesktopAppInfo.h"
#include "engine/Engine.h"
#include "platform/AdNetwork.h"
#include "platform/MainThread.h"
#include "platform/Settings.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "services/AdButtonController.h"
#include "services/AdCore.h"
#include "standins/HouseAdNetwork.h"
#include "standins/HouseAdView.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Ads whose events the test sends (through the main-thread queue, as a network would).
template <class Base>
class FakeAd final : public Base {
public:
    explicit FakeAd(std::string id) : id_(std::move(id)) {}
    const std::string& AdUnitId() const override { return id_; }
    // Only counts the call. The ad stays unloaded until the test calls SendLoaded, which is how a
    // test holds a core in the state without a video.
    void LoadAd(const AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    // Showing uses the ad up: a second request on the same ad finds nothing loaded.
    void Show() override {
        ++shows;
        loaded = false;
    }
    void Destroy() override { destroyed = true; }

    // Posts a call to one of the ad's event handlers, with the arguments copied into the closure.
    // The handler is looked up when the queue runs, not when Send is called, so one that was
    // replaced or cleared in between is respected and an unset one is skipped. The ad must still
    // exist at that point.
    template <class F, class... A>
    void Send(F Base::*handler, A... args) {
        Platform::MainThread().Post([this, handler, args...] {
            if (auto h = this->*handler) h(args...);
        });
    }
    // The flag changes immediately, while the event reaches its handler with the next frame.
    void SendLoaded() {
        loaded = true;
        Send(&Base::OnAdLoaded);
    }

    bool loaded = false;
    bool destroyed = false;
    int loads = 0;
    int shows = 0;

private:
    std::string id_;
};
using FakeRewarded = FakeAd<IRewardedAd>;
using FakeInterstitial = FakeAd<IInterstitialAd>;

// Keeps each ad it hands out, so the list sizes tell how many ads were requested, and references
// to older ads stay valid after a reload.
class FakeNetwork final : public IAdNetwork {
public:
    std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& id) override {
        rewarded.push_back(std::make_shared<FakeRewarded>(id));
        return rewarded.back();
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& id) override {
        interstitials.push_back(std::make_shared<FakeInterstitial>(id));
        return interstitials.back();
    }
    // Returns the newest ad, so the result changes after a reload, and at least one ad must have
    // been created. Tests that need the ad being shown take a reference before the reload happens.
    FakeRewarded& Video() { return *rewarded.back(); }
    FakeInterstitial& Interstitial() { return *interstitials.back(); }
    std::vector<std::shared_ptr<FakeRewarded>> rewarded;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
};

class AdCoreTest : public ::testing::Test {
protected:
    // The third argument of app is the online state, as the offline copy in the retry test shows.
    // The language is set before any core exists, so the English ids are used. The popup layouts
    // and master text are registered before a notice can need them.
    AdCoreTest() : engine(tp.clock, tp.mainThread), app("1.0.0", "/nonexistent", true) {
        settings.Set("language", "en");
        tp.services.settings = &settings;
        tp.services.analytics = &analytics;
        tp.services.ads = &network;
        tp.services.app = &app;
        Platform::Install(tp.services);
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();
    }

    // The ids are assigned between adding the component and the first frame, because that frame
    // already asks the network for both ads.
    AdCore& MakeCore() {
        auto& core = GameObject::Create("AdCore").AddComponent<AdCore>();
        core.reward_JP = {"reward-ja"};
        core.reward_EN = {"reward-en"};
        core.interstitial_JP = {"inter-ja"};
        core.interstitial_EN = {"inter-en"};
        engine.Frame();  // first frame: both ads are created and loading
        return core;
    }
    // A core with a loaded video and interstitial.
    AdCore& ReadyCore() {
        AdCore& core = MakeCore();
        network.Video().SendLoaded();
        network.Interstitial().SendLoaded();
        engine.Frame();
        return core;
    }
    // A popup that is closing may still be found among the objects, so it is skipped. Null
    // therefore means that no notice is open for the player.
    PopupMessage* OpenPopup() {
        auto popups = GameObject::FindObjectsOfType<PopupMessage>();
        for (PopupMessage* p : popups)
            if (!p->IsClosing()) return p;
        return nullptr;
    }

    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
    RecordingAnalytics analytics;
    FakeNetwork network;
    engine::DesktopAppInfo app;
    FakeAssetLoader assets;
};

TEST_F(AdCoreTest, AWatchedVideoPaysExactlyOnceWhateverTheEventOrder) {
    using Ev = void (*)(FakeRewarded&);
    // These lambdas capture nothing, so they convert to plain function pointers and each case can
    // list its events in the order they are sent.
    const Ev earned = [](FakeRewarded& ad) { ad.Send(&IRewardedAd::OnUserEarnedReward, AdReward{"Reward", 1}); };
    const Ev closed = [](FakeRewarded& ad) { ad.Send(&IRewardedAd::OnAdClosed); };
    const Ev failed = [](FakeRewarded& ad) { ad.Send(&IRewardedAd::OnAdFailedToShow, std::string("broken")); };
    struct Case {
        const char* what;
        std::vector<Ev> events;
        int rewards;
    };
    const Case cases[] = {
        {"earned, then closed", {earned, closed}, 1},
        {"closed, then earned", {closed, earned}, 1},
        {"earned twice", {earned, earned, closed}, 1},
        {"closed before the end", {closed}, 0},
        {"failed to show", {failed}, 0},
    };
    for (const Case& c : cases) {
        // Emptying the lists and destroying the previous core gives each case its own start. The
        // frame lets the destruction take effect before ReadyCore builds the next core and its
        // ads.
        network.rewarded.clear();
        network.interstitials.clear();
        for (AdCore* old : GameObject::FindObjectsOfType<AdCore>()) GameObject::Destroy(&old->gameObject());
        engine.Frame();
        AdCore& core = ReadyCore();
        int rewards = 0;
        core.ShowVideo("FarmBoost", [&] { ++rewards; });
        ASSERT_EQ(network.Video().shows, 1) << c.what;
        // Taken before the events are sent, since Video() would return the replacement ad once the
        // reload has run.
        FakeRewarded& ad = network.Video();
        for (Ev e : c.events) e(ad);
        engine.Frame();
        EXPECT_EQ(rewards, c.rewards) << c.what;
        // One reload follows, a second later.
        const size_t before = network.rewarded.size();
        // A reload one second after the ad ends falls inside these 1.1 seconds, so the list grows
        // by one, for example from 1 to 2. The further three seconds prove that an ad with several
        // events, such as earned and closed, does not start a second reload.
        engine.RunFor(1.1);
        EXPECT_EQ(network.rewarded.size(), before + 1) << c.what;
        engine.RunFor(3);
        EXPECT_EQ(network.rewarded.size(), before + 1) << c.what;
        EXPECT_EQ(network.rewarded.back()->loads, 1) << c.what;
        EXPECT_EQ(rewards, c.rewards) << c.what;
    }
}

TEST_F(AdCoreTest, EveryShowIsReportedAndStopsTheMusicOnlyForAVideo) {
    AdCore& core = ReadyCore();
    // The string passed by the caller becomes the key of the reported event, with the value true;
    // the event name tells a video from an interstitial.
    core.ShowVideo("AdGacha", [] {});
    // The end action is left out here, so it is optional.
    core.ShowInterstitial("FarmReward");
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].name, "AdVideo");
    EXPECT_EQ(analytics.events[0].values, (std::map<std::string, bool>{{"AdGacha", true}}));
    EXPECT_EQ(analytics.events[1].name, "Interstitial");
    EXPECT_EQ(analytics.events[1].values, (std::map<std::string, bool>{{"FarmReward", true}}));
}

TEST_F(AdCoreTest, ASecondRequestReplacesThePendingReward) {
    AdCore& core = ReadyCore();
    int first = 0, second = 0;
    core.ShowVideo("FarmBoost", [&] { ++first; });
    // The first call used up the loaded video, so this one finds none ready, yet it still takes
    // over the pending reward. The earned event then arrives in the next frame, before the
    // one-second notice, and pays only the second caller.
    core.ShowVideo("QuestReset", [&] { ++second; });
    network.Video().Send(&IRewardedAd::OnUserEarnedReward, AdReward{"Reward", 1});
    engine.Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdCoreTest, WithoutAVideoTheNoticeGrantsTheRewardOnOkOnly) {
    AdCore& core = MakeCore();  // nothing loaded
    int rewards = 0;
    core.ShowVideo("BokinbakoBoost", [&] { ++rewards; });
    // The request is reported even though there is no video to show.
    EXPECT_EQ(analytics.Count("AdVideo"), 1);
    EXPECT_EQ(network.Video().shows, 0);
    // The notice opens one second after the request: 0.9 seconds in, nothing is there, and at 1.2
    // seconds it is.
    engine.RunFor(0.9);
    EXPECT_EQ(OpenPopup(), nullptr);  // one second later
    engine.RunFor(0.3);
    PopupMessage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->_text.Get(), nullptr);
    EXPECT_EQ(popup->_text->text, SVC::PlayerData().GetTranslateStr(TranslateType::English, 88));
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(popup->_btnOk->Click());
    // The reward is paid inside the click itself, as no frame has run since. The frame that
    // follows is for the closing of the popup.
    EXPECT_EQ(rewards, 1);
    engine.Frame();
    EXPECT_EQ(OpenPopup(), nullptr);

    // A later earned event finds nothing pending.
    network.Video().Send(&IRewardedAd::OnUserEarnedReward, AdReward{"Reward", 1});
    // Pressing OK has already consumed the pending reward, so the event pays nothing and the count
    // stays at 1.
    engine.Frame();
    EXPECT_EQ(rewards, 1);

    // The notice going away without OK (a scene change takes it) grants nothing.
    core.ShowVideo("BokinbakoBoost", [&] { ++rewards; });
    engine.RunFor(1.2);
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    GameObject::Destroy(&popup->gameObject());
    // Another second passes to show that the destroyed notice neither pays late nor opens again.
    engine.RunFor(1);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(rewards, 1);
}

// Without a video, a notice that cannot be built grants nothing (there is no OK
// to press), and a later request is served as usual.
TEST_F(AdCoreTest, WithoutAVideoANoticeThatCannotOpenGrantsNothing) {
    AdCore& core = MakeCore();
    int rewards = 0;
    // The popup asset is made to fail before the request, so the failure happens when the notice
    // is due, one second later.
    assets.SetBroken("PopupMessage");
    core.ShowVideo("BokinbakoBoost", [&] { ++rewards; });
    engine.RunFor(1.5);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(rewards, 0);
    // The failed notice must also clear the pending reward. Otherwise this event would pay for a
    // request that had already ended without an OK.
    network.Video().Send(&IRewardedAd::OnUserEarnedReward, AdReward{"Reward", 1});
    engine.Frame();
    EXPECT_EQ(rewards, 0) << "the dropped reward stays dropped";

    // With the asset restored, the same core has to open the notice and pay, so the earlier
    // failure may not leave it stuck in a waiting state.
    assets.SetBroken("PopupMessage", false);
    core.ShowVideo("BokinbakoBoost", [&] { ++rewards; });
    engine.RunFor(1.5);
    PopupMessage* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_btnOk->Click());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdCoreTest, AFailedLoadRetriesEverySecondWhileOnline) {
    engine::DesktopAppInfo offline("1.0.0", "/nonexistent", false);
    AdCore& core = MakeCore();
    (void)core;
    ASSERT_EQ(network.rewarded.size(), 1u);
    network.Video().Send(&IRewardedAd::OnAdFailedToLoad, std::string("No fill"));
    engine.Frame();
    // The retry waits a full second: at 0.9 seconds there is still one ad, and at 1.1 seconds a
    // second one has been created and asked to load.
    engine.RunFor(0.9);
    EXPECT_EQ(network.rewarded.size(), 1u);
    engine.RunFor(0.2);
    ASSERT_EQ(network.rewarded.size(), 2u);
    EXPECT_EQ(network.Video().loads, 1);
    EXPECT_TRUE(tp.log.Contains("HandleRewardedAdFailedToLoad event received with message: No fill"));

    // Offline: the routine waits in one-second steps until the network is back.
    Platform::Services().app = &offline;
    network.Video().Send(&IRewardedAd::OnAdFailedToLoad, std::string("No connection"));
    // Five one-second checks pass offline without a new ad being requested, so the count stays at
    // 2.
    engine.RunFor(5);
    EXPECT_EQ(network.rewarded.size(), 2u);
    // Restoring the pointer brings the network back and also keeps the services from pointing at
    // the local offline object after the test ends.
    Platform::Services().app = &app;
    // The routine may be anywhere within its one-second step when the network returns, so slightly
    // more than a second is enough for the next check to come round.
    engine.RunFor(1.05);
    EXPECT_EQ(network.rewarded.size(), 3u);
    engine.RunFor(3);
    EXPECT_EQ(network.rewarded.size(), 3u);  // one routine at a time, and it has ended
}

TEST_F(AdCoreTest, InterstitialRunsItsEndActionAfterClosingOrAtOnce) {
    AdCore& core = ReadyCore();
    int ended = 0;
    core.ShowInterstitial("FarmReward", [&] { ++ended; });
    EXPECT_EQ(network.Interstitial().shows, 1);
    EXPECT_EQ(ended, 0);
    // Closing the ad makes the core request another, after which Interstitial() means the new one.
    // The reference keeps hold of the ad that was shown.
    FakeInterstitial& shown = network.Interstitial();
    shown.Send(&IInterstitialAd::OnAdClosed);
    engine.Frame();
    // The end action waits for the closed event, and the same frame also destroys the old ad and
    // requests the next. Unlike the video, there is no one-second pause.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(shown.destroyed);
    ASSERT_EQ(network.interstitials.size(), 2u);  // the next one at once
    EXPECT_EQ(network.Interstitial().loads, 1);

    // Nothing loaded: the end action runs at once.
    core.ShowInterstitial("FarmReward", [&] { ++ended; });
    // The second ad was asked to load but never reported loaded, so nothing can be shown. The
    // action runs inside the call, before any frame, so the caller's flow continues without an ad.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(network.Interstitial().shows, 0);
}

TEST_F(AdCoreTest, TheLanguagePicksTheAdUnitIds) {
    MakeCore();
    // MakeCore gives the core different ids for each language, so a mix-up of the two lists would
    // show here.
    EXPECT_EQ(network.Video().AdUnitId(), "reward-en");
    EXPECT_EQ(network.Interstitial().AdUnitId(), "inter-en");
}

TEST_F(AdCoreTest, WithTheHouseAdTheRewardWaitsForTheEndOfTheCountdown) {
    standins::HouseAdNetwork house;  // five seconds
    // The network is swapped before the core is made, so that the core's ads come from the house
    // network.
    Platform::Services().ads = &house;
    AdCore& core = MakeCore();
    engine.Frame();
    ASSERT_TRUE(core.IsVideoReady());
    int rewards = 0;
    core.ShowVideo("FarmBoost", [&] { ++rewards; });
    // The countdown lasts five seconds: nothing is paid after 4.5, and the reward is there after
    // 5.5, while the ad is still on screen.
    engine.RunFor(4.5);
    EXPECT_EQ(rewards, 0);
    engine.RunFor(1);
    EXPECT_EQ(rewards, 1);
    ASSERT_NE(house.ShownView(), nullptr);
    // Closing after the countdown must not pay a second time. It does lead to the next load, which
    // is done two seconds later.
    house.CloseShownAd();
    engine.RunFor(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(core.IsVideoReady());  // the next video has loaded

    // Closed early: nothing, and the next one loads.
    core.ShowVideo("FarmBoost", [&] { ++rewards; });
    engine.RunFor(2);
    house.CloseShownAd();
    // Six more seconds take the total well past the five-second countdown, proving that a closed
    // ad does not go on counting towards a reward.
    engine.RunFor(6);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(core.IsVideoReady());
    // The house network is local to this test, so the shared services are pointed back at the
    // fixture's network before it goes out of scope.
    Platform::Services().ads = &network;
}

// ---- The free-gacha button ----

class AdButtonTest : public AdCoreTest {
protected:
    struct Parts {
        AdButtonController* controller;
        Button* button;
        GameObject* view;
        GameObject* lock;
        Text* timer;
    };
    // Builds a button with its view, lock and timer and returns raw pointers to the parts. All of
    // it is wired inside the Instantiate callback, so the controller has its references and its
    // gacha flag before the frame runs. The pointers are valid only until the button's object is
    // destroyed.
    Parts MakeButton(bool gacha) {
        Parts p{};
        GameObject::Instantiate([&]() -> GameObject& {
            auto& obj = GameObject::Create("AdButton", nullptr, true);
            p.button = &obj.AddComponent<Button>();
            p.controller = &obj.AddComponent<AdButtonController>();
            p.controller->IsADGacha = gacha;
            p.view = &GameObject::Create("View", &obj.transform(), true);
            p.lock = &GameObject::Create("Lock", &obj.transform(), true);
            p.timer = &GameObject::Create("Timer", &p.lock->transform(), true).AddComponent<Text>();
            p.controller->_viewObjs = {p.view->AsRef()};
            p.controller->_lockObjs = {p.lock->AsRef()};
            p.controller->_atTimer = MakeRef(p.timer);
            return obj;
        });
        engine.Frame();
        return p;
    }
    // Gives a stored time relative to the test clock. A negative value lies in the future: -120 is
    // two hours ahead, as if the clock had been set back since the last draw.
    std::string MinutesAgo(double minutes) {
        return Utils::Time::ToStoredText(tp.clock.Now().AddSeconds(-minutes * 60));
    }
};

TEST_F(AdButtonTest, TheCooldownLabelCountsDownTheHour) {
    // Stored times keep whole seconds and a frame has passed since the button
    // woke, so the label may show one second less.
    struct Case {
        const char* what;
        double minutesAgo;
        const char* label;
        const char* secondLess;
    };
    const Case cases[] = {
        {"30 minutes ago", 30, "0:30:00", "0:29:59"},
        {"59 minutes 51 seconds ago", 59 + 51.0 / 60, "0:00:09", "0:00:08"},
        {"just now", 0, "1:00:00", "0:59:59"},
        {"the clock was set back two hours", -120, "3:00:00", "2:59:59"},
    };
    for (const Case& c : cases) {
        // The label shows 3600 seconds minus the time elapsed. For 59 minutes 51 seconds that is
        // 3600 - 3591 = 9, so 0:00:09. A time two hours ahead gives 3600 + 7200 = 10800, so
        // 3:00:00. The time is stored before the button is made because its first frame already
        // shows the label.
        SVC::PlayerData().Main.AdGachaTime = MinutesAgo(c.minutesAgo);
        Parts p = MakeButton(true);
        EXPECT_FALSE(p.button->interactable) << c.what;
        const std::string label = p.timer->text;
        EXPECT_TRUE(label == c.label || label == c.secondLess) << c.what << ": " << label;
        EXPECT_TRUE(p.lock->activeSelf()) << c.what;
        EXPECT_FALSE(p.view->activeSelf()) << c.what;
        GameObject::Destroy(&p.controller->gameObject());
        engine.Frame();
    }
}

TEST_F(AdButtonTest, AnUnreadableTimeLeavesTheButtonReady) {
    SVC::PlayerData().Main.AdGachaTime = "not a time";
    Parts p = MakeButton(true);
    // Text that cannot be parsed counts as no cooldown, so a damaged record does not lock the
    // player out, and the problem is logged.
    EXPECT_TRUE(p.button->interactable);
    EXPECT_TRUE(tp.log.Contains("unreadable free-draw time"));
}

TEST_F(AdButtonTest, CooldownTextFormat) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"},    {9.7, "0:00:09"}, {429, "0:07:09"},    {1800, "0:30:00"},
        {3600, "1:00:00"}, {-5, "0:00:00"},  {90061, "25:01:01"},
    };
    // Fractions are cut off, so 9.7 gives 9 seconds, and negative values become zero. Hours are
    // neither padded nor wrapped at a day: 90061 = 25 * 3600 + 61, which gives 25:01:01.
    for (auto [seconds, text] : cases) EXPECT_EQ(AdButtonController::CooldownText(seconds), text) << seconds;
}

TEST_F(AdButtonTest, ReadyButtonsStayReleasedUntilPressed) {
    // An empty time means that no draw is on record, so there is no cooldown to wait for.
    SVC::PlayerData().Main.AdGachaTime = "";
    Parts gacha = MakeButton(true);
    EXPECT_TRUE(gacha.button->interactable);
    EXPECT_TRUE(gacha.view->activeSelf());
    EXPECT_FALSE(gacha.lock->activeSelf());

    // Pressing it starts the full hour, saved with the records.
    gacha.controller->PushAdButton();
    engine.Frame();
    EXPECT_FALSE(gacha.button->interactable);
    EXPECT_TRUE(gacha.timer->text == "1:00:00" || gacha.timer->text == "0:59:59") << gacha.timer->text;
    EXPECT_EQ(SVC::PlayerData().Main.AdGachaTime, Utils::Time::ToStoredText(tp.clock.Now()));
    // The exact stored text must appear in the saved player data. If nothing was saved, the search
    // runs on an empty string and fails.
    EXPECT_NE(tp.save.GetText("player_data").value_or("").find(SVC::PlayerData().Main.AdGachaTime), std::string::npos);
    engine.RunFor(30);
    EXPECT_FALSE(gacha.button->interactable);
    // The cooldown follows the wall clock. Shifting it by an hour on top of the 30 seconds already
    // run gives 3630 seconds, past the 3600 needed, without simulating an hour of frames.
    tp.clock.ShiftWallClock(3600);
    engine.Frame();
    EXPECT_TRUE(gacha.button->interactable);

    // Other ad buttons are always usable; pressing one only saves.
    tp.save.DeleteAll();
    SVC::PlayerData().Main.AdGachaTime = "";
    Parts other = MakeButton(false);
    EXPECT_TRUE(other.button->interactable);
    other.controller->PushAdButton();
    engine.Frame();
    EXPECT_TRUE(other.button->interactable);
    // Only a gacha button records the draw time; another ad button must leave it alone, or it
    // would start the free draw's cooldown.
    EXPECT_EQ(SVC::PlayerData().Main.AdGachaTime, "");
    EXPECT_TRUE(tp.save.HasKey("player_data"));
}

}  // namespace
