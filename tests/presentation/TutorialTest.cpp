// The first-run tutorial: which screen trigger moves it on, the message popups
// of its steps, the spot and arrow on a named control (and never in the way
// of a tap on it), a control missing from the screen, and the closing reward.
#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "economy/HomeManager.h"
#include "engine/render/Texture.h"
#include "farm/CutivationManager.h"
#include "farm/QuestCanvas.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "core/Scenes.h"
#include "presentation/TutorialController.h"
#include "presentation/TutorialLayout.h"
#include "presentation/UiKit.h"
#include "tests/engine/UiFixture.h"
#include "tests/support/FakeAssetLoader.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

constexpr int N = TranslationIds::TutorialSteps;

class TutorialTest : public UiFixture {
protected:
    TutorialTest() {
        settings.Set("language", "en");
        Platform::Services().settings = &settings;
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        tp.DrainMainThread();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        for (int i = 0; i <= 8; ++i) {
            const Scenes s = static_cast<Scenes>(i);
            SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), [this, s] {
                GameObject::Create(std::string(SceneName(s)) + "Root");
                if (onBuild) onBuild(s);
            });
        }
        SceneManager::LoadScene("Title");
        engine::World::Current().ApplyPendingSceneChange();
        ItemEffectLayout::Build();
        GameObject::DontDestroyOnLoad(GameObject::Find("ItemEffect"));
        TutorialLayout::Build();
        engine.RunFrames(2);
        tutorial = TutorialController::Instance();
    }
    ~TutorialTest() override { HomeManager::AdvanceTutorial = nullptr; }

    static int& Flag() { return SVC::PlayerData().Main.TutorialFlag; }
    // The flag as the save store holds it.
    int SavedFlag() {
        auto text = tp.save.GetText("player_data");
        return text ? PlayerDataEntity(*text).TutorialFlag : -1;
    }
    static PopupMessage* OpenMessage() {
        auto all = GameObject::FindObjectsOfType<PopupMessage>();
        return all.empty() ? nullptr : all.back();
    }
    static std::string MessageText() {
        PopupMessage* p = OpenMessage();
        return p && p->_text.Get() ? p->_text->text : "";
    }
    void PressOk() {
        PopupMessage* p = OpenMessage();
        ASSERT_NE(p, nullptr);
        const Vector2 at = p->_btnOk->gameObject().transform().ScreenRect().Center();
        Tap(at.x, at.y);
        engine.RunFrames(2);
    }
    static GameObject& Spot() { return *GameObject::Find("TutorialController/TutorialSpot/TutorialSpotRing"); }
    static bool SpotShown() { return GameObject::Find("TutorialSpot") != nullptr; }
    static Vector2 SpotCentre() {
        GameObject* ring = GameObject::Find("TutorialSpotRing");
        return ring ? ring->transform().ScreenRect().Center() : Vector2{-1, -1};
    }
    static Transform& Arrow() { return GameObject::Find("TutorialArrow")->transform(); }
    // A button on a canvas of the current scene, centred at (x, y).
    static Button& PlaceButton(const std::string& name, float x, float y) {
        auto& canvas = GameObject::Create(name + "Canvas", nullptr, true);
        canvas.AddComponent<Canvas>();
        auto& obj = MakeBox(name, canvas, x - 80, y - 60, 160, 120);
        obj.GetComponent<Image>()->raycastTarget = true;
        return obj.AddComponent<Button>();
    }
    void EnterScene(Scenes s) {
        SceneManager::LoadScene(SceneName(s));
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(3);
    }

    Settings settings;
    FakeAssetLoader assets;
    TutorialController* tutorial = nullptr;
    std::function<void(Scenes)> onBuild;
};

TEST_F(TutorialTest, TheStepTableHasOneTranslatedMessagePerStep) {
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetTutorialElements(), N);
    for (int i = 0; i < N; ++i) {
        const TutorialElement& e = tutorial->tutorialElements[static_cast<size_t>(i)];
        EXPECT_EQ(e._messageNumber, TranslationIds::TutorialFirst + i);
        EXPECT_FALSE(UiKit::Tr(e._messageNumber).empty()) << i;
    }
}

TEST_F(TutorialTest, ANewPlayerReadsTheMessageOnlyStepsOneAfterAnother) {
    Flag() = 0;
    tutorial->PlayTutorial();
    engine.RunFrames(2);
    EXPECT_EQ(MessageText(), UiKit::Tr(120));
    EXPECT_EQ(OpenMessage()->_buttonmes->text, UiKit::Tr(TranslationIds::Ok));
    PressOk();
    EXPECT_EQ(Flag(), 1);
    EXPECT_EQ(SavedFlag(), 1);
    EXPECT_EQ(MessageText(), UiKit::Tr(121));
    PressOk();
    // Step 2 names the farm gate: its message waits on the title screen
    // until the player is home.
    EXPECT_EQ(Flag(), 2);
    EXPECT_EQ(OpenMessage(), nullptr);
    EnterScene(Scenes::Home);
    EXPECT_EQ(MessageText(), UiKit::Tr(122));
    // Step 2 has an action: OK places the spot and waits for the farm.
    PressOk();
    EXPECT_EQ(Flag(), 2);
    EXPECT_EQ(OpenMessage(), nullptr);
    // Step 3's message shows once the farm screen moves the tutorial on, on the farm.
    EnterScene(Scenes::Cultivation);
    CutivationManager::AdvanceTutorial();
    engine.RunFrames(2);
    EXPECT_EQ(Flag(), 3);
    EXPECT_EQ(MessageText(), UiKit::Tr(123));
}

// A message asked for while the player is leaving its screen (the farm's
// timer firing under the closing cover) is lost with that screen: it shows
// again the next time its screen is there, and its step is not skipped.
TEST_F(TutorialTest, AMessageLostWithItsScreenShowsAgainOnItsScreen) {
    EnterScene(Scenes::Cultivation);
    Flag() = 6;
    CutivationManager::AdvanceTutorial();  // the 2.5 s timer after planting
    engine.RunFrames(2);
    EXPECT_EQ(Flag(), 7);
    ASSERT_EQ(MessageText(), UiKit::Tr(127));
    // Also when the popup is still on its way as the screen goes.
    for (bool popupArrived : {true, false}) {
        SCOPED_TRACE(popupArrived ? "popup shown" : "popup still opening");
        if (!popupArrived) {
            tutorial->ViewTutorial();  // opens a frame later, in the next screen
        }
        EnterScene(Scenes::Home);
        EXPECT_EQ(OpenMessage(), nullptr);
        EXPECT_EQ(Flag(), 7);
        EnterScene(Scenes::Cultivation);
        EXPECT_EQ(MessageText(), UiKit::Tr(127));
        EXPECT_EQ(GameObject::FindObjectsOfType<PopupMessage>().size(), 1u);
        EXPECT_EQ(Flag(), 7);
    }
}

// A step whose message popup cannot be built is not skipped: it shows once
// its screen is entered again with the popup mended.
TEST_F(TutorialTest, AMessageThatCannotOpenShowsOnTheNextVisitOfItsScreen) {
    EnterScene(Scenes::Cultivation);
    Flag() = 6;
    assets.SetBroken("PopupMessage");
    CutivationManager::AdvanceTutorial();
    engine.RunFrames(3);
    EXPECT_EQ(Flag(), 7);
    EXPECT_EQ(OpenMessage(), nullptr);
    assets.SetBroken("PopupMessage", false);
    EnterScene(Scenes::Home);
    EXPECT_EQ(OpenMessage(), nullptr);
    EnterScene(Scenes::Cultivation);
    EXPECT_EQ(MessageText(), UiKit::Tr(127));
    EXPECT_EQ(Flag(), 7);
}

// A relaunch with a step in progress shows it again on its screen, or goes
// back to the nearest earlier step that can be shown there.
TEST_F(TutorialTest, ARelaunchShowsTheStepInProgressOrTheNearestEarlierOne) {
    struct Case {
        int flag;
        bool crop;
        int resumed;
        Scenes screen;
        int message;  // -1: the farm moves it on by itself
    };
    const Case cases[] = {
        {1, false, 1, Scenes::Title, 121},         {2, false, 2, Scenes::Home, 122},
        {3, false, 3, Scenes::Cultivation, 123},   {5, false, 4, Scenes::Cultivation, 124},
        {6, false, 4, Scenes::Cultivation, 124},   {6, true, 6, Scenes::Cultivation, -1},
        {7, true, 7, Scenes::Cultivation, 127},    {7, false, 4, Scenes::Cultivation, 124},
        {8, true, 8, Scenes::Cultivation, 128},    {8, false, 4, Scenes::Cultivation, 124},
        {12, false, 12, Scenes::Cultivation, 132}, {15, false, 14, Scenes::Home, 134},
        {16, false, 14, Scenes::Home, 134},        {19, false, 19, Scenes::Home, 139},
        {21, false, 21, Scenes::Home, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // The step in progress as the last session saved it, and a launch.
        Flag() = c.flag;
        SVC::PlayerData().FarmSetting.StartFarmTime = c.crop ? "2026/12/25 10:00:00" : "";
        SVC::PlayerData().Main.Diamond = 0;
        SVC::PlayerData().SavePlayerData();
        EnterScene(Scenes::Title);
        tutorial->PlayTutorial();
        engine.RunFrames(2);
        EXPECT_EQ(Flag(), c.resumed);
        EXPECT_EQ(SavedFlag(), c.resumed);
        if (c.screen != Scenes::Title) {
            EXPECT_EQ(OpenMessage(), nullptr);  // not on the title screen
            EnterScene(c.screen);
        }
        if (c.message < 0) {
            EXPECT_EQ(OpenMessage(), nullptr);
        } else {
            EXPECT_EQ(MessageText(), UiKit::Tr(c.message));
        }
        EXPECT_EQ(SVC::PlayerData().Main.Diamond, 0);
        for (PopupMessage* p : GameObject::FindObjectsOfType<PopupMessage>()) GameObject::Destroy(&p->gameObject());
        engine.RunFrames(1);
    }
    SVC::PlayerData().FarmSetting.StartFarmTime = "";
}

TEST_F(TutorialTest, PlayTutorialStartsATutorialThatHasNotBegunAndNeverReopensAFinishedOne) {
    const std::vector<std::pair<int, int>> cases = {{-3, 0}, {0, 0}, {N, N}, {N + 1, N + 1}};
    for (auto [before, after] : cases) {
        Flag() = before;
        SVC::PlayerData().Main.Diamond = 0;
        tutorial->PlayTutorial();
        engine.RunFrames(2);
        EXPECT_EQ(Flag(), after) << before;
        EXPECT_EQ(SVC::PlayerData().Main.Diamond, 0) << before;
        EXPECT_EQ(OpenMessage() != nullptr, before <= 0) << before;
        for (PopupMessage* p : GameObject::FindObjectsOfType<PopupMessage>()) GameObject::Destroy(&p->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(TutorialTest, AScreenMovesTheTutorialOnOnlyAtItsOwnStep) {
    // The request board's step: shown or hidden, it counts at flag 4 only.
    auto& obj = GameObject::Create("Board", nullptr, true);
    auto& board = obj.AddComponent<QuestCanvas>();
    board._canvas = obj.AsRef();
    const std::vector<std::pair<int, int>> cases = {{3, 3}, {4, 5}, {5, 5}, {N, N}, {N + 1, N + 1}};
    for (auto [before, after] : cases) {
        Flag() = before;
        board.SwitchCanvas(true);
        EXPECT_EQ(Flag(), after) << before;
        board.SwitchCanvas(false);  // the next step is not the board's
        EXPECT_EQ(Flag(), after) << before;
    }
    // Coming home, through the hook the tutorial installs: steps 13 and 17.
    onBuild = [](Scenes s) {
        if (s == Scenes::Home) GameObject::Create("HomeManager").AddComponent<HomeManager>();
    };
    for (auto [before, after] : std::vector<std::pair<int, int>>{{12, 12}, {13, 14}, {17, 18}, {18, 18}}) {
        Flag() = before;
        EnterScene(Scenes::Home);
        EXPECT_EQ(Flag(), after) << before;
        if (after != before) {
            EXPECT_EQ(SavedFlag(), after) << before;
        }
    }
}

TEST_F(TutorialTest, TheSpotSitsOnTheNamedControlWithTheArrowAboveIt) {
    struct Case {
        int step;
        const char* name;
        Vector2 at;
    };
    const std::vector<Case> cases = {{2, "CultivationGate", {120, 1700}},
                                     {4, "ComfirmButton_select", {540, 1650}},
                                     {14, "DressUp", {330, 1700}},
                                     {17, "ReturnButton", {900, 300}}};
    for (const Case& c : cases) {
        PlaceButton(c.name, c.at.x, c.at.y);
        Flag() = c.step;
        tutorial->GetTutorialAction(c.step)();
        ASSERT_TRUE(SpotShown()) << c.name;
        EXPECT_NEAR(SpotCentre().x, c.at.x, 0.5f) << c.name;
        EXPECT_NEAR(SpotCentre().y, c.at.y, 0.5f) << c.name;
        EXPECT_EQ(Arrow().anchoredPosition, (Spot().transform().anchoredPosition + Vector2{0, 200})) << c.name;
        EXPECT_EQ(Arrow().localEulerAngles.z, 0) << c.name;
        GameObject::Destroy(GameObject::Find(std::string(c.name) + "Canvas"));
        engine.RunFrames(1);
    }
}

// The spot's and the arrow's pictures are loaded the first time the spot
// shows (a player past the tutorial never loads them), and only then.
TEST_F(TutorialTest, TheSpotsPicturesLoadWhenItFirstShows) {
    std::vector<Sprite> marks;
    for (const char* name : {"tutorial_spot", "tutorial_arrow"}) {
        Sprite s = Sprite::WholeTexture(engine::Texture::Blank(4, 4, Color::White(), name), {0.5f, 0.5f});
        s.name = name;
        marks.push_back(s);
    }
    assets.SetSprites(TutorialController::SpotSheet, marks);
    engine.RunFrames(3);
    EXPECT_EQ(assets.Requests(TutorialController::SpotSheet), 0);
    for (int round = 0; round < 2; ++round) {
        PlaceButton("CultivationGate", 120, 1700);
        Flag() = 2;
        tutorial->GetTutorialAction(2)();
        engine.RunFrames(2);
        ASSERT_TRUE(SpotShown());
        EXPECT_EQ(assets.Requests(TutorialController::SpotSheet), 1) << round;
        EXPECT_EQ(Spot().GetComponent<Image>()->sprite.name, "tutorial_spot");
        EXPECT_EQ(GameObject::Find("TutorialArrow")->GetComponent<Image>()->sprite.name, "tutorial_arrow");
        GameObject::Destroy(GameObject::Find("CultivationGateCanvas"));
        engine.RunFrames(1);
    }
}

TEST_F(TutorialTest, AWorldObjectIsFoundThroughTheCameraAndEveryArrowStaysOnScreen) {
    auto& plot = GameObject::Create("CultivationGate");
    plot.transform().localPosition = {1, -2, 0};  // 192 px a unit from the centre (540, 960)
    Flag() = 2;
    tutorial->GetTutorialAction(2)();
    EXPECT_NEAR(SpotCentre().x, 540 + 192, 0.5f);
    EXPECT_NEAR(SpotCentre().y, 960 + 2 * 192, 0.5f);

    // The donation box asks for its arrow below, but it sits in the bottom
    // band: below would leave the screen, so the arrow points down from above.
    EnterScene(Scenes::Home);
    PlaceButton("DonationButton", 900, 1700);
    Flag() = 20;
    tutorial->GetTutorialAction(20)();
    EXPECT_EQ(Flag(), 21);  // it moves on first; step 21's message opens over the spot
    ASSERT_TRUE(SpotShown());
    EXPECT_NEAR(SpotCentre().x, 900, 0.5f);
    EXPECT_EQ(Arrow().anchoredPosition, (Spot().transform().anchoredPosition + Vector2{0, 200}));
    EXPECT_EQ(Arrow().localEulerAngles.z, 0);
    EXPECT_GE(Arrow().ScreenRect().y, 0);
    EXPECT_LE(Arrow().ScreenRect().y + Arrow().ScreenRect().h, 1920);
    engine.RunFrames(2);
    EXPECT_EQ(MessageText(), UiKit::Tr(141));
    // A control at the top gets its arrow below it, turned over.
    PlaceButton("ReturnButton", 540, 90);
    tutorial->SpotOnObject("ReturnButton");
    EXPECT_EQ(Arrow().anchoredPosition, (Spot().transform().anchoredPosition + Vector2{0, -200}));
    EXPECT_EQ(Arrow().localEulerAngles.z, 180);
    EXPECT_GE(Arrow().ScreenRect().y, 0);
    // A spot follows its control when the layout moves it.
    Transform& moved = GameObject::Find("ReturnButton")->transform();
    moved.anchoredPosition = moved.anchoredPosition + Vector2{0, -300};
    engine.RunFrames(1);
    EXPECT_NEAR(SpotCentre().y, 390, 0.5f);
    EXPECT_EQ(Arrow().anchoredPosition, (Spot().transform().anchoredPosition + Vector2{0, 200}));
}

TEST_F(TutorialTest, TheSpotNeverTakesATapMeantForItsControl) {
    int gate = 0, above = 0;
    PlaceButton("CultivationGate", 300, 1500).onClick.AddListener([&] { ++gate; });
    // A control that the arrow lies over.
    PlaceButton("Above", 300, 1300).onClick.AddListener([&] { ++above; });
    Flag() = 2;
    tutorial->GetTutorialAction(2)();
    ASSERT_TRUE(SpotShown());
    ASSERT_NEAR(SpotCentre().y, 1500, 0.5f);
    Tap(300, 1500);
    EXPECT_EQ(gate, 1);
    Tap(300, 1300);
    EXPECT_EQ(above, 1);
}

TEST_F(TutorialTest, AMissingControlShowsNoSpotAndTheNextScreenGetsIt) {
    Flag() = 2;
    tutorial->GetTutorialAction(2)();
    EXPECT_FALSE(SpotShown());
    EXPECT_TRUE(tp.log.Contains("CultivationGate"));
    EXPECT_EQ(Flag(), 2);
    // Home has the gate: the spot follows there.
    onBuild = [](Scenes s) {
        if (s == Scenes::Home) PlaceButton("CultivationGate", 200, 1600);
    };
    EnterScene(Scenes::Home);
    ASSERT_TRUE(SpotShown());
    EXPECT_NEAR(SpotCentre().y, 1600, 0.5f);
    // A spot belongs to its screen: a screen without the control has none.
    EnterScene(Scenes::Gacha);
    EXPECT_FALSE(SpotShown());
    // Steps that move on first never wait on a missing control.
    EnterScene(Scenes::Home);
    for (int step : {18, 19}) {
        Flag() = step;
        tutorial->GetTutorialAction(step)();
        EXPECT_EQ(Flag(), step + 1);
        engine.RunFrames(2);
        EXPECT_EQ(MessageText(), UiKit::Tr(TranslationIds::TutorialFirst + step + 1));
    }
}

TEST_F(TutorialTest, TheLastStepPaysTenDiamondsOnceAndGoesHome) {
    Flag() = N - 1;
    SVC::PlayerData().Main.Diamond = 5;
    tutorial->GetTutorialAction(N - 1)();
    EXPECT_EQ(SVC::PlayerData().Main.Diamond, 15);
    EXPECT_EQ(Flag(), N + 1);
    EXPECT_EQ(SavedFlag(), N + 1);
    engine.RunFrames(30);
    ItemEffect* fx = ItemEffect::main.Get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->m_ItemName->text, "10" + UiKit::Tr(TranslationIds::DiamondUnit));
    EXPECT_EQ(fx->m_ItemTitle->text, UiKit::Tr(TranslationIds::TutorialComplete));

    // Shown again, a finished tutorial pays nothing more.
    tutorial->ViewTutorial();
    tutorial->PlayTutorial();
    EXPECT_EQ(SVC::PlayerData().Main.Diamond, 15);
    EXPECT_EQ(Flag(), N + 1);

    GameObject* ok = GameObject::Find("ItemEffectOk");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->GetComponent<Button>()->Click());
    engine.RunFor(4);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

// The tutorial's ten diamonds stop at the int limit, in memory and in the
// save, instead of wrapping to a negative balance.
TEST_F(TutorialTest, TheRewardNearTheLimitStopsAtTheLimit) {
    struct Case {
        const char* what;
        int diamonds, after;
    };
    const Case cases[] = {
        {"lands exactly on the limit", INT_MAX - 10, INT_MAX},
        {"one over", INT_MAX - 9, INT_MAX},
        {"already at the limit", INT_MAX, INT_MAX},
        {"one short stays one short", INT_MAX - 11, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flag() = N - 1;
        SVC::PlayerData().Main.Diamond = c.diamonds;
        tutorial->GetTutorialAction(N - 1)();
        EXPECT_EQ(SVC::PlayerData().Main.Diamond, c.after);
        auto saved = tp.save.GetText("player_data");
        ASSERT_TRUE(saved);
        EXPECT_EQ(PlayerDataEntity(*saved).Diamond, c.after);
    }
}

TEST_F(TutorialTest, EndTutorialFinishesWithoutPayingUntilTheTutorialIsShown) {
    Flag() = 5;
    SVC::PlayerData().SavePlayerData();
    SVC::PlayerData().Main.Diamond = 0;
    tutorial->EndTutorial();
    EXPECT_EQ(Flag(), N);
    EXPECT_EQ(SavedFlag(), 5);
    EXPECT_EQ(SVC::PlayerData().Main.Diamond, 0);
    tutorial->ViewTutorial();
    EXPECT_EQ(SVC::PlayerData().Main.Diamond, 10);
    EXPECT_EQ(SavedFlag(), N + 1);
}

TEST_F(TutorialTest, ASkippedTutorialIsMarkedDoneWithoutTheReward) {
    tutorial->skipTutorial = true;
    Flag() = 0;
    tutorial->PlayTutorial();
    engine.RunFrames(2);
    EXPECT_EQ(Flag(), N);
    EXPECT_EQ(SavedFlag(), N);
    EXPECT_EQ(SVC::PlayerData().Main.Diamond, 0);
    EXPECT_EQ(OpenMessage(), nullptr);
}

}  // namespace
