// One plot: its growth stage by the share of the growth time that has
// passed, the empty and chosen looks, and the fade of a cut crop.
#include "core/TranslationIds.h"
#include "farm/QuestContent.h"
#include "platform/ui/Image.h"
#include "tests/farm/FarmFixture.h"

namespace farmtest {
namespace {

// The growth tests set the manager's start time, duration and farming flag by hand and move the
// clock relative to `planted`, so a growth of minutes or hours needs no waiting.
class FarmPlotTest : public FarmFixture {
protected:
    void SetUp() override {
        EnterFarm();
        planted = Utils::Time::GetDateTime(0).TruncatedToSecond();
    }
    // A crop of `seconds` growth time planted at `planted`, of crop type `type`, on plot 0.
    FarmObject& Growing(int seconds, int type) {
        M()._startFarmTime = planted;
        M()._questTime = seconds;
        M().IsFarming = true;
        FarmObject& plot = Plot(0);
        // Switching the plot off first takes its stage back to 0. The stage only rises while a
        // plot is active, so without this a plot left ripe by one loop case would enter the next
        // at stage 2.
        plot.SetIsActive(false);
        plot.SetFarmType(type);
        plot.SetIsActive(true);
        return plot;
    }
    DateTime planted;
};

TEST_F(FarmPlotTest, TheStageFollowsTheShareOfTheGrowthTimeThatHasPassed) {
    struct Case {
        int64_t elapsedMicros;
        int stage;
    };
    const int64_t s = DateTime::kPerSecond;
    // 301 s: half is 150 s (rounded down); each stage begins only once its moment has passed.
    const Case cases[] = {
        {0, 0}, {150 * s, 0}, {150 * s + 1, 1}, {200 * s, 1}, {301 * s, 1}, {301 * s + 1, 2}, {9000 * s, 2},
    };
    // The cases run in rising time because the stage cannot fall between them. With 301 s, exactly
    // 150 s is still stage 0 and one microsecond more gives 1; exactly 301 s is still 1 and one
    // microsecond more gives 2, where it stays at 9000 s.
    FarmObject& plot = Growing(301, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedMicros);
        SetNow(DateTime{planted.micros + c.elapsedMicros});
        // Called directly after setting the clock, with no frame in between, so that passing time
        // cannot blur the one-microsecond steps.
        plot.UpdateGrowTexture();
        EXPECT_EQ(plot.growSpriteTarget, c.stage);
        EXPECT_EQ(plot._targetImage->sprite.name, "tomato_" + std::to_string(c.stage));
    }
    // The stage only rises while the plot stays active; deactivating empties it.
    SetNow(planted);
    plot.UpdateGrowTexture();
    EXPECT_EQ(plot.growSpriteTarget, 2);
    plot.SetIsActive(false);
    EXPECT_EQ(plot.growSpriteTarget, 0);
    // An empty plot still carries a picture; the zero alpha is what hides it, so both are checked.
    EXPECT_EQ(plot._targetImage->sprite.name, "plot_empty");
    EXPECT_EQ(plot._targetImage->color.a, 0.0f);
}

TEST_F(FarmPlotTest, EachCropTypeShowsItsOwnPictures) {
    struct Case {
        int type;
        const char* ripe;
    };
    for (const Case& c :
         {Case{0, "mugi_2"}, Case{1, "tomato_2"}, Case{2, "cone_2"}, Case{3, "ichigo_2"}, Case{4, "kabocha_2"}}) {
        SCOPED_TRACE(c.type);
        FarmObject& plot = Growing(30, c.type);
        // This puts wheat's first picture on the plot, so for types 1 to 4 the update has to
        // replace it.
        plot.SetFarmDefault(0);  // what a tapped plot shows before its crop loads
        SetNow(planted.AddSeconds(31));
        engine.Frame();  // the plot's own update
        EXPECT_EQ(plot._targetImage->sprite.name, c.ripe);
    }
}

TEST_F(FarmPlotTest, APlotOnlyGrowsWhileActiveAndACropIsGrowing) {
    struct Case {
        const char* what;
        bool active, farming;
        std::string shown;
    };
    const Case cases[] = {
        {"growing", true, true, "cone_2"},
        {"timer stopped", true, false, "cone_0"},
        {"inactive plot", false, true, "plot_empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmObject& plot = Growing(30, 2);
        plot.SetFarmDefault(2);
        if (!c.active) plot.SetIsActive(false);
        if (c.active) plot.SetIsActive(true);
        // Set last, since Growing turned the flag on. The clock then stands at 100 s of a 30 s
        // crop, so cone_0 can only remain if the stopped timer keeps the plot from reading it.
        M().IsFarming = c.farming;
        SetNow(planted.AddSeconds(100));
        plot.Update();
        EXPECT_EQ(plot._targetImage->sprite.name, c.shown);
    }
}

TEST_F(FarmPlotTest, ACutFadesOutOverASecondAndAlwaysEndsInactive) {
    struct Case {
        const char* what;
        bool deactivateHalfway;
    };
    for (const Case& c : {Case{"fade to the end", false}, Case{"deactivated during the fade", true}}) {
        SCOPED_TRACE(c.what);
        FarmObject& plot = Growing(30, 0);
        M().IsFarming = false;
        // StartCut only begins the fade, which runs over the following frames. Halfway through its
        // second the alpha should be near 0.5, and the bounds 0.3 and 0.7 leave room for frame
        // timing; the later 0.6 s carries it to 1.1 s, past the end.
        plot.StartCut();
        engine.RunFor(0.5);
        if (c.deactivateHalfway) {
            plot.SetIsActive(false);
            engine.Frame();
            EXPECT_EQ(plot._targetImage->color.a, 0.0f);
        } else {
            EXPECT_GT(plot._targetImage->color.a, 0.3f);
            EXPECT_LT(plot._targetImage->color.a, 0.7f);
        }
        engine.RunFor(0.6);
        EXPECT_FALSE(plot.IsActive);
        EXPECT_FALSE(plot.IsCutting());
        EXPECT_EQ(plot._targetImage->color.a, 0.0f);
        // A further half second catches a fade that outlives the cut and writes its own alpha
        // back.
        engine.RunFor(0.5);
        EXPECT_EQ(plot._targetImage->color.a, 0.0f);
    }
}

TEST_F(FarmPlotTest, ATapOnAPlotIsReportedWithItsNumberButNotAPressThatBeganOnTheUi) {
    ChooseCard(0);
    TapPlot(3);
    EXPECT_EQ(M().FarmObjectList, std::vector<int>{3});
    // A press that began on the back button, released over a plot, chooses nothing and is no flick.
    const engine::TapTarget back = engine::FindTapTarget("BackButton");
    ASSERT_EQ(back.error, "");
    // Releasing over plot 4 would give {3, 4} if it counted as a tap, and a flick would plant the
    // crop and leave Select. Press, move and release are each processed in a frame of their own.
    pointer.InjectDown(back.x, back.y);
    engine.Frame();
    const Vector3 at = Camera::Main().WorldToScreenPoint(Plot(4).transform().parent()->position());
    pointer.InjectMove(at.x, at.y - 40);
    engine.Frame();
    pointer.InjectUp(at.x, at.y - 40);
    engine.RunFrames(2);
    EXPECT_EQ(M().FarmObjectList, std::vector<int>{3});
    EXPECT_EQ(M()._CutState, CutivationState::Select);
}

TEST_F(FarmPlotTest, EachCropTypeHasItsCardPictureAndName) {
    struct Case {
        int type;
        const char* picture;
        int nameId;
    };
    // Types 5 and -1 lie outside the five crops and fall back to wheat's picture and name.
    const Case cases[] = {{0, "mugi", TranslationIds::CropWheat},      {1, "tomato", TranslationIds::CropTomato},
                          {2, "cone", TranslationIds::CropCorn},       {3, "ichigo", TranslationIds::CropStrawberry},
                          {4, "kabocha", TranslationIds::CropPumpkin}, {5, "mugi", TranslationIds::CropWheat},
                          {-1, "mugi", TranslationIds::CropWheat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(QuestContent::GetImagePath(c.type), c.picture);
        EXPECT_EQ(QuestContent::GetTargetName(c.type), CutivationManager::Tr(c.nameId));
        // Both sides of the name check go through Tr, so a missing text could match itself; this
        // makes an empty one fail.
        EXPECT_FALSE(QuestContent::GetTargetName(c.type).empty());
    }
}

// A request card whose picture cannot load shows none (not the last
// request's picture), and the next refresh asks for it again.
TEST_F(FarmPlotTest, ACardWhosePictureCannotLoadShowsNoneAndTheNextRefreshAsksAgain) {
    const std::vector<Sprite> pictures = Sheet("cards", {"tomato", "cone"});
    assets.SetTexture("tomato", pictures[0].texture);
    assets.SetTexture("cone", pictures[1].texture);
    assets.SetBroken("cone");
    auto& card = GameObject::Create("Card", nullptr, true);
    auto& content = card.AddComponent<QuestContent>();
    auto& picture = GameObject::Create("Picture", &card.transform(), true).AddComponent<Image>();
    content._requestImage = MakeRef(&picture);
    FarmEntity tomato;
    tomato.Type = 1;
    FarmEntity corn;
    corn.Type = 2;
    content.SetQuest(tomato);
    engine.Frame();
    ASSERT_EQ(picture.sprite.texture, pictures[0].texture);
    content.SetQuest(corn);
    engine.Frame();
    EXPECT_FALSE(picture.sprite.IsValid());
    EXPECT_FALSE(picture.enabled()) << "an empty place, not a plain box";
    assets.SetBroken("cone", false);
    // Counted after the failed load, so the one extra request comes from setting corn again. A
    // repeated request must not be skipped as unchanged, or the card would stay without a picture.
    const int asked = assets.Requests("cone");
    content.SetQuest(corn);
    engine.Frame();
    EXPECT_EQ(assets.Requests("cone"), asked + 1);
    EXPECT_EQ(picture.sprite.texture, pictures[1].texture);
    EXPECT_TRUE(picture.enabled());
}

TEST_F(FarmPlotTest, ARequestsGrowingTimeShowsInHoursMinutesAndSeconds) {
    // The fixture plays in English: units "h ", "m ", "s".
    ASSERT_EQ(CutivationManager::Tr(TranslationIds::HourUnit), "h ");
    ASSERT_EQ(CutivationManager::Tr(TranslationIds::MinuteUnit), "m ");
    ASSERT_EQ(CutivationManager::Tr(TranslationIds::SecondUnit), "s");
    // Parts that are zero are left out and the last unit loses its trailing space: 5400 s is 1 h
    // and 1800 s, so "1h 30m", and 3661 s is 3600 + 60 + 1. Zero and negative times give "0s", not
    // an empty text.
    const std::pair<int, std::string> cases[] = {{30, "30s"},        {180, "3m"},      {150, "2m 30s"},
                                                 {3600, "1h"},       {5400, "1h 30m"}, {43200, "12h"},
                                                 {3661, "1h 1m 1s"}, {0, "0s"},        {-5, "0s"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(QuestContent::GrowingTimeText(seconds), text) << seconds;
    }
}

}  // namespace
}  // namespace farmtest
