// The start-up pieces of the title screen.
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "tests/support/TestPlatform.h"
#include "title/TitleLayout.h"
#include "title/TitleManager.h"

#include <gtest/gtest.h>

namespace {

class TitleTest : public ::testing::Test {
protected:
    TitleTest() : engine(tp.clock, tp.mainThread) {}
    TestPlatform tp;
    engine::Engine engine;

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
};

TEST_F(TitleTest, TitleLeavesOnlyOnceTheRecordsAreLoaded) {
    SceneManager::RegisterScene("Title", 0, TitleLayout);
    SceneManager::RegisterScene("Home", 1, [] {});
    Load("Title");
    // Before the first frame: on it the currency header reads the records.
    auto* title = GameObject::FindObjectOfType<TitleManager>();
    ASSERT_NE(title, nullptr);
    title->TransitionHome();
    engine.Frame();
    EXPECT_TRUE(tp.log.Contains("未ロード"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");

    SVC::PlayerData().LoadPlayerDataOnAwake();
    title->TransitionHome();
    engine.RunFor(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    EXPECT_EQ(tp.save.Text("player_data").find("0,10,0,0,,,1,1,Home,"), 0u);
}

TEST_F(TitleTest, TitleMenuUsesTheLegacySwitcherByBuildIndex) {
    SceneManager::RegisterScene("Title", 0, TitleLayout);
    SceneManager::RegisterScene("Home", 1, [] {});
    Load("Title");
    GameObject::FindObjectOfType<TitleManager>()->GoToMenu();
    engine.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    EXPECT_FALSE(tp.save.HasKey("player_data"));  // no view tracking on this path
}

}  // namespace
