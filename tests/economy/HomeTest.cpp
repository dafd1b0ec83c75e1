// The home screen: turning the character by dragging, the gates to the other
// screens, the options popup, the decoration panel, the tutorial's home steps
// and the older menu's build-index switch.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/MyCharaManager.h"
#include "economy/HomeChanger.h"
#include "economy/HomeLayout.h"
#include "economy/HomeManager.h"
#include "economy/MenuController.h"
#include "costume/CharaLayout.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ui/Image.h"
#include "presentation/ImageLoader.h"
#include "presentation/PopupLayouts.h"
#include "tests/engine/UiFixture.h"
#include "tests/support/FakeAssetLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeTexture final : public ITexture {
public:
    explicit FakeTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 200; }
    int Height() const override { return 200; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

Sprite Named(const std::string& sheet, const std::string& name) {
    Sprite s;
    s.texture = std::make_shared<FakeTexture>(sheet);
    s.rect = {0, 0, 200, 200};
    s.name = name;
    return s;
}

// A screen whose insets a test can change between visits to the home screen. Its height of 1920
// agrees with the pixel scale that kUnit is built on.
class InsetScreen final : public IScreen {
public:
    ScreenInsets insets;
    Vector2 Size() const override { return {1080, 1920}; }
    ScreenInsets SafeAreaInsets() const override { return insets; }
};

// Canvas pixels per world unit (the camera shows 10 units over 1920 pixels).
constexpr float kUnit = 192;

// Sets up everything the home screen needs before it is entered: pictures, master and player data,
// popups and a scene table. GoogleTest builds a new fixture for each test, so the asset request
// counts and registered pictures start afresh every time.
class HomeTest : public UiFixture {
protected:
    HomeTest() {
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        assets.SetTexture("room_bg_01", std::make_shared<FakeTexture>("room_bg_01"));
        assets.SetTexture("room_bg_02", std::make_shared<FakeTexture>("room_bg_02"));
        assets.SetTexture("room_bg_03", std::make_shared<FakeTexture>("room_bg_03"));
        assets.SetTexture("room_bg_04", std::make_shared<FakeTexture>("room_bg_04"));
        // The sprites are split over sheets the way the screen asks for them: what the room shows
        // at first is in home_deco, the other shelf choices are in home_shelf, and windows 2 to 4
        // each have a sheet of their own. The request counts checked further down depend on this
        // split.
        std::vector<Sprite> deco, choices;
        for (const char* n : {"window_01", "shelf_board", "shelf_top_01", "shelf_bottom_01"})
            deco.push_back(Named("home_deco", n));
        assets.SetSprites("home_deco", deco);
        for (const char* n :
             {"shelf_top_02", "shelf_top_03", "shelf_top_04", "shelf_bottom_02", "shelf_bottom_03", "shelf_bottom_04"})
            choices.push_back(Named("home_shelf", n));
        assets.SetSprites("home_shelf", choices);
        for (const char* n : {"window_02", "window_03", "window_04"})
            assets.SetSprites(std::string("home_") + n, {Named(std::string("home_") + n, n)});
        // The thumbnails carry the same sprite names as the full wallpapers, so only the texture
        // name tells a small copy from the whole picture.
        std::vector<Sprite> thumbs;
        for (const char* n : {"room_bg_01", "room_bg_02", "room_bg_03", "room_bg_04"})
            thumbs.push_back(Named("thumb_room_bg", n));
        assets.SetSprites("thumb_room_bg", thumbs);
        PopupLayouts::Register(assets);
        // The master data load is asynchronous, so its main-thread work is drained here before the
        // player data is loaded. The GameMaster text has to be registered before this call.
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        tp.DrainMainThread();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        // The first nine scene values are registered, but only Home gets its real layout. The rest
        // build a single root object, enough for a gate to switch to them without their screens
        // being set up.
        for (int i = 0; i <= 8; ++i) {
            const Scenes s = static_cast<Scenes>(i);
            // The scene is captured by value because the layout runs when the scene is loaded,
            // long after this loop variable is gone.
            SceneManager::Layout layout = [s] { GameObject::Create(std::string(SceneName(s)) + "Root"); };
            if (s == Scenes::Home) layout = HomeLayout;
            SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
        }
        // The hook is static and would outlive a test that sets it, so it is cleared both here and
        // in the destructor. Otherwise one test's hook could move the tutorial on in another.
        HomeManager::AdvanceTutorial = nullptr;
    }
    ~HomeTest() override { HomeManager::AdvanceTutorial = nullptr; }

    // Loading a scene only queues the change; applying the pending change carries it out, and the
    // five frames let the new scene's objects start and settle. Pointers taken from an earlier
    // visit must be looked up again after this call.
    void EnterHome() {
        SceneManager::LoadScene("Home");
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(5);
    }
    // Gives the centre of a control on the canvas, found by name or by path. A missing object
    // fails the test without stopping it and gives (0, 0), so a later tap then lands in the
    // corner.
    static Vector2 CentreOf(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return obj ? obj->transform().ScreenRect().Center() : Vector2{};
    }
    // Needs a scene with the character in it: neither the manager nor its animator is checked for
    // null here.
    static Animator& Body() { return *MyCharaManager::main->_anim.Get(); }
    // Turns the animator's normalized time back into a frame of a 60-frame clip. It rounds rather
    // than truncates, because 29 / 60 * 60 may come out just under 29 in floating point.
    static int ShownFrame() { return static_cast<int>(std::lround(Body().normalizedTime() * 60)); }

    FakeAssetLoader assets;
};

// The share is 0.5 plus a quarter of the offset, held between 0 and 1, and the expected frames are
// 59 times the share, rounded down. An offset of 1 gives 0.75, then 44.25, so frame 44; an offset
// of 3 would give 1.25 and is held at 1, frame 59.
TEST(HomeGestureTest, TheDragOffsetPicksTheTurningFrame) {
    struct Case {
        float offset;  // start minus now, world units (positive: the finger moved left)
        float share;
        int frame;
    };
    const std::vector<Case> cases = {{0, 0.5f, 29}, {1, 0.75f, 44}, {-1, 0.25f, 14},    {2, 1, 59},         {-2, 0, 0},
                                     {3, 1, 59},    {-3, 0, 0},     {0.5f, 0.625f, 36}, {-0.1f, 0.475f, 28}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(HomeManager::TransTargetFlame({c.offset, 0, 0}), c.share) << c.offset;
        EXPECT_EQ(HomeManager::FrameFor({c.offset, 0, 0}), c.frame) << c.offset;
        // Only the sideways part of the drag counts.
        EXPECT_EQ(HomeManager::FrameFor({c.offset, 7, 3}), c.frame) << c.offset;
    }
}

// A press without movement is a drag with offset 0, so it shows frame 29 rather than leaving the
// standing pose. Letting go has to undo all of it: the push flag, the hair flag, the animation
// state and the hair's rotation.
TEST_F(HomeTest, PressingAndReleasingWithoutMovingShowsTheMiddleFrameAndThenStandsAgain) {
    EnterHome();
    HomeManager& home = *HomeManager::main.Get();
    MyCharaManager& chara = *MyCharaManager::main.Get();
    EXPECT_EQ(Body().GetCurrentStateName(), "DressUp");

    pointer.InjectDown(540, 1100);
    engine.RunFrames(3);
    EXPECT_TRUE(home.isPush);
    EXPECT_TRUE(chara.IsHairMoved);
    EXPECT_EQ(Body().GetCurrentStateName(), "Play");
    EXPECT_EQ(ShownFrame(), 29);

    pointer.InjectUp(540, 1100);
    engine.RunFrames(2);
    EXPECT_FALSE(home.isPush);
    EXPECT_FALSE(chara.IsHairMoved);
    EXPECT_EQ(Body().GetCurrentStateName(), "DressUp");
    EXPECT_EQ(chara._hair->transform().localEulerAngles, Vector3{});
}

TEST_F(HomeTest, TheFrameFollowsTheFingerSidewaysWhileTheDragLasts) {
    struct Case {
        float dx;  // canvas pixels, positive to the right
        int frame;
    };
    // The signs are the reverse of the offset's, which is start minus now: moving one unit right
    // gives an offset of -1 and frame 14. Three units either way go past the limit of two and stay
    // at the end frames, even though the finger ends beyond the canvas edge.
    const std::vector<Case> cases = {{-kUnit, 44}, {kUnit, 14}, {-3 * kUnit, 59}, {3 * kUnit, 0}, {0, 29}};
    EnterHome();
    for (const Case& c : cases) {
        pointer.InjectDown(540, 1000);
        engine.RunFrames(1);
        for (int i = 1; i <= 8; ++i) {
            // Eight equal steps reach the full dx and y = 1320, the point where the finger is
            // lifted below. The downward part must not change the frame.
            pointer.InjectMove(540 + c.dx * i / 8, 1000 + 40.0f * i);  // a little downwards too
            engine.RunFrames(1);
        }
        engine.RunFrames(1);
        // The hair target runs from -5 towards 5 as the frame goes from 0 to 60. Frame 44 gives -5
        // + 440 / 60, about 2.33.
        EXPECT_EQ(ShownFrame(), c.frame) << c.dx;
        // The hair's target follows the frame.
        EXPECT_NEAR(MyCharaManager::main->targetRotHairZ, -5 + 10 * c.frame / 60.0f, 1e-4f) << c.dx;
        pointer.InjectUp(540 + c.dx, 1320);
        engine.RunFrames(2);
        EXPECT_EQ(Body().GetCurrentStateName(), "DressUp") << c.dx;
    }
}

// Whether a press turns the character is settled where the finger goes down. A press that begins
// on a control stays with it, even after the finger has moved to a spot where a drag could have
// begun.
TEST_F(HomeTest, PressesOnTheScreensControlsDoNotTurnTheCharacter) {
    EnterHome();
    for (const char* control : {"OptionButton", "ShareButton", "CultivationGate", "MenuBar"}) {
        const Vector2 at = CentreOf(control);
        pointer.InjectDown(at.x, at.y);
        engine.RunFrames(2);
        EXPECT_FALSE(HomeManager::main->isPush) << control;
        EXPECT_EQ(Body().GetCurrentStateName(), "DressUp") << control;
        // Moving off the control and letting go elsewhere does not start one either.
        pointer.InjectMove(540, 1000);
        engine.RunFrames(2);
        EXPECT_FALSE(HomeManager::main->isPush) << control;
        pointer.InjectUp(540, 1000);
        engine.RunFrames(2);
        // A release may have led to another scene, and the next control can only be found on the
        // home screen.
        if (SceneManager::ActiveSceneName() != "Home") EnterHome();
    }
}

TEST_F(HomeTest, PressesInTheBandAtTheBottomNeverStartADrag) {
    // The character and the controller alone, so nothing but the band rule is at work.
    SceneManager::RegisterScene("Bare", 20, [] {
        CharaLayout::BuildMyChara(nullptr, {0, -3, 0}, 0.6f);
        GameObject::Create("HomeManager").AddComponent<HomeManager>();
    });
    SceneManager::LoadScene("Bare");
    engine::World::Current().ApplyPendingSceneChange();
    engine.RunFrames(3);
    struct Case {
        float worldY;
        bool drags;
    };
    // The two middle cases lie on either side of the band's upper edge, so it must fall between
    // -4.05 and -3.95 world units.
    const std::vector<Case> cases = {{-4.9f, false}, {-4.05f, false}, {-3.95f, true}, {0, true}, {4.5f, true}};
    for (const Case& c : cases) {
        // World y grows upwards from the middle of the view, canvas y downwards from the top. A
        // world y of -3.95 becomes 960 + 758.4 = 1718.4.
        const float y = 960 - c.worldY * kUnit;
        pointer.InjectDown(300, y);
        engine.RunFrames(2);
        EXPECT_EQ(HomeManager::main->isPush, c.drags) << c.worldY;
        // Moving up out of the band while held does not start one.
        pointer.InjectMove(300, 900);
        engine.RunFrames(2);
        EXPECT_EQ(HomeManager::main->isPush, c.drags) << c.worldY;
        pointer.InjectUp(300, 900);
        engine.RunFrames(2);
        EXPECT_FALSE(HomeManager::main->isPush);
    }
}

TEST_F(HomeTest, EachGateLeadsToItsScreenThroughTheSceneService) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"CultivationGate", "Cultivation"},
                                                                    {"DressUp", "DressUp"},
                                                                    {"Gacha", "GachaSelect"},
                                                                    {"Collection", "Collection"},
                                                                    {"DonationButton", "Bokinbako"}};
    // A gate added to the screen without a case here stops the test at this line.
    ASSERT_EQ(HomeScreen::Gates().size(), cases.size());
    for (auto& [gate, scene] : cases) {
        EnterHome();
        const Vector2 at = CentreOf(gate);
        Tap(at.x, at.y);
        engine.RunFrames(3);
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene) << gate;
        // The first visit of the screen was recorded by the scene service.
        EXPECT_NE(SVC::PlayerData().Main.ViewScenes.find(scene), std::string::npos) << gate;
    }
}

TEST_F(HomeTest, TheOptionsButtonOpensTheOptionsPopup) {
    EnterHome();
    // The popup must be absent first, or finding it after the tap would prove nothing.
    EXPECT_EQ(GameObject::Find("PopupOption"), nullptr);
    const Vector2 at = CentreOf("OptionButton");
    Tap(at.x, at.y);
    engine.RunFrames(5);
    EXPECT_NE(GameObject::Find("PopupOption"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

TEST_F(HomeTest, TheDecorationPanelPutsTheChosenPicturesInTheRoomForAsLongAsTheScreenIsShown) {
    EnterHome();
    // Reads the name of the sprite shown at a path. A missing image or an unset sprite gives an
    // empty name, which matches none of the expected ones.
    auto sprite = [](const char* path) {
        GameObject* obj = GameObject::Find(path);
        EXPECT_NE(obj, nullptr) << path;
        Image* image = obj ? obj->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite.name : std::string();
    };
    EXPECT_EQ(sprite("HomeRoom/BackGround"), "room_bg_01");
    EXPECT_EQ(sprite("HomeRoom/WindowFrame"), "window_01");
    EXPECT_EQ(GameObject::Find("HomeChangerPanel"), nullptr);
    // The panel's other choices are loaded when it opens, once.
    for (const char* sheet : {"home_shelf", "home_window_02", "home_window_04", "thumb_room_bg"})
        EXPECT_EQ(assets.Requests(sheet), 0) << sheet;

    Vector2 at = CentreOf("RedecorateButton");
    Tap(at.x, at.y);
    ASSERT_NE(GameObject::Find("HomeChangerPanel"), nullptr);
    engine.RunFrames(2);
    for (const char* sheet : {"home_shelf", "home_window_02", "home_window_04", "thumb_room_bg"})
        EXPECT_EQ(assets.Requests(sheet), 1) << sheet;
    // Each entry is a button, the room object it changes and the sprite expected there. Wallpapers
    // and windows alternate, so a choice is also made after the other kind has already been
    // changed.
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> choices = {
        {"Wallpaper3", {"HomeRoom/BackGround", "room_bg_03"}},
        {"Window2", {"HomeRoom/WindowFrame", "window_02"}},
        {"Wallpaper4", {"HomeRoom/BackGround", "room_bg_04"}},
        {"Window4", {"HomeRoom/WindowFrame", "window_04"}},
        {"ShelfTop4", {"HomeRoom/ShelfTopItem", "shelf_top_04"}},
        {"ShelfBottom3", {"HomeRoom/ShelfBottomItem", "shelf_bottom_03"}},
    };
    for (auto& [choice, target] : choices) {
        at = CentreOf("HomeChangerPanel/Panel/" + choice);
        Tap(at.x, at.y);
        EXPECT_EQ(sprite(target.first.c_str()), target.second) << choice;
    }
    // The panel lies over the room: pressing it does not turn the character.
    EXPECT_FALSE(HomeManager::main->isPush);
    at = CentreOf("HomeChangerPanel/Panel/CloseButton");
    Tap(at.x, at.y);
    EXPECT_EQ(GameObject::Find("HomeChangerPanel"), nullptr);
    at = CentreOf("RedecorateButton");
    Tap(at.x, at.y);
    engine.RunFrames(2);
    EXPECT_EQ(assets.Requests("home_shelf"), 1);  // still there from the first time
    at = CentreOf("HomeChangerPanel/Panel/CloseButton");
    Tap(at.x, at.y);

    // Coming home again shows the room as it was: the choice is not kept.
    SceneManager::LoadScene("Cultivation");
    engine::World::Current().ApplyPendingSceneChange();
    EnterHome();
    EXPECT_EQ(sprite("HomeRoom/BackGround"), "room_bg_01");
    EXPECT_EQ(sprite("HomeRoom/ShelfTopItem"), "shelf_top_01");
}

TEST_F(HomeTest, TheWallpaperChoicesAreSmallCopiesAndTheRoomGetsTheWholeWallpaper) {
    EnterHome();
    Vector2 at = CentreOf("RedecorateButton");
    Tap(at.x, at.y);
    auto image = [](const std::string& path) {
        GameObject* obj = GameObject::Find(path);
        return obj ? obj->GetComponent<Image>() : nullptr;
    };
    for (int i = 1; i <= 4; ++i) {
        const Image* choice = image("HomeChangerPanel/Panel/Wallpaper" + std::to_string(i) + "/Picture");
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(choice->sprite.texture) << i;
        // The sprite name is the same for the small copy and the whole wallpaper, so the check has
        // to be on the texture.
        EXPECT_EQ(choice->sprite.texture->Name(), "thumb_room_bg") << "not the full-screen wallpaper";
        EXPECT_EQ(choice->sprite.name, "room_bg_0" + std::to_string(i));
    }
    EXPECT_EQ(assets.Requests("room_bg_02"), 0) << "a wallpaper loads only when it is chosen";
    at = CentreOf("HomeChangerPanel/Panel/Wallpaper2");
    Tap(at.x, at.y);
    const Image* room = image("HomeRoom/BackGround");
    ASSERT_TRUE(room && room->sprite.texture);
    EXPECT_EQ(room->sprite.texture->Name(), "room_bg_02");

    // A wallpaper that cannot be loaded leaves the room as it is; the latest choice wins.
    assets.SetBroken("room_bg_03");
    HomeChanger* changer = GameObject::FindObjectOfType<HomeChanger>();
    ASSERT_NE(changer, nullptr);
    // The changer is called directly from here on, so that the order of requests and frames is
    // exact. The failed load must leave wallpaper 2 in place.
    changer->BackGroundPictureChanger("room_bg_03");
    engine.RunFrames(2);
    EXPECT_EQ(room->sprite.texture->Name(), "room_bg_02");
    // Two choices are made with no frame between them, so the second comes before the first has
    // had a frame to settle. Only the last, wallpaper 4, may remain.
    changer->BackGroundPictureChanger("room_bg_01");
    changer->BackGroundPictureChanger("room_bg_04");
    engine.RunFrames(2);
    EXPECT_EQ(room->sprite.texture->Name(), "room_bg_04");
}

TEST_F(HomeTest, ComingHomeMovesTheTutorialOnAtItsTwoHomeSteps) {
    // Static so that the lambda below can count without capturing anything; it is set back to zero
    // for each case.
    static int advances = 0;
    HomeManager::AdvanceTutorial = [] {
        ++advances;
        ++SVC::PlayerData().Main.TutorialFlag;
    };
    // Only 13 and 17 move on, each by one. Their neighbours on both sides are listed to show that
    // the steps are matched exactly and not as a range.
    const std::vector<std::pair<int, int>> cases = {{12, 12}, {13, 14}, {14, 14}, {16, 16}, {17, 18}, {18, 18}};
    for (auto& [before, after] : cases) {
        advances = 0;
        SVC::PlayerData().Main.TutorialFlag = before;
        EnterHome();
        EXPECT_EQ(SVC::PlayerData().Main.TutorialFlag, after) << before;
        EXPECT_EQ(advances, after - before) << before;
        EnterHome();  // only the arrival counts
        EXPECT_EQ(SVC::PlayerData().Main.TutorialFlag, after) << before;
    }
}

TEST_F(HomeTest, TheOlderMenuSwitchesScenesByBuildPosition) {
    // GoToGacha leads to the Gacha scene, while the home screen's Gacha gate leads to GachaSelect.
    // OpenSettings is expected to leave the player on Home.
    const std::vector<std::pair<void (MenuController::*)(), std::string>> cases = {
        {&MenuController::GoToCultivation, "Cultivation"},
        {&MenuController::GoToDressUp, "DressUp"},
        {&MenuController::GoToGacha, "Gacha"},
        {&MenuController::OpenSettings, "Home"}};
    for (auto& [go, scene] : cases) {
        // The case before may have left Home, so the scene is entered again and the menu is looked
        // up anew each time.
        EnterHome();
        MenuController* menu = GameObject::FindObjectOfType<MenuController>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->sceneChanger.Get(), nullptr);
        (menu->*go)();
        engine::World::Current().ApplyPendingSceneChange();
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
    }
}

TEST_F(HomeTest, TheCharacterStandsInTheMiddleOfTheRoomWearingHerOutfit) {
    EnterHome();
    MyCharaManager* chara = MyCharaManager::main.Get();
    ASSERT_NE(chara, nullptr);
    EXPECT_EQ(chara->transform().position(), (Vector3{HomeScreen::CharaX, HomeScreen::CharaY, 0}));
    // Her feet are above the menu band, her head below the header and the buttons under it.
    EXPECT_GT(HomeScreen::CharaY, HomeManager::MenuBandY);
    // The view is 10 units high around 0, so its top edge is at 5, and 2 units are kept for the
    // header and buttons. The head is taken to be 9 units above the feet before scaling.
    EXPECT_LT(HomeScreen::CharaY + 9 * HomeScreen::CharaScale, 5 - 2.0f);
    EXPECT_EQ(SVC::PlayerData().CostumeSetting.costume->Onepiece, "ONE3_00001");
    EXPECT_EQ(Body().GetCurrentStateName(), "DressUp");
}

TEST_F(HomeTest, TheMenuAndTheButtonsKeepClearOfANotchAndTheCharactersFeetStayAboveTheMenu) {
    InsetScreen screen;
    Platform::Services().screen = &screen;
    struct Case {
        ScreenInsets insets;
        bool lifted;
    };
    const std::vector<Case> cases = {{{0, 0, 0, 0}, false}, {{0, 90, 0, 70}, true}, {{40, 0, 40, 200}, true}};
    for (const Case& c : cases) {
        // The insets are set before the scene is entered, so its layout and first frames already
        // see them.
        screen.insets = c.insets;
        EnterHome();
        const Rect bar = GameObject::Find("MenuBar")->transform().ScreenRect();
        const Rect options = GameObject::Find("OptionButton")->transform().ScreenRect();
        // Canvas y grows downwards, so y + h is the bar's lower edge. It must sit exactly on top
        // of the bottom inset, or at 1920 when there is none.
        EXPECT_FLOAT_EQ(bar.y + bar.h, 1920 - c.insets.bottom) << c.insets.bottom;
        EXPECT_GE(options.y, c.insets.top + 200) << "below the header, " << c.insets.top;
        EXPECT_GE(options.x, c.insets.left) << c.insets.left;
        MyCharaManager& chara = *MyCharaManager::main.Get();
        const float feet = Camera::Main().WorldToScreenPoint(chara.transform().position()).y;
        // A smaller y is higher on the screen, so the feet must be at least the set gap above the
        // bar's top edge; half a pixel is allowed for rounding.
        EXPECT_LE(feet, bar.y - HomeManager::FeetAboveMenu + 0.5f) << c.insets.bottom;
        // With no insets the character keeps her usual height; she is raised only when the menu
        // has been pushed up.
        EXPECT_EQ(chara.transform().position().y > HomeScreen::CharaY, c.lifted) << c.insets.bottom;
    }
}

}  // namespace
