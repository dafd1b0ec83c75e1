// The first farm prototype, placed in a scene of its own: three requests of
// corn, wheat and tomato seeds, seeds placed on slots, a timer of `minutes`
// seconds per seed, and the grown crops shown in request order.
#include "presentation/SceneChenger.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "farm/CultivationManager.h"
#include "farm/CutivationController.h"
#include "platform/SceneManager.h"
#include "tests/farm/FarmFixture.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace farmtest {
namespace {

// Each test gets its own platform, engine and assets. The destructor resets the world in its body,
// which runs before the members are destroyed, so the scene's objects go while the clock, engine
// and loader they may use still exist.
class PrototypeBoardTest : public ::testing::Test {
protected:
    PrototypeBoardTest() : engine(tp.clock, tp.mainThread) { assets.Install(); }
    ~PrototypeBoardTest() override { engine::World::Reset(); }

    // The board with its labels, buttons, icons (corn, wheat, tomato, growing) and slots.
    CutivationController& Build(bool debug = true) {
        // Fill sets this pointer from inside the lambda, because Instantiate is given the root
        // object and the tests need the controller on it.
        CutivationController* made = nullptr;
        // Built as a scene is: every field is set before the components wake.
        GameObject::Instantiate([&]() -> GameObject& { return Fill(debug, made); });
        // One frame lets the woken components do their first work, so a test can read the texts
        // and the board state right after Build.
        engine.Frame();
        return *made;
    }
    GameObject& Fill(bool debug, CutivationController*& made) {
        auto& root = GameObject::Create("Prototype", nullptr, true);
        auto& board = GameObject::Create("RequestBoard", &root.transform(), true);
        // The board starts hidden, so a board found active after Build was shown by the
        // controller.
        board.SetActive(false);
        auto& c = root.AddComponent<CutivationController>();
        c.requestBoard = board.AsRef();
        c.isDebug = debug;
        // With 10 seconds a seed, a request of six seeds takes 60 seconds, which the growing test
        // relies on.
        c.minutes = 10;
        // The order matters: indices 0 to 2 are the crops in request order and index 3 is the
        // picture of a growing seed. The tests tell the pictures apart by these sprite names.
        const std::vector<Sprite> icons = Sheet("icons", {"corn", "wheat", "tomato", "growing"});
        for (int i = 0; i < 4; ++i) {
            auto& icon = GameObject::Create("Icon" + std::to_string(i), &root.transform(), true);
            auto& image = icon.AddComponent<Image>();
            image.sprite = icons[i];
            c.RecquestItemIcon[i] = MakeRef(&image);
        }
        // Flavor texts and request buttons hang under the board and hide with it, while the count
        // labels hang under the root and stay visible when the board closes.
        for (int i = 0; i < 3; ++i) {
            auto& text =
                GameObject::Create("Flavor" + std::to_string(i), &board.transform(), true).AddComponent<Text>();
            c.testFlaverText[i] = MakeRef(&text);
            c.request[i] = GameObject::Create("Request" + std::to_string(i), &board.transform(), true).AsRef();
            auto& num = GameObject::Create("Num" + std::to_string(i), &root.transform(), true).AddComponent<Text>();
            c.numBoxText[i] = MakeRef(&num);
        }
        auto& timer = GameObject::Create("Timer", &root.transform(), true).AddComponent<Text>();
        c.timerVive = MakeRef(&timer);
        // Nine slots are more than the six seeds of the growing test, so a slot is left over for a
        // seventh press. The pointers are appended and belong to the world, so the list must be
        // emptied whenever the world is reset and built again.
        for (int i = 0; i < 9; ++i)
            slots.push_back(
                &GameObject::Create("Slot" + std::to_string(i), &root.transform(), true).AddComponent<Image>());
        made = &c;
        return root;
    }

    // The platform is declared before the engine because the engine's constructor takes its clock
    // and main thread.
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
    std::vector<Image*> slots;
};

// Each request icon's load answers: a picture that is there replaces the icon,
// one that is missing or damaged leaves the icon as it was, and nothing keeps
// waiting for an answer.
TEST_F(PrototypeBoardTest, RequestIconsTakeTheirPictureOrKeepTheirsAndStopWaiting) {
    const std::string path = CutivationController::IconPath;
    // The last three characters of IconPath give way to the icon's number, so icon 2 gets the same
    // path ending in "2".
    auto icon = [&](int i) { return path.substr(0, path.size() - 3) + std::to_string(i); };
    const std::vector<Sprite> served = Sheet("served", {"served"});
    // Icon 0 is served, icon 1 has no entry at all and icon 2 is damaged. This must be set before
    // Build, since the loads can start as the components wake.
    assets.SetTexture(icon(0), served[0].texture);
    assets.SetBroken(icon(2));
    CutivationController& c = Build();
    engine.RunFrames(3);
    // The new sprite is named after the icon's number, not "served", so its texture is compared as
    // well to show where the picture came from.
    EXPECT_EQ(c.RecquestItemIcon[0]->sprite.name, "0");
    EXPECT_EQ(c.RecquestItemIcon[0]->sprite.texture, served[0].texture);
    EXPECT_EQ(c.RecquestItemIcon[1]->sprite.name, "wheat");
    EXPECT_EQ(c.RecquestItemIcon[2]->sprite.name, "tomato");
    EXPECT_EQ(c.RecquestItemIcon[3]->sprite.name, "growing");
    // A routine still waiting for the missing or the damaged picture would be counted here.
    EXPECT_EQ(engine::World::Current().RoutineCount(), 0u);
}

TEST_F(PrototypeBoardTest, RequestsAskForOneToThreeOfEachCropAndTheBoardShowsInDebug) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        CutivationController& c = Build(debug);
        EXPECT_EQ(c.requestBoard->activeSelf(), debug);
        EXPECT_EQ(c.timerVive->text, "依頼をえらんでね");
        for (int i = 0; i < 3; ++i) {
            // The counts are drawn at random, so just their range can be checked.
            for (int n : {c.Cone[i], c.komugi[i], c.tometo[i]}) EXPECT_TRUE(n >= 1 && n <= 3) << n;
            EXPECT_EQ(c.testFlaverText[i]->text, c.FlavorText(i));
            EXPECT_NE(c.FlavorText(i).find(std::to_string(c.Cone[i])), std::string::npos);
        }
        // The first board must be gone before the second is built, and its slot pointers with it,
        // as they would dangle.
        engine::World::Reset();
        slots.clear();
    }
}

TEST_F(PrototypeBoardTest, PlacedSeedsGrowIntoTheRequestsCropsInOrder) {
    CutivationController& c = Build();
    // Request 1: its corn, wheat and tomato counts in that order.
    c.Cone[1] = 2;
    // Fixed counts replace the random ones: 2 corn, 1 wheat and 3 tomatoes make the six seeds
    // expected below.
    c.komugi[1] = 1;
    c.tometo[1] = 3;
    // SelectRequest is given the pressed object and has to find the request's number from it.
    GameObject* pressed = c.request[1].Get();
    c.SelectRequest(pressed);
    EXPECT_EQ(c.selectNum, 1);
    EXPECT_EQ(c.itemCount, 6);
    EXPECT_EQ(c.numBoxText[0]->text, "2");
    EXPECT_EQ(c.numBoxText[1]->text, "1");
    EXPECT_EQ(c.numBoxText[2]->text, "3");
    // The finish time is set when the request is chosen, before a seed is placed: now plus 6 seeds
    // of 10 seconds.
    EXPECT_DOUBLE_EQ(c.growingTime, static_cast<double>(Utils::Time::GetNow()) + 6 * 10);

    for (int i = 0; i < 7; ++i) c.ItemSetting(slots[i]);  // the seventh finds no seed left
    EXPECT_EQ(c.itemCount, 0);
    // The refused seventh press must not add its slot to the list either, or that slot would be
    // given a crop later.
    EXPECT_EQ(c.ImageList.size(), 6u);
    EXPECT_EQ(slots[0]->sprite.name, "growing");
    EXPECT_FALSE(slots[6]->sprite);
    engine.RunFor(1);
    EXPECT_NE(c.timerVive->text.find("のこり"), std::string::npos);

    // The jump of 61 seconds passes the 60 second finish time without running its frames; the run
    // after it lets the board notice.
    tp.clock.ShiftWallClock(61);
    engine.RunFor(1);
    // Slots fill in the order they were pressed, so the counts 2, 1 and 3 spread over slots 0 to 5
    // like this.
    const std::vector<std::string> grown = {"corn", "corn", "wheat", "tomato", "tomato", "tomato"};
    for (size_t a = 0; a < grown.size(); ++a) EXPECT_EQ(slots[a]->sprite.name, grown[a]) << a;
    EXPECT_EQ(c.timerVive->text, "できあがり！");
    c.CloseBoard();
    EXPECT_FALSE(c.requestBoard->activeSelf());
}

TEST_F(PrototypeBoardTest, TheHelperSavesTheFinishTimeAndGoesToTheMenuByBuildIndex) {
    // The scene is registered under build index 1, and the name check at the end shows that
    // GoToMenu reached it.
    SceneManager::RegisterScene("Home", 1, [] { GameObject::Create("HomeRoot"); });
    auto& switcher = GameObject::Create("SceneChanger");
    switcher.AddComponent<SceneChenger>();
    CultivationManager* made = nullptr;
    GameObject::Instantiate([&]() -> GameObject& {
        auto& obj = GameObject::Create("Helper");
        made = &obj.AddComponent<CultivationManager>();
        // The reference is set before Instantiate wakes the helper, as in Build.
        made->sceneChangerObj = switcher.AsRef();
        return obj;
    });
    CultivationManager& helper = *made;
    auto& window = GameObject::Create("Window");
    helper.CloseWindow(&window);
    EXPECT_FALSE(window.activeSelf());
    // The half second shows that the time is kept as a double. The value is exact in binary, so a
    // plain equality check holds.
    helper.SaveTimeFinish(1775000000.5);
    EXPECT_EQ(tp.save.GetDouble(CultivationManager::TimeFinishKey), 1775000000.5);
    helper.GoToMenu();
    // GoToMenu just asks for the change; the scene is swapped when the pending change is applied.
    engine::World::Current().ApplyPendingSceneChange();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

}  // namespace
}  // namespace farmtest
