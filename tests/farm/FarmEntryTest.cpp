// Entering the farm: the idle screen, the growth timer and its label, a crop
// that kept growing while the game was closed, and stored farm records that
// cannot be used.
#include "core/RecordCodec.h"
#include "core/TranslationIds.h"
#include "tests/farm/FarmFixture.h"

namespace farmtest {
namespace {

// Enters the farm with different stored records and checks what the player then sees and what
// remains in the save. A test writes a farm record, enters the farm and reads the manager's state,
// the status label, the buttons, the plots and the request cards. Tests that go through several
// records in one run reload the player data before each entry, since otherwise the data in memory
// would not follow the store. Where the time matters the test sets the clock, so a crop's age is
// decided by its planting time and not by how long the test takes.
class FarmEntryTest : public FarmFixture {
protected:
    // A crop of request `number` on plots, planted `ago` seconds before now.
    FarmDataEntity Crop(int number, const std::string& plots, const std::string& types, double ago) {
        FarmDataEntity farm;
        farm.QuestType = std::to_string(number);
        farm.FarmState = plots;
        farm.FarmType = types;
        farm.StartFarmTime = Utils::Time::ToStoredText(Now().AddSeconds(-ago));
        // Deliberately not in the order of the default offers "0^1^2", so a list that was reset
        // can be told from one that was kept.
        farm.QuestList = "1^2^0";
        return farm;
    }
};

TEST_F(FarmEntryTest, ANewPlayerFindsNoRequestAndTheOffersOnTheCards) {
    EnterFarm();
    EXPECT_EQ(M()._CutState, CutivationState::Farm);
    EXPECT_FALSE(M().IsFarming);
    EXPECT_EQ(Status(), Tr(TranslationIds::NoRequest));
    EXPECT_TRUE(M()._comfirmButton->gameObject().activeSelf());
    EXPECT_TRUE(M()._comfirmButton->interactable);
    EXPECT_FALSE(M()._adboost->activeSelf());
    EXPECT_FALSE(M()._swaipObj->activeSelf());
    // The default offers "0^1^2", one per card.
    ASSERT_EQ(M()._targetQuest.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FarmEntity& r = Request(i);
        QuestContent& card = *M()._targetQuest[i].Get();
        EXPECT_EQ(card._targetEntity.Id, r.Id);
        EXPECT_EQ(card._targetCount->text, "x" + std::to_string(r.TargetCount));
        EXPECT_EQ(card._expCount->text, std::to_string(r.Exp));
        EXPECT_EQ(card._clothCount->text, std::to_string(r.Cloth));
        EXPECT_EQ(card._timerText->text, QuestContent::GrowingTimeText(r.Timer));
        EXPECT_EQ(card._targetName->text, QuestContent::GetTargetName(r.Type));
    }
    // As many plots as the largest request needs.
    int largest = 0;
    // The whole farm list is searched, not just the three offers, so the field has enough plots
    // for a request drawn later.
    for (const FarmEntity& r : SVC::MasterData().MasterData->FarmList) largest = std::max(largest, r.TargetCount);
    EXPECT_EQ(static_cast<int>(M()._farmObjects.size()), largest);
}

TEST_F(FarmEntryTest, TheRemainingTimeShowsHoursWhenThereAreAny) {
    EnterFarm();
    struct Case {
        double remaining;
        const char* english;
        const char* japanese;
    };
    // The first case is 3903 s: one hour leaves 303 s, which is 5 minutes and 3 s, and the seconds
    // are dropped. From 3600 s on hours and minutes are shown, below that minutes and seconds,
    // with partial units cut off.
    const Case cases[] = {
        {3600 + 5 * 60 + 3, "Time left: 1h 5m", "あと1時間5分"},  // 1 h 5 min 3 s
        {2 * 3600 - 1, "Time left: 1h 59m", "あと1時間59分"},     // a 2-hour crop just planted
        {2 * 3600, "Time left: 2h 0m", "あと2時間0分"},
        {11 * 3600 + 59 * 60 + 59, "Time left: 11h 59m", "あと11時間59分"},
        {3599, "Time left: 59m 59s", "あと59分59秒"},  // below an hour: minutes and seconds
        {59.9, "Time left: 0m 59s", "あと0分59秒"},    // a fraction of a second is not rounded up
        {0, "Time left: 0m 0s", "あと0分0秒"},
    };
    for (const char* language : {"en", "ja"}) {
        // Switched after the farm was entered: the text follows the language set at the moment of
        // the call.
        settings.Set("language", language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.remaining);
            EXPECT_EQ(CutivationManager::RemainingText(c.remaining),
                      std::string(language) == "en" ? c.english : c.japanese);
        }
    }
}

TEST_F(FarmEntryTest, TheCropIsReadyOnlyOnceTheClockIsPastTheCompletionInstant) {
    StoreFarm(Crop(0, "0-1-2", "0-0-0", 5));
    EnterFarm();
    ASSERT_TRUE(M().IsFarming);
    const DateTime done = M()._targetFarmTime;
    EXPECT_EQ(done, M()._startFarmTime.AddSeconds(Request(0).Timer));
    struct Case {
        const char* what;
        int64_t offsetMicros;
        bool ready;
        std::string label;
    };
    // Ready means strictly later than the completion instant. One microsecond before it and
    // exactly on it both read "0m 0s" and the crop still grows. The ready case is last because the
    // check after the loop needs the crop finished.
    const Case cases[] = {
        {"a second before", -DateTime::kPerSecond, false, "Time left: 0m 1s"},
        {"a moment before", -1, false, "Time left: 0m 0s"},
        {"the completion instant", 0, false, "Time left: 0m 0s"},
        {"a moment after", 1, true, Tr(TranslationIds::CropReady)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M().CheckQuest();
        SetNow(DateTime{done.micros + c.offsetMicros});
        // Called directly after setting the clock, so no frame time slips in between and a
        // difference of one microsecond still counts.
        M().FarmTimer();
        EXPECT_EQ(M().IsFarming, !c.ready);
        EXPECT_EQ(Status(), c.label);
        // The harvest object and the ad boost exclude each other: one shows when the crop is
        // ready, the other while it grows.
        EXPECT_EQ(M()._swaipObj->activeSelf(), c.ready);
        EXPECT_EQ(M()._adboost->activeSelf(), !c.ready);
    }
    // The state follows a tenth of a second later.
    EXPECT_EQ(M()._CutState, CutivationState::Farm);
    engine.RunFor(0.15);
    EXPECT_EQ(M()._CutState, CutivationState::Harvest);
}

TEST_F(FarmEntryTest, TimeAwayCountsAndARipeCropShowsRipeOnEntry) {
    struct Case {
        const char* what;
        double ago;
        bool ripe;
    };
    // Request 2 (corn, 600 s) on four plots.
    const Case cases[] = {{"closed for ten minutes and a second", 601, true}, {"closed for two minutes", 120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFarm(Crop(2, "5-4-1-0", "2-2-2-2", c.ago));
        // The second pass reuses the same fixture, so the record just stored has to be read in
        // again.
        SVC::PlayerData().LoadPlayerData();
        EnterFarm();
        EXPECT_EQ(M().targetHarvestCount, Request(2).TargetCount);
        // The record lists the plots out of order and with gaps. Exactly the listed ones must be
        // active, which is why plot 2 is checked as well.
        for (int plot : {5, 4, 1, 0}) {
            EXPECT_TRUE(Plot(plot).IsActive) << plot;
            EXPECT_EQ(Plot(plot)._targetImage->sprite.name, c.ripe ? "cone_2" : "cone_0") << plot;
        }
        EXPECT_FALSE(Plot(2).IsActive);
        if (c.ripe) {
            EXPECT_EQ(Status(), Tr(TranslationIds::CropReady));
            // The label says ready on entry, but the state changes only after a short delay.
            engine.RunFor(0.15);
            EXPECT_EQ(M()._CutState, CutivationState::Harvest);
        } else {
            // Computed from the current clock rather than written as a fixed text, since entering
            // the farm may itself take some time.
            EXPECT_EQ(Status(), CutivationManager::RemainingText(M()._targetFarmTime.SecondsSince(Now())));
            EXPECT_TRUE(M()._adboost->activeSelf());
            EXPECT_FALSE(M()._comfirmButton->interactable);
        }
    }
}

TEST_F(FarmEntryTest, AStoredRecordThatCannotBeUsedIsClearedAndTheRestOfTheSaveIsKept) {
    struct Case {
        const char* what;
        std::string quest, plots, types, start;
    };
    // A valid planting time. Together with the valid values in the other columns it leaves just
    // the named field at fault in each case.
    const std::string planted = Utils::Time::ToStoredText(Now().AddSeconds(-5));
    // Plots run from 0 to 5, so 6 is past the field. The last date has the right form, but
    // February has no 30th day.
    const Case cases[] = {
        {"request not a number", "wheat", "0-1-2", "0-0-0", planted},
        {"request past the farm list", "18", "0-1-2", "0-0-0", planted},
        {"negative request", "-1", "0-1-2", "0-0-0", planted},
        {"no request", "", "0-1-2", "0-0-0", planted},
        {"plot past the field", "0", "0-1-6", "0-0-0", planted},
        {"empty plot entry", "0", "0--1", "0-0-0", planted},
        {"no plots at all", "0", "", "", planted},
        {"crop type not a number", "0", "0-1-2", "0-x-0", planted},
        {"fewer crop types than plots", "0", "0-1-2", "0-0", planted},
        {"planting time unreadable", "0", "0-1-2", "0-0-0", "yesterday"},
        {"planting time not a date", "0", "0-1-2", "0-0-0", "2026/02/30 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmDataEntity stored;
        stored.QuestType = c.quest;
        stored.FarmState = c.plots;
        stored.FarmType = c.types;
        stored.StartFarmTime = c.start;
        stored.QuestList = "1^2^0";
        StoreFarm(stored);
        PlayerDataEntity player;
        // Distinct values in the player record show whether clearing the farm record touches
        // anything beside it.
        player.Coin = 1234;
        player.Exp = 77;
        player.Diamond = 5;
        StorePlayer(player);
        SVC::PlayerData().LoadPlayerData();
        // Emptied before each entry, so the message must come from this case and not from an
        // earlier one.
        tp.log.Clear();

        EnterFarm();
        // The logged text says that the stored request cannot be read and is being cleared.
        EXPECT_TRUE(tp.log.Contains("保存された依頼を読み込めないため消去します"));
        // Checks the record in memory and the one in the save; clearing just one would bring the
        // bad record back or leave the two different.
        for (const FarmDataEntity& farm : {Farm(), StoredFarm()}) {
            EXPECT_EQ(farm.StartFarmTime, "");
            EXPECT_EQ(farm.QuestType, "");
            EXPECT_EQ(farm.FarmState, "");
            EXPECT_EQ(farm.FarmType, "");
            EXPECT_EQ(farm.QuestList, "1^2^0");  // the offers stay
        }
        const PlayerDataEntity kept = StoredPlayer();
        EXPECT_EQ(kept.Coin, 1234);
        EXPECT_EQ(kept.Exp, 77);
        EXPECT_EQ(kept.Diamond, 5);
        // The player can take a new request at once.
        EXPECT_FALSE(M().IsFarming);
        EXPECT_EQ(Status(), Tr(TranslationIds::NoRequest));
        EXPECT_TRUE(M()._comfirmButton->interactable);
        EXPECT_TRUE(M()._comfirmButton->gameObject().activeSelf());
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(Plot(i).IsActive) << i;
        // Opening the request list proves that the player is not stuck after the clearing.
        Tap("ComfirmButton");
        EXPECT_EQ(M()._CutState, CutivationState::Quest);
    }
}

TEST_F(FarmEntryTest, AUsableRecordIsKeptAsStored) {
    const FarmDataEntity crop = Crop(1, "4-2-5", "1-1-1", 30);
    StoreFarm(crop);
    EnterFarm();
    EXPECT_TRUE(M().IsFarming);
    // Compares the full stored text, so entering the farm must not rewrite any field of a good
    // record, not even the planting time.
    EXPECT_EQ(StoredFarm().ToString(), crop.ToString());
    EXPECT_FALSE(tp.log.Contains("保存された依頼を読み込めないため消去します"));
}

TEST_F(FarmEntryTest, OffersThatAreNotRequestsOfTheFarmListAreRedrawn) {
    struct Case {
        const char* what;
        std::string list;
        size_t entries;
    };
    // A redrawn list has at least one offer per card but is not shortened: one entry grows to
    // three, and four stay four.
    const Case cases[] = {
        {"a number past the list", "0^1^42", 3},
        {"not numbers", "a^b^c", 3},
        {"fewer offers than cards", "1", 3},
        {"more offers than cards", "0^1^2^x", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmDataEntity farm;
        farm.QuestList = c.list;
        StoreFarm(farm);
        SVC::PlayerData().LoadPlayerData();
        EnterFarm();
        const std::vector<std::string> offers = RecordCodec::Split(StoredFarm().QuestList, '^');
        ASSERT_EQ(offers.size(), c.entries);
        for (const std::string& o : offers) {
            // Text that is not a number becomes -1 and fails the range check, so a leftover "x" or
            // "a" is caught.
            const int n = RecordCodec::ParseInt(o, -1);
            EXPECT_TRUE(n >= 0 && n <= 5) << o;  // a new player's rank draws from the first six
        }
        // An Id above 0 shows that the card was filled from the farm list.
        for (const Ref<QuestContent>& card : M()._targetQuest) EXPECT_GT(card->_targetEntity.Id, 0);
    }
}

}  // namespace
}  // namespace farmtest
