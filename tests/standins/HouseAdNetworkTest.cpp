// The house-ad stand-in: the countdown gates the reward, events come in later
// frames, fill and failure rates, the scripted answers and their commands.
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/ui/UiCommands.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "standins/AdCommands.h"
#include "standins/HouseAdNetwork.h"
#include "standins/HouseAdView.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using standins::HouseAdNetwork;

// Each test makes its own network and moves time by hand through engine.Frame() or
// engine.RunFor(). The ad handlers append a word to events, so comparing that one list checks both
// which events came and in what order. Tests clear the list between phases, which keeps each
// expected list down to one step.
class HouseAdNetworkTest : public ::testing::Test {
protected:
    HouseAdNetworkTest() : engine(tp.clock, tp.mainThread) {}

    // A rewarded ad whose events are written down in order.
    std::shared_ptr<IRewardedAd> Rewarded(HouseAdNetwork& network) {
        auto ad = network.CreateRewardedAd("house-rewarded");
        ad->OnAdLoaded = [this] { events.push_back("loaded"); };
        ad->OnAdFailedToLoad = [this](const std::string& m) { events.push_back("load failed: " + m); };
        ad->OnAdOpening = [this] { events.push_back("opening"); };
        ad->OnAdFailedToShow = [this](const std::string&) { events.push_back("show failed"); };
        ad->OnUserEarnedReward = [this](const AdReward& r) { events.push_back("earned " + r.Type); };
        ad->OnAdClosed = [this] { events.push_back("closed"); };
        return ad;
    }
    // Loads through a real request, whose answer needs one frame to arrive. The list is then
    // cleared, so a test that starts from here sees no leading "loaded".
    std::shared_ptr<IRewardedAd> Loaded(HouseAdNetwork& network) {
        auto ad = Rewarded(network);
        ad->LoadAd({});
        engine.Frame();
        events.clear();
        return ad;
    }
    static HouseAdNetwork::Options FiveSeconds() {
        HouseAdNetwork::Options o;
        o.countdownSeconds = 5;
        return o;
    }

    // The order of these members matters: engine takes the clock and main thread out of tp in its
    // constructor, and members are built in the order they are declared.
    TestPlatform tp;
    engine::Engine engine;
    std::vector<std::string> events;
};

TEST_F(HouseAdNetworkTest, TheRewardIsEarnedOnlyWhenTheCountdownHasEnded) {
    HouseAdNetwork network(FiveSeconds());
    auto ad = Rewarded(network);
    ad->LoadAd({});
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(events.empty());  // never inside the call
    engine.Frame();
    ASSERT_EQ(events, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ad->IsLoaded());

    // Closed by the viewer after four seconds: nothing earned.
    events.clear();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // an ad shows once
    // Four of the five seconds pass, so about one is left; the tolerance covers the frame steps.
    // The countdown hasn't ended, so closing here must yield no "earned".
    engine.RunFor(4);
    ASSERT_NE(network.ShownView(), nullptr);
    EXPECT_NEAR(network.ShownView()->Left(), 1, 0.05);
    network.CloseShownAd();
    engine.RunFor(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(network.ShownView(), nullptr);

    // Watched to the end: earned when the countdown runs out, closed when the viewer closes.
    events.clear();
    auto next = Loaded(network);
    // Assigning a handler replaces the one Rewarded() set, so each event is still written once.
    // The reward is now written without its type, as plain "earned".
    next->OnAdClosed = [this] { events.push_back("closed"); };
    next->OnUserEarnedReward = [this](const AdReward&) { events.push_back("earned"); };
    next->OnAdOpening = [this] { events.push_back("opening"); };
    next->Show();
    // 4.9 s is just short of the five and 4.9 + 0.2 = 5.1 s just past it, which pins the reward to
    // the end of the countdown.
    engine.RunFor(4.9);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    engine.RunFor(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned"}));
    ASSERT_NE(network.ShownView(), nullptr);
    EXPECT_TRUE(network.ShownView()->Ended());
    engine.RunFor(10);  // the viewer decides when to close
    EXPECT_NE(network.ShownView(), nullptr);
    network.CloseShownAd();
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned", "closed"}));
}

TEST_F(HouseAdNetworkTest, ScriptedAnswersDecideTheNextShow) {
    struct Case {
        const char* what;
        HouseAdNetwork::Answer answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"reward", HouseAdNetwork::Answer::Reward, {"opening", "earned Reward", "closed"}},
        {"close", HouseAdNetwork::Answer::Close, {"opening", "closed"}},
        {"fail", HouseAdNetwork::Answer::Fail, {"show failed"}},
    };
    for (const Case& c : cases) {
        HouseAdNetwork network(FiveSeconds());
        auto ad = Loaded(network);
        network.SetNextAnswer(c.answer);
        ad->Show();
        EXPECT_EQ(network.NextAnswer(), HouseAdNetwork::Answer::Viewer) << c.what;  // used up
        // Seven seconds outlast the five-second countdown, so an answer that fell through to a
        // normal viewing would show a wrong list or a view still open.
        engine.RunFor(7);
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(network.ShownView(), nullptr) << c.what;
        events.clear();
    }
}

TEST_F(HouseAdNetworkTest, NoneHoldsEveryAdBackUntilTheNextAnswer) {
    HouseAdNetwork network(FiveSeconds());
    auto ad = Loaded(network);
    // No fill also hides an ad that had already loaded. Setting an answer lifts the hold, after
    // which the same ad counts as loaded again with no second LoadAd.
    network.SetNoFill(true);
    EXPECT_FALSE(ad->IsLoaded());
    auto other = Rewarded(network);
    other->LoadAd({});
    engine.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"load failed: No fill"});
    network.SetNextAnswer(HouseAdNetwork::Answer::Reward);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(HouseAdNetworkTest, FillAndFailureRatesComeFromTheSettings) {
    struct Case {
        nlohmann::json ads;
        int loaded;
        int shown;
    };
    // A count of -1 marks a row where chance decides, so just the bounds are checked: more than 0
    // and fewer than 20 loads. In the second row a failing show doesn't stop loading, which gives
    // 20 loaded and 0 shown.
    const Case cases[] = {
        {{{"fill", 0.0}}, 0, 0},
        {{{"fail", 1.0}}, 20, 0},
        {{{"fill", 1.0}, {"fail", 0.0}}, 20, 20},
        {{{"fill", 0.5}}, -1, -1},  // some of each
    };
    for (const Case& c : cases) {
        Settings settings(nlohmann::json{{"ads", c.ads}});
        HouseAdNetwork::Options o = HouseAdNetwork::OptionsFrom(settings);
        o.countdownSeconds = 0;
        HouseAdNetwork network(o);
        int loaded = 0, shown = 0;
        for (int i = 0; i < 20; ++i) {
            events.clear();
            auto ad = Rewarded(network);
            ad->LoadAd({});
            engine.Frame();
            if (!ad->IsLoaded()) continue;
            ++loaded;
            ad->Show();
            engine.Frame();
            // The last event tells the outcome: "opening" for a show that worked, "show failed"
            // otherwise. The check comes after a single frame, because a reward or close written
            // by then would hide the opening.
            if (events.back() == "opening") ++shown;
            network.CloseShownAd();
            engine.Frame();
        }
        if (c.loaded >= 0) {
            EXPECT_EQ(loaded, c.loaded) << c.ads.dump();
            EXPECT_EQ(shown, c.shown) << c.ads.dump();
        } else {
            EXPECT_GT(loaded, 0) << c.ads.dump();
            EXPECT_LT(loaded, 20) << c.ads.dump();
        }
    }
    // A fill rate above 1 is cut to 1: 7 comes back as 1, while the countdown is taken as written.
    Settings settings(nlohmann::json{{"ads", {{"countdownSeconds", 3}, {"fill", 7}}}});
    EXPECT_EQ(HouseAdNetwork::OptionsFrom(settings).countdownSeconds, 3);
    EXPECT_EQ(HouseAdNetwork::OptionsFrom(settings).fill, 1);
}

TEST_F(HouseAdNetworkTest, AnInterstitialClosesWhenItsCountdownEnds) {
    HouseAdNetwork network(FiveSeconds());
    auto ad = network.CreateInterstitialAd("house-interstitial");
    ad->OnAdClosed = [this] { events.push_back("closed"); };
    ad->LoadAd({});
    engine.Frame();
    ad->Show();
    // 4.5 s is inside the countdown and 5.5 s is past it. Nothing calls CloseShownAd here: unlike
    // the rewarded ad, this one closes by itself.
    engine.RunFor(4.5);
    EXPECT_TRUE(events.empty());
    engine.RunFor(1);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(HouseAdNetworkTest, TheAdLiesAboveEverythingAndOnlyItsCloseButtonIsTouchable) {
    HouseAdNetwork network(FiveSeconds());
    auto& beneath = GameObject::Create("Screen", nullptr, true);
    beneath.AddComponent<Canvas>().sortingOrder = 1000;
    auto& button = GameObject::Create("ScreenButton", &beneath.transform(), true);
    button.transform().Place({1, 1}, {300, 300}, {0, 0}, {1, 1});
    button.AddComponent<Image>();
    auto ad = Loaded(network);
    ad->Show();
    engine.Frame();
    auto* view = network.ShownView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<Canvas>()->sortingOrder, standins::HouseAdView::SortingOrder);
    // The same lookup is asked for both buttons: the ad's close button can be tapped, while the
    // one under the ad is refused although it still exists.
    EXPECT_EQ(engine::FindTapTarget(standins::HouseAdView::CloseButtonName).error, "");
    EXPECT_NE(engine::FindTapTarget("ScreenButton").error, "");
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    // Dropped by its owner: the view may stay, but no event reaches anyone.
    events.clear();
    // The test held the ad's owning pointer, and the handlers set on it would still write to
    // events. Closing afterwards must stay silent because the ad is gone, not because nobody
    // listens.
    ad.reset();
    network.CloseShownAd();
    engine.RunFor(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(HouseAdNetworkTest, TheAdCommandSetsTheNextAnswer) {
    HouseAdNetwork network(FiveSeconds());
    engine::ScriptRunner runner(engine, tp.save, "");
    standins::AddAdCommands(runner, network);
    EXPECT_EQ(runner.RunText("ad close\n", "s"), 0);
    EXPECT_EQ(network.NextAnswer(), HouseAdNetwork::Answer::Close);
    // Each command overwrites the state left by the one before, with no show in between to use an
    // answer up. "none" sets the no-fill hold and "reward" lifts it again.
    EXPECT_EQ(runner.RunText("ad none\n", "s"), 0);
    EXPECT_TRUE(network.NoFill());
    EXPECT_EQ(runner.RunText("ad reward\n", "s"), 0);
    EXPECT_FALSE(network.NoFill());
    EXPECT_EQ(network.NextAnswer(), HouseAdNetwork::Answer::Reward);
    EXPECT_EQ(runner.RunText("ad fail\n", "s"), 0);
    EXPECT_EQ(network.NextAnswer(), HouseAdNetwork::Answer::Fail);
    EXPECT_EQ(runner.RunText("ad sometimes\n", "s"), 1);
    EXPECT_NE(runner.LastError().find("expected ad reward, close, fail or none"), std::string::npos);
}

}  // namespace
