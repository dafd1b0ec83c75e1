// The donation box: the fill by whole minutes up to 100, a box never emptied,
// a clock set back, an unreadable stored time, the remaining-time text, and
// the payout with and without the video, paid once per collection.
#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "economy/BokinbakoLayout.h"
#include "economy/BokinbakoManager.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "presentation/UiKit.h"
#include "services/AdCore.h"
#include "tests/farm/FarmFixture.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

constexpr double kMinute = 60;

// Gives a moment counted from a fixed noon, so the cases don't depend on the real clock. Fractions
// and negative values work: At(-0.5) is 30 seconds before noon.
DateTime At(double minutesAfter) {
    return DateTime::FromCivil(2026, 4, 1, 12, 0, 0).AddSeconds(minutesAfter * kMinute);
}

TEST(BokinbakoFillTest, OneClothPerWholeMinuteUpToAHundred) {
    struct Case {
        const char* what;
        double minutes;
        int coins;
        float gauge;
    };
    // CoinsAt caps the count at 100 but not at zero, so a clock ten minutes back gives -10.
    // GaugeFactor does the clamping for the screen: -10 becomes 0, and 59 becomes 0.59.
    const Case cases[] = {
        {"just emptied", 0, 0, 0},
        {"59 seconds", 59.0 / 60, 0, 0},
        {"one minute", 1, 1, 0.01f},
        {"59.9 minutes: cut, not rounded", 59.9, 59, 0.59f},
        {"half full", 50, 50, 0.5f},
        {"a moment before full", 99.99, 99, 0.99f},
        {"exactly 100 minutes", 100, 100, 1},
        {"a day later: still 100", 24 * 60, 100, 1},
        {"half a minute before the last emptying: cut toward zero", -0.5, 0, 0},
        {"clock set back ten minutes", -10, -10, 0},
    };
    for (const Case& c : cases) {
        const int coins = BokinbakoManager::CoinsAt(At(0), At(c.minutes));
        EXPECT_EQ(coins, c.coins) << c.what;
        EXPECT_FLOAT_EQ(BokinbakoManager::GaugeFactor(coins), c.gauge) << c.what;
    }
}

TEST(BokinbakoFillTest, TheStartTimeComesFromTheRecordOrCountsAsFull) {
    TestPlatform tp;
    const DateTime now = At(0);
    // A full box is expressed as a start 100 minutes ago, so it needs no flag of its own: CoinsAt
    // yields exactly 100 from this start.
    const DateTime full = now.AddSeconds(-100 * kMinute);
    struct Case {
        const char* what;
        std::string stored;
        DateTime start;
    };
    // The offsets are whole minutes because the stored text keeps whole seconds; a fraction would
    // be lost on the way and the DateTime would no longer compare equal. A readable time in the
    // future is returned as it stands.
    const Case cases[] = {
        {"never emptied", "", full},
        {"emptied 42 minutes ago", Utils::Time::ToStoredText(At(-42)), At(-42)},
        {"emptied in the future (clock set back)", Utils::Time::ToStoredText(At(15)), At(15)},
        {"unreadable", "yesterday", full},
        {"out-of-range fields", "2026/13/45 99:99:99", full},
    };
    for (const Case& c : cases) EXPECT_EQ(BokinbakoManager::StartTimeOf(c.stored, now), c.start) << c.what;
}

class BokinbakoTest : public farmtest::FarmFixture {
protected:
    // Opens the donation box with a record emptied `minutesAgo` before now (or the stored text given).
    void Enter(const std::string& storedTime, int coin = 0) {
        // Writes the record to the save and to memory before the scene exists, since the manager
        // reads it while the screen opens. A test may call Enter again to start over with a new
        // record.
        PlayerDataEntity player;
        player.BokinbakoTime = storedTime;
        player.Coin = coin;
        player.TutorialFlag = 99;
        StorePlayer(player);
        // The records are read once per process: a second visit finds them in memory.
        SVC::PlayerData().Main = player;
        SceneManager::RegisterScene("Bokinbako", 8, [] {
            // Both languages get the same ad names, so the tests run alike whichever language the
            // settings choose.
            auto& ads = GameObject::Create("AdCore").AddComponent<AdCore>();
            ads.reward_EN = ads.reward_JP = {"reward"};
            ads.interstitial_EN = ads.interstitial_JP = {"interstitial"};
            ItemEffectLayout::Build();
            BokinbakoLayout();
        });
        SceneManager::LoadScene("Bokinbako");
        // LoadScene only asks for the change; this carries it out at once. The two frames after it
        // let the new objects start, so the screen already shows the record when Enter returns.
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(2);
        ASSERT_NE(BokinbakoManager::main.Get(), nullptr);
    }
    void EnterEmptiedAgo(double minutes, int coin = 0) {
        Enter(Utils::Time::ToStoredText(Now().AddSeconds(-minutes * kMinute)), coin);
    }

    BokinbakoManager& B() { return *BokinbakoManager::main.Get(); }
    std::string Count() { return B()._coinCount->text; }
    std::string TimeText() { return B()._atTime->text; }
    // The stored time of the last emptying.
    DateTime Emptied() {
        // Reads the save and not the memory, so each use also checks that a readable time was
        // written. If the text can't be parsed the test is marked failed and a default DateTime
        // comes back.
        DateTime t;
        EXPECT_TRUE(Utils::Time::TryParseStoredText(StoredPlayer().BokinbakoTime, t));
        return t;
    }
    // The screen as it reads `minutes` after the stored emptying.
    void ShowAt(double minutes) {
        // Counts from the stored emptying and not from Now(), which may have moved on by some
        // frames. CheckGauge is called directly, so no frame shifts the clock between setting it
        // and reading the screen.
        SetNow(Emptied().AddSeconds(minutes * kMinute));
        B().CheckGauge();
    }
    bool CanCollect() { return B()._getbutton->interactable; }
    float Gauge() { return B()._bokinGauge->fillAmount; }
    std::string Revealed() {
        // The placeholder text makes a missing reveal fail as a readable comparison instead of
        // through a null pointer.
        ItemEffect* reveal = ItemEffect::main.Get();
        return reveal && reveal->IsPlaying ? reveal->m_ItemName->text : "<no reveal>";
    }
    void PressPopupButton2() {
        // The popup needs a moment to open before its button takes a click, and the frames after
        // the click let the answer be carried out. The next question, if there is one, can then be
        // looked up.
        engine.RunFor(0.2);
        PopupMessage* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->_button2->activeSelf());
        ASSERT_TRUE(popup->_btnClose2->Click());
        engine.RunFrames(3);
    }
};

TEST_F(BokinbakoTest, ANeverEmptiedBoxIsFullAtOnceAndTheStartIsSaved) {
    const DateTime entered = Now();
    Enter("");
    EXPECT_EQ(Count(), "100");
    EXPECT_EQ(TimeText(), Tr(TranslationIds::DonationFull));
    EXPECT_FLOAT_EQ(Gauge(), 1);
    EXPECT_TRUE(CanCollect());
    EXPECT_TRUE(B()._fullBox->activeSelf());
    DateTime saved;
    ASSERT_TRUE(Utils::Time::TryParseStoredText(StoredPlayer().BokinbakoTime, saved));
    // The record gets the assumed start and not the time of entry, so from now on this box reads
    // as 100 through the same arithmetic as an ordinary one. The text drops fractions of a second,
    // hence the truncation.
    EXPECT_EQ(saved, entered.AddSeconds(-100 * kMinute).TruncatedToSecond());
}

// The clock was a year ahead when the box was emptied, and is right again:
// the box counts as emptied now (never locked for a year, never paying more).
TEST_F(BokinbakoTest, ABoxEmptiedAYearAheadCountsAsEmptiedNowAndFillsAgain) {
    const DateTime entered = Now();
    // A year ahead is replaced by now on entry, while a record only ten minutes ahead is left as
    // it stands, as TheScreenShowsTheBoxFromTheRecord checks.
    Enter(Utils::Time::ToStoredText(entered.AddSeconds(365.0 * 86400)));
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(CanCollect());
    EXPECT_EQ(Emptied(), entered.TruncatedToSecond()) << "the record is saved with now";
    ShowAt(40);
    EXPECT_EQ(Count(), "40");
    ShowAt(500);
    EXPECT_EQ(Count(), "100");
}

TEST_F(BokinbakoTest, TheScreenShowsTheBoxFromTheRecord) {
    struct Case {
        const char* what;
        std::string stored;  // "" here: minutesAgo is used
        double minutesAgo;
        std::string count;
        bool collect;
        float gauge;
        bool full;
    };
    // The count on screen is never below zero, so ten minutes in the future shows "0". At 59.9
    // minutes collecting is already possible, but the box still shows its empty picture and the
    // remaining time.
    const Case cases[] = {
        {"just emptied", "", 0, "0", false, 0, false},
        {"59.9 minutes", "", 59.9, "59", true, 0.59f, false},
        {"exactly 100 minutes", "", 100, "100", true, 1, true},
        {"three hours", "", 180, "100", true, 1, true},
        {"clock set back ten minutes: nothing in the box yet", "", -10, "0", false, 0, false},
        {"unreadable time: counts as full", "not a time", 0, "100", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty stored text selects minutesAgo, so this table can't hold the never-emptied box;
        // that one has its own test. A minutesAgo of -10 becomes ten minutes after now.
        const std::string stored =
            c.stored.empty() ? Utils::Time::ToStoredText(Now().AddSeconds(-c.minutesAgo * kMinute)) : c.stored;
        Enter(stored);
        EXPECT_EQ(Count(), c.count);
        EXPECT_EQ(CanCollect(), c.collect);
        EXPECT_EQ(B()._videoButton->interactable, c.collect);
        EXPECT_NEAR(Gauge(), c.gauge, 1e-4);
        EXPECT_EQ(B()._fullBox->activeSelf(), c.full);
        EXPECT_EQ(B()._emptyBox->activeSelf(), !c.full);
        // Compares two booleans: the full notice must be there when the box is full and must be
        // absent when it is not.
        EXPECT_EQ(TimeText() == Tr(TranslationIds::DonationFull), c.full);
        // Opening the screen does not repair or move a stored time.
        EXPECT_EQ(StoredPlayer().BokinbakoTime, stored);
    }
}

TEST_F(BokinbakoTest, TheBoxFillsAsTheClockRuns) {
    EnterEmptiedAgo(0);
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(CanCollect());
    // Puts the clock exactly on the stored second, so 100 whole minutes are left and the text has
    // no seconds part: 6000 seconds are 1 hour and 40 minutes.
    ShowAt(0);
    EXPECT_EQ(TimeText(), Tr(TranslationIds::TimeLeft) + "1" + Tr(TranslationIds::HourUnit) + "40" +
                              Tr(TranslationIds::MinuteUnit));
    SetNow(Emptied().AddSeconds(61));
    // One plain frame without a call to CheckGauge, which shows that the screen follows the clock
    // by itself.
    engine.RunFrames(1);
    EXPECT_EQ(Count(), "1");
    EXPECT_TRUE(CanCollect());
    SetNow(Emptied().AddSeconds(100 * kMinute));
    engine.RunFrames(1);
    EXPECT_EQ(Count(), "100");
    EXPECT_EQ(TimeText(), Tr(TranslationIds::DonationFull));
}

TEST_F(BokinbakoTest, AClockSetBackShowsTheLongerWait) {
    EnterEmptiedAgo(0);
    ShowAt(-30);
    // The wait is 100 minutes plus the 30 the clock went back: 130 minutes, or 2 hours and 10
    // minutes. getCoin keeps the raw -30; only the shown count is raised to 0.
    EXPECT_EQ(TimeText(), Tr(TranslationIds::TimeLeft) + "2" + Tr(TranslationIds::HourUnit) + "10" +
                              Tr(TranslationIds::MinuteUnit));
    EXPECT_EQ(B().getCoin, -30);
    EXPECT_EQ(Count(), "0");
    // A day back still counts its hours.
    ShowAt(-24 * 60);
    // 1440 + 100 = 1540 minutes, which is 25 hours and 40 minutes: the hours run past 24 and are
    // not turned into days.
    EXPECT_EQ(TimeText(), Tr(TranslationIds::TimeLeft) + "25" + Tr(TranslationIds::HourUnit) + "40" +
                              Tr(TranslationIds::MinuteUnit));
}

TEST(BokinbakoTimeTextTest, ZeroPartsAreLeftOut) {
    TestPlatform tp;
    const std::string lead = UiKit::Tr(TranslationIds::TimeLeft);
    const std::string h = UiKit::Tr(TranslationIds::HourUnit);
    const std::string m = UiKit::Tr(TranslationIds::MinuteUnit);
    const std::string s = UiKit::Tr(TranslationIds::SecondUnit);
    struct Case {
        double seconds;
        std::string text;
    };
    // 3605 seconds are 1 hour, 0 minutes and 5 seconds, so the minutes vanish from the middle.
    // 5999.9 is cut to 5999, not rounded up to 1 hour 40, and half a second leaves the lead text
    // alone.
    const Case cases[] = {
        {120, lead + "2" + m},
        {3605, lead + "1" + h + "5" + s},
        {5999.9, lead + "1" + h + "39" + m + "59" + s},
        {9, lead + "9" + s},
        {0.5, lead},
    };
    for (const Case& c : cases) EXPECT_EQ(BokinbakoManager::RemainingText(c.seconds), c.text) << c.seconds;
}

TEST_F(BokinbakoTest, WatchingTheVideoDoublesThePayoutOnce) {
    // 40.5 minutes are cut to 40 pieces, which the video doubles to 80. The 7 already owned show
    // that the payout is added and doesn't replace the balance.
    EnterEmptiedAgo(40.5, 7);
    B().GetCoin();
    PressPopupOk();  // collect?
    PressPopupOk();  // watch the video
    engine.RunFor(1);
    EXPECT_EQ(network.videosShown, 1);
    EXPECT_EQ(analytics.Count("AdVideo"), 1);
    EXPECT_EQ(Player().Coin, 7 + 80);
    EXPECT_EQ(StoredPlayer().Coin, 7 + 80);
    EXPECT_EQ(Revealed(), Tr(TranslationIds::ClothUnit) + "80");
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(CanCollect());
    const double sinceEmptied = Now().SecondsSince(Emptied());
    EXPECT_GE(sinceEmptied, 0);
    // The payout stores its own moment as the new emptying. Some seconds are allowed because the
    // text drops the fraction and the run above goes on after the reward.
    EXPECT_LT(sinceEmptied, 3);
    DismissReveals();
    // Time passes after the reveal is gone, so a second payment arriving late would show up in the
    // balance.
    engine.RunFor(2);
    EXPECT_EQ(Player().Coin, 87);
}

TEST_F(BokinbakoTest, DecliningTheVideoPaysThePlainAmount) {
    EnterEmptiedAgo(40);
    B().GetCoin();
    PressPopupOk();       // collect?
    PressPopupButton2();  // no thanks
    EXPECT_EQ(network.videosShown, 0);
    EXPECT_EQ(StoredPlayer().Coin, 40);
    EXPECT_EQ(Revealed(), Tr(TranslationIds::ClothUnit) + "40");
    EXPECT_EQ(Count(), "0");
}

TEST_F(BokinbakoTest, CancellingTheFirstQuestionPaysNothing) {
    const std::string stored = Utils::Time::ToStoredText(Now().AddSeconds(-40 * kMinute));
    Enter(stored);
    B().GetCoin();
    PressPopupButton2();
    // The first question's refusal ends the collection, so the offer of the video must not follow.
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Player().Coin, 0);
    EXPECT_EQ(StoredPlayer().BokinbakoTime, stored);
    EXPECT_EQ(Count(), "40");
}

TEST_F(BokinbakoTest, TheAmountIsTakenWhenCollectingStarts) {
    EnterEmptiedAgo(40);
    B().GetCoin();
    // The player thinks it over for five minutes.
    SetNow(Now().AddSeconds(5 * kMinute));
    PressPopupOk();
    PressPopupButton2();
    EXPECT_EQ(Player().Coin, 40);
}

TEST_F(BokinbakoTest, AnUnreadableTimeIsReplacedByTheNextPayout) {
    // The unreadable text counts as a full box and stays in the record until money is paid; the
    // payout then writes the first readable time.
    Enter("not a time");
    B().GetCoin();
    PressPopupOk();
    PressPopupButton2();
    EXPECT_EQ(Player().Coin, 100);
    DateTime emptied;
    EXPECT_TRUE(Utils::Time::TryParseStoredText(StoredPlayer().BokinbakoTime, emptied));
    EXPECT_EQ(Count(), "0");
}

TEST_F(BokinbakoTest, ALateRewardDoesNotPayABoxEmptiedMeanwhile) {
    network.fill = false;
    EnterEmptiedAgo(30);
    // The video button: no video, so the notice comes a second later; the player
    // leaves it open and empties the box the other way.
    B().GetCoinWithVideo();
    B().GetCoin();
    // Waits much less than the second the notice takes, so the popup found here is the collect
    // question and not the notice.
    engine.RunFor(0.2);
    PopupMessage* question = OpenPopup();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->_btnOk->Click());
    engine.RunFrames(3);
    PressPopupButton2();  // no thanks: 30 paid
    EXPECT_EQ(Player().Coin, 30);
    // Now the notice's OK: the box it was for has been emptied already.
    PressPopupOk();
    // The notice's request would have paid 60 on top, giving 90. The balance must stay at 30 in
    // memory and in the save.
    EXPECT_EQ(Player().Coin, 30);
    EXPECT_EQ(StoredPlayer().Coin, 30);
}

TEST_F(BokinbakoTest, WithoutAVideoTheNoticeOkStillPaysDouble) {
    network.fill = false;
    EnterEmptiedAgo(25);
    // With no video to show, the player isn't made to lose the bonus: the notice's OK pays 2 x 25
    // = 50.
    B().GetCoinWithVideo();
    PressPopupOk();
    EXPECT_EQ(Player().Coin, 50);
    EXPECT_EQ(Revealed(), Tr(TranslationIds::ClothUnit) + "50");
}

TEST_F(BokinbakoTest, AnEmptyBoxStartsNoCollection) {
    // Half a minute is cut to 0 pieces, so both ways of collecting must return without a question
    // or an ad.
    EnterEmptiedAgo(0.5);
    B().GetCoin();
    B().GetCoinWithVideo();
    // Longer than the second a no-video notice takes, so one wrongly started would be open by now.
    engine.RunFor(1.5);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(analytics.Count("AdVideo"), 0);
    EXPECT_EQ(Player().Coin, 0);
}

}  // namespace

// Near the int limit the payout, plain or doubled by the video, stops at the
// limit in memory and in the save instead of wrapping to a negative count.
TEST_F(BokinbakoTest, APayoutNearTheLimitStopsAtTheLimit) {
    struct Case {
        const char* what;
        int coin;
        bool video;
        int after;
    };
    // The box holds 40, doubled 80. INT_MAX - 39 + 40 would be one too many and is held at the
    // limit, while INT_MAX - 81 + 80 is INT_MAX - 1 and must not be rounded up to it.
    const Case cases[] = {
        {"plain, lands exactly on the limit", INT_MAX - 40, false, INT_MAX},
        {"plain, one over", INT_MAX - 39, false, INT_MAX},
        {"plain, already at the limit", INT_MAX, false, INT_MAX},
        {"plain, one short stays one short", INT_MAX - 41, false, INT_MAX - 1},
        {"doubled, over by half the payout", INT_MAX - 40, true, INT_MAX},
        {"doubled, already at the limit", INT_MAX, true, INT_MAX},
        {"doubled, one short stays one short", INT_MAX - 81, true, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens the screen anew for each case, because the case before has emptied the box and
        // changed the balance.
        EnterEmptiedAgo(40, c.coin);
        B().GetCoin();
        PressPopupOk();  // collect?
        if (c.video) {
            PressPopupOk();  // watch the video
            engine.RunFor(1);
        } else {
            PressPopupButton2();  // no thanks
        }
        EXPECT_EQ(Player().Coin, c.after);
        EXPECT_EQ(StoredPlayer().Coin, c.after);
        // Clears the reveal and lets pending work run out, so nothing from this case is still open
        // when the next one looks for its popup.
        DismissReveals();
        engine.RunFor(2);
    }
}
