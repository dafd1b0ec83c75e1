// A request's life on the farm screen: choosing a card, planting by taps or a
// flick, the harvest reward and its reveals, the redrawn offers, the
// advertisement boost and reroll, and the buttons by state.
#include "core/RecordCodec.h"
#include "core/TranslationIds.h"
#include "platform/Random.h"
#include "tests/farm/FarmFixture.h"

#include <climits>

namespace farmtest {
namespace {

// Every draw gives the top of its range, so a request list tells which range was drawn from.
class TopRandom final : public IRandom {
public:
    // The upper end is exclusive, so the top is one below it; an empty range gives its lower end.
    // Only this method counts draws.
    int Range(int minInclusive, int maxExclusive) override {
        ++draws;
        return maxExclusive > minInclusive ? maxExclusive - 1 : minInclusive;
    }
    // A bound of 0 gives 0, as 0 - 1 would wrap to the largest 64-bit value.
    uint64_t Below(uint64_t bound) override { return bound ? bound - 1 : 0; }
    float RangeF(float, float maxInclusive) override { return maxInclusive; }
    double Value01() override { return 0.999; }
    int draws = 0;
};

// Tests here store a farm and sometimes a player, open the screen, drive it with taps, flicks and
// clock shifts, and compare what is in memory with the save store. A loop can call EnterWithOffers
// again for each case, since it stores a fresh record and loads the scene anew.
class FarmRequestTest : public FarmFixture {
protected:
    // The offers "1^2^0": card 0 is request 1 (tomato, 3 plots), card 1 request 2 (corn, 4 plots),
    // card 2 request 0 (wheat, 3 plots, 30 s, 10 EXP, 50 cloth).
    void EnterWithOffers(const std::string& offers = "1^2^0") {
        FarmDataEntity farm;
        farm.QuestList = offers;
        // The record must be stored before LoadPlayerData, and loaded before the scene is built,
        // or the screen would start from older data. Only the offers are set, so a crop left by a
        // previous case is gone. A test that needs a certain player stores it before calling this.
        StoreFarm(farm);
        SVC::PlayerData().LoadPlayerData();
        EnterFarm();
    }
    // Chooses a card, plants its first plots by taps and lets the crop ripen.
    void PlantAndWait(int card = 2) {
        // Read from the card and not assumed to be wheat, because a harvest redraws the offers and
        // card 2 may then hold another request. Both the number of taps and the wait follow from
        // it.
        const FarmEntity request = M()._targetQuest[card]->_targetEntity;
        ChooseCard(card);
        for (int p = 0; p < request.TargetCount; ++p) TapPlot(p);
        ASSERT_TRUE(M().IsFarming);
        // One second more than the growth time, 31 s for a 30 s crop, as a crop is ripe only once
        // its time has passed. The short run lets the screen notice and switch to Harvest.
        tp.clock.ShiftWallClock(request.Timer + 1);
        engine.RunFor(0.2);
        ASSERT_EQ(M()._CutState, CutivationState::Harvest);
    }
    void HarvestByTaps() {
        for (int p = 0, n = M().targetHarvestCount; p < n; ++p) TapPlot(p);
    }
    std::vector<std::string> RevealNames() { return revealNames; }
    // Records the name line of every reveal as it comes on screen.
    void WatchReveals() {
        revealNames.clear();
        // This replaces the fixture's render callback, so PrepareFrame has to be called here too.
        // One reveal is seen in many frames, so a name equal to the last is dropped; two reveals
        // in a row with the same text would count as one.
        engine.onRender = [this] {
            engine::SceneRenderer::PrepareFrame();
            ItemEffect* reveal = ItemEffect::main.Get();
            if (!reveal || !reveal->IsPlaying) return;
            const std::string name = reveal->m_ItemName->text;
            if (revealNames.empty() || revealNames.back() != name) revealNames.push_back(name);
        };
    }
    std::vector<std::string> revealNames;
};

TEST_F(FarmRequestTest, PlotsArePlantedInTheOrderChosen) {
    struct Case {
        const char* what;
        int card;
        std::vector<int> taps;
        bool flick;
        std::string state, type;
    };
    // Planting starts when the chosen entries reach the request's count, and a plot tapped twice
    // fills two entries: 3, 3, 1 completes tomato's three. A flick appends plots from 0 up to the
    // full count whatever was tapped before, so corn after a tap on 5 holds five entries.
    const Case cases[] = {
        {"three taps", 0, {4, 2, 5}, false, "4-2-5", "1-1-1"},
        {"one plot tapped again", 0, {3, 3, 1}, false, "3-3-1", "1-1-1"},
        {"a flick", 1, {}, true, "0-1-2-3", "2-2-2-2"},
        {"a tap, then a flick", 1, {5}, true, "5-0-1-2-3", "2-2-2-2-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterWithOffers();
        ChooseCard(c.card);
        EXPECT_EQ(Status(), Tr(TranslationIds::ChoosePlots));
        EXPECT_TRUE(M()._swaipObj->activeSelf());
        for (int p : c.taps) TapPlot(p);
        // With taps the crop is already planted here; with a flick it is planted shortly after.
        // The check below therefore takes the absolute difference and allows one second.
        const DateTime before = Now();
        if (c.flick) Flick();
        EXPECT_EQ(M()._CutState, CutivationState::Farm);
        EXPECT_TRUE(M().IsFarming);
        const FarmDataEntity stored = StoredFarm();
        EXPECT_EQ(stored.FarmState, c.state);
        EXPECT_EQ(stored.FarmType, c.type);
        EXPECT_EQ(stored.QuestType, c.card == 0 ? "1" : "2");
        DateTime planted;
        ASSERT_TRUE(Utils::Time::TryParseStoredText(stored.StartFarmTime, planted));
        EXPECT_LE(std::abs(planted.SecondsSince(before)), 1.0);
        EXPECT_FALSE(QuestCanvas::main->_canvas->activeSelf());
        EXPECT_FALSE(M()._swaipObj->activeSelf());
        EXPECT_TRUE(M()._adboost->activeSelf());
        // The crop of the request shows on its plots, whatever the tapped plot showed before.
        const std::string stage0 = c.card == 0 ? "tomato_0" : "cone_0";
        for (const std::string& p : RecordCodec::Split(c.state, '-'))
            EXPECT_EQ(Plot(RecordCodec::ParseInt(p))._targetImage->sprite.name, stage0) << p;
    }
}

TEST_F(FarmRequestTest, ATappedPlotShowsAFirstSproutUntilTheCropIsPlanted) {
    EnterWithOffers();
    ChooseCard(1);  // corn, four plots
    TapPlot(4);
    FarmObject& plot = Plot(4);
    EXPECT_FALSE(plot.IsActive);
    // The sprout is wheat's first picture although the request is corn, and the plot is not active
    // yet. The fourth choice plants the crop and turns the picture to cone_0.
    EXPECT_EQ(plot._targetImage->sprite.name, "mugi_0");
    EXPECT_EQ(plot._targetImage->color.a, 1.0f);
    for (int p : {0, 1, 2}) TapPlot(p);
    engine.Frame();
    EXPECT_TRUE(plot.IsActive);
    EXPECT_EQ(plot._targetImage->sprite.name, "cone_0");
}

TEST_F(FarmRequestTest, AFlickPlantsWithTheSeedEffect) {
    EnterWithOffers();
    ChooseCard(0);
    Flick();
    for (int p : {0, 1, 2}) {
        ParticleSystem& seed = *Plot(p)._seedParticle.Get();
        // Either sign will do, since particles can outlive their emission. For the same reason the
        // later check asks only that emission has ended.
        EXPECT_TRUE(seed.isPlaying() || seed.particleCount() > 0) << p;
    }
    engine.RunFor(0.5);
    for (int p : {0, 1, 2}) EXPECT_FALSE(Plot(p)._seedParticle->isEmitting()) << p;
}

TEST_F(FarmRequestTest, TheConfirmAndBackButtonsFollowTheState) {
    SceneManager::RegisterScene("Home", 1, [] { GameObject::Create("HomeRoot"); });
    EnterWithOffers();
    struct Step {
        const char* what;
        const char* button;
        CutivationState after;
        bool board;
    };
    // The pair runs twice to show that closing the board returns to a state from which it opens
    // again.
    const Step steps[] = {
        {"confirm opens the board", "ComfirmButton", CutivationState::Quest, true},
        {"back only closes it", "BackButton", CutivationState::Farm, false},
        {"confirm again", "ComfirmButton", CutivationState::Quest, true},
        {"back again", "BackButton", CutivationState::Farm, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Tap(s.button);
        EXPECT_EQ(M()._CutState, s.after);
        EXPECT_EQ(QuestCanvas::main->_canvas->activeSelf(), s.board);
        EXPECT_EQ(M()._comfirmButton->gameObject().activeSelf(), !s.board);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Cultivation");
    }
    // Outside Farm the confirm button does nothing.
    ChooseCard(0);
    M().ComfirmButton();
    EXPECT_EQ(M()._CutState, CutivationState::Select);
    EXPECT_FALSE(QuestCanvas::main->_canvas->activeSelf());
    // Back from any other state leaves the screen.
    Tap("BackButton");
    engine.RunFor(0.5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

TEST_F(FarmRequestTest, AHarvestPaysExactlyTheRequestShowsBothRevealsAndClearsTheRecord) {
    struct Case {
        const char* what;
        bool flick;
        bool tapsAfterFlick;
    };
    const Case cases[] = {{"by taps", false, false}, {"by a flick", true, false}, {"a flick, then taps", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDataEntity player;
        // Starting from 7 and 3 instead of zero shows that the reward is added and not written
        // over: wheat gives 7 + 50 = 57 cloth and 3 + 10 = 13 experience.
        player.Coin = 7;
        player.Exp = 3;
        StorePlayer(player);
        EnterWithOffers();
        PlantAndWait();
        WatchReveals();
        if (c.flick) {
            // A flick is counted about a second later, hence the 1.1 s run. In the third case a
            // tap pays first and the run still passes the moment of the delayed count; a second
            // payment would make 107 cloth instead of 57.
            Flick();
            if (c.tapsAfterFlick) TapPlot(0);  // within the second before the flick is counted: paid at once
            engine.RunFor(1.1);
        } else {
            HarvestByTaps();
        }
        engine.Frame();
        const FarmEntity& r = Request(0);
        EXPECT_EQ(Player().Coin, 7 + r.Cloth);
        EXPECT_EQ(Player().Exp, 3 + r.Exp);
        EXPECT_EQ(StoredPlayer().Coin, 7 + r.Cloth);
        EXPECT_EQ(StoredPlayer().Exp, 3 + r.Exp);
        // The record is cleared and saved, the offers redrawn, the screen idle.
        for (const FarmDataEntity& farm : {Farm(), StoredFarm()}) {
            EXPECT_EQ(farm.StartFarmTime, "");
            EXPECT_EQ(farm.QuestType, "");
            EXPECT_EQ(farm.FarmState, "");
            EXPECT_EQ(farm.FarmType, "");
            EXPECT_EQ(RecordCodec::Split(farm.QuestList, '^').size(), 3u);
        }
        EXPECT_EQ(M()._CutState, CutivationState::Farm);
        EXPECT_EQ(Status(), Tr(TranslationIds::NoRequest));
        EXPECT_TRUE(M()._comfirmButton->interactable);
        for (int p = 0; p < 6; ++p) EXPECT_FALSE(Plot(p).IsActive) << p;
        // Cloth first, then experience, one at a time.
        DismissReveals();
        const std::vector<std::string> expected = {Tr(TranslationIds::ClothUnit) + std::to_string(r.Cloth),
                                                   Tr(TranslationIds::ExpPrefix) + std::to_string(r.Exp)};
        EXPECT_EQ(RevealNames(), expected);
        EXPECT_EQ(ItemEffect::main->m_ItemTitle->text, Tr(TranslationIds::RequestComplete));
        // Paid once, however the plots were counted.
        engine.RunFor(2);
        EXPECT_EQ(Player().Coin, 7 + r.Cloth);
    }
}

// Near the int limit the harvest's cloth and experience stop at the limit, in
// memory and in the save, instead of wrapping to a negative count.
TEST_F(FarmRequestTest, AHarvestNearTheLimitStopsClothAndExperienceAtTheLimit) {
    const FarmEntity& r = Request(0);
    struct Case {
        const char* what;
        int cloth, exp;
        int clothAfter, expAfter;
    };
    // The starting amounts are built from the request's own reward. With 50 cloth, INT_MAX - 50
    // lands on the limit, INT_MAX - 49 would pass it, and INT_MAX - 51 ends at INT_MAX - 1. Cloth
    // and experience are capped separately, as the last two cases show.
    const Case cases[] = {
        {"both land exactly on the limit", INT_MAX - r.Cloth, INT_MAX - r.Exp, INT_MAX, INT_MAX},
        {"both one over", INT_MAX - r.Cloth + 1, INT_MAX - r.Exp + 1, INT_MAX, INT_MAX},
        {"both already at the limit", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"cloth over, experience far below", INT_MAX - 1, 3, INT_MAX, 3 + r.Exp},
        {"experience over, cloth one short stays one short", INT_MAX - r.Cloth - 1, INT_MAX - 1, INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDataEntity player;
        player.Coin = c.cloth;
        player.Exp = c.exp;
        StorePlayer(player);
        EnterWithOffers();
        PlantAndWait();
        HarvestByTaps();
        engine.Frame();
        EXPECT_EQ(Player().Coin, c.clothAfter);
        EXPECT_EQ(Player().Exp, c.expAfter);
        EXPECT_EQ(StoredPlayer().Coin, c.clothAfter);
        EXPECT_EQ(StoredPlayer().Exp, c.expAfter);
        DismissReveals();
        engine.RunFor(2);
    }
}

TEST_F(FarmRequestTest, OffersAreDrawnFromTheRequestsOfThePlayersRank) {
    TopRandom top;
    Platform::Services().random = &top;
    EnterWithOffers("0^1^2");
    PlayerDataService& data = SVC::PlayerData();
    struct Case {
        int rank;
        std::string offers;
        int drawsPerOffer;
    };
    // The ranks sit on both sides of each step: up to 9 the highest request is 5, from 10 it is
    // 11, from 30 it is 17. Rank 10 takes two draws for an offer, so three offers make 6.
    const Case cases[] = {
        {1, "5^5^5", 1}, {9, "5^5^5", 1}, {10, "11^11^11", 2}, {29, "11^11^11", 2}, {30, "17^17^17", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        Player().Exp = data.NowNeedRankPoint(c.rank);
        ASSERT_EQ(data.GetPlayerRank(Player().Exp), c.rank);
        // Cleared just before the reroll, so draws made earlier do not count.
        top.draws = 0;
        M().RerollQuestList();
        EXPECT_EQ(StoredFarm().QuestList, c.offers);
        EXPECT_EQ(top.draws, 3 * c.drawsPerOffer);
    }
}

TEST_F(FarmRequestTest, RerollsStayWithinTheRanksRequests) {
    EnterWithOffers("0^1^2");
    PlayerDataService& data = SVC::PlayerData();
    struct Case {
        int rank;
        int highest;
    };
    for (const Case& c : {Case{9, 5}, Case{10, 11}, Case{30, 17}}) {
        SCOPED_TRACE(c.rank);
        Player().Exp = data.NowNeedRankPoint(c.rank);
        int seenHighest = 0;
        // TopRandom is not installed here, so 60 rerolls of three offers, 180 in all, give the
        // highest request ample chance to appear. The range check shows that nothing goes over it,
        // seenHighest that the range is not cut short.
        for (int i = 0; i < 60; ++i) {
            M().RerollQuestList();
            const std::vector<std::string> offers = RecordCodec::Split(Farm().QuestList, '^');
            ASSERT_EQ(offers.size(), 3u);
            for (const std::string& o : offers) {
                // Unreadable text becomes -1 and fails the range check, where 0 would pass as a
                // real request.
                const int n = RecordCodec::ParseInt(o, -1);
                ASSERT_TRUE(n >= 0 && n <= c.highest) << o;
                seenHighest = std::max(seenHighest, n);
            }
        }
        EXPECT_EQ(seenHighest, c.highest);
    }
}

TEST_F(FarmRequestTest, AHarvestThatRanksUpDrawsTheNewOffersForTheNewRank) {
    TopRandom top;
    Platform::Services().random = &top;
    PlayerDataService& data = SVC::PlayerData();
    PlayerDataEntity player;
    // The reward then lands exactly on the points where rank 10 begins.
    player.Exp = data.NowNeedRankPoint(10) - Request(0).Exp;  // rank 9 until this harvest
    StorePlayer(player);
    EnterWithOffers();
    ASSERT_EQ(data.GetPlayerRank(Player().Exp), 9);
    PlantAndWait();
    HarvestByTaps();
    EXPECT_EQ(data.GetPlayerRank(Player().Exp), 10);
    // Request 11 shows that the experience is added before the offers are drawn; in the reverse
    // order rank 9 would give 5^5^5.
    EXPECT_EQ(StoredFarm().QuestList, "11^11^11");
}

TEST_F(FarmRequestTest, ARerollByVideoWhileACropGrowsLeavesTheCropAlone) {
    TopRandom top;
    EnterWithOffers();
    ChooseCard(1);
    Flick();
    const FarmDataEntity growing = StoredFarm();
    const int cloth = M()._questCloth;
    // Installed only now, so that entering and planting use the ordinary source and 5^5^5 marks
    // this reroll at a new player's rank.
    Platform::Services().random = &top;
    // The board's button is out of reach while a crop grows; the reroll comes from the video alone.
    EXPECT_FALSE(M()._comfirmButton->interactable);
    M().AdResetQuest();
    PressPopupOk();
    engine.RunFrames(5);
    EXPECT_EQ(network.videosShown, 1);
    const FarmDataEntity after = StoredFarm();
    EXPECT_EQ(after.QuestList, "5^5^5");
    EXPECT_EQ(after.StartFarmTime, growing.StartFarmTime);
    EXPECT_EQ(after.FarmState, growing.FarmState);
    EXPECT_EQ(after.FarmType, growing.FarmType);
    EXPECT_EQ(after.QuestType, growing.QuestType);
    EXPECT_TRUE(M().IsFarming);
    EXPECT_EQ(M()._questCloth, cloth);
    // The request at position 5 of the list has Id 6, so this shows that the cards were refreshed
    // along with the record.
    for (const Ref<QuestContent>& card : M()._targetQuest) EXPECT_EQ(card->_targetEntity.Id, 6);
}

TEST_F(FarmRequestTest, AnAdBoostedCropIsReadyAtOnceAndItsHarvestShowsNoInterstitial) {
    EnterWithOffers();
    ChooseCard(2);
    for (int p : {0, 1, 2}) TapPlot(p);
    const DateTime planted = M()._startFarmTime;
    Tap("AdBoostButton");
    PressPopupOk();
    engine.RunFor(0.3);
    EXPECT_EQ(network.videosShown, 1);
    DateTime boosted;
    ASSERT_TRUE(Utils::Time::TryParseStoredText(StoredFarm().StartFarmTime, boosted));
    // The boost works by moving the stored start back by the growth time: wheat planted at
    // 12:00:00 is stored as 11:59:30, so its 30 s are already over.
    EXPECT_EQ(boosted, planted.AddSeconds(-Request(0).Timer));
    EXPECT_EQ(M()._CutState, CutivationState::Harvest);
    EXPECT_TRUE(M().IsADSkip);

    HarvestByTaps();
    DismissReveals();
    // The boost sets IsADSkip, which holds back the interstitial after this one harvest and is
    // then cleared.
    EXPECT_EQ(network.interstitialsShown, 0);
    EXPECT_FALSE(M().IsADSkip);

    // The next harvest, not boosted, is followed by the interstitial.
    PlantAndWait();
    HarvestByTaps();
    DismissReveals();
    EXPECT_EQ(network.interstitialsShown, 1);
    EXPECT_EQ(analytics.Count("Interstitial"), 1);
}

TEST_F(FarmRequestTest, WithoutAVideoTheBoostIsGrantedOnlyOnOkOfTheNotice) {
    network.fill = false;
    EnterWithOffers();
    ChooseCard(2);
    for (int p : {0, 1, 2}) TapPlot(p);
    const std::string planted = StoredFarm().StartFarmTime;

    // Declining the question changes nothing.
    M().AdBoostFarmTime();
    engine.RunFrames(3);
    ASSERT_NE(OpenPopup(), nullptr);
    ASSERT_TRUE(OpenPopup()->_button2->activeSelf());
    ASSERT_TRUE(OpenPopup()->_btnClose2->Click());
    // The no-video notice would come about a second after the question, so 1.5 s is long enough to
    // show that declining does not bring it.
    engine.RunFor(1.5);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(StoredFarm().StartFarmTime, planted);
    EXPECT_TRUE(M().IsFarming);
    EXPECT_EQ(analytics.Count("AdVideo"), 0);

    // OK on both: the crop is ready.
    M().AdBoostFarmTime();
    // The first OK accepts the question, the second answers the no-video notice; PressPopupOk runs
    // 1.2 s before it looks, enough for the notice to open. AdVideo is counted once although no
    // video was shown.
    PressPopupOk();
    PressPopupOk();
    engine.RunFor(0.3);
    EXPECT_NE(StoredFarm().StartFarmTime, planted);
    EXPECT_EQ(M()._CutState, CutivationState::Harvest);
    EXPECT_EQ(network.videosShown, 0);
    EXPECT_EQ(analytics.Count("AdVideo"), 1);
}

TEST_F(FarmRequestTest, TheTutorialBoostFinishesTheCropWithoutAVideo) {
    EnterWithOffers();
    ChooseCard(2);
    for (int p : {0, 1, 2}) TapPlot(p);
    M().TutorialBoost();
    engine.RunFor(0.3);
    EXPECT_EQ(M()._CutState, CutivationState::Harvest);
    // Unlike the boost by video, this one leaves IsADSkip off.
    EXPECT_FALSE(M().IsADSkip);
    EXPECT_EQ(network.videosShown, 0);
    // A boost with no crop (the reward of a video that ended after the harvest) brings nothing back.
    HarvestByTaps();
    // The harvest has emptied the start time. Moving it back here would write a time again and
    // revive a finished crop.
    M().TutorialBoost();
    EXPECT_EQ(Farm().StartFarmTime, "");
    EXPECT_FALSE(M().IsFarming);
}

}  // namespace
}  // namespace farmtest
