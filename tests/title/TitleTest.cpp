// The start-up pieces of the title screen.
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "engine/AssetLoader.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/SceneManager.h"
#include "tests/support/TestPlatform.h"
#include "title/TitleLayout.h"
#include "title/TitleManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The order of members matters: engine is built from tp's clock and queue, so tp must be declared
// first and is destroyed last.
class TitleTest : public ::testing::Test {
protected:
    TitleTest() : engine(tp.clock, tp.mainThread) {}
    TestPlatform tp;
    engine::Engine engine;

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        // Applies the scene change at once, so the scene's objects can be found before any frame
        // has run.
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
    // First try, with no records loaded: the title must log the refusal and stay active.
    title->TransitionHome();
    engine.Frame();
    EXPECT_TRUE(tp.log.Contains("未ロード"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");

    SVC::PlayerData().LoadPlayerDataOnAwake();
    title->TransitionHome();
    engine.RunFor(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    // A find result of 0 means the saved text begins with these fields; what follows them is left
    // open.
    EXPECT_EQ(tp.save.Text("player_data").find("0,10,0,0,,,1,1,Home,"), 0u);
}

TEST_F(TitleTest, TitleMenuUsesTheLegacySwitcherByBuildIndex) {
    SceneManager::RegisterScene("Title", 0, TitleLayout);
    SceneManager::RegisterScene("Home", 1, [] {});
    Load("Title");
    // Home is registered with build index 1, right after Title's 0, and is where this path must
    // end.
    GameObject::FindObjectOfType<TitleManager>()->GoToMenu();
    engine.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    EXPECT_FALSE(tp.save.HasKey("player_data"));  // no view tracking on this path
}

// Whether the player sees the image: active, not clear, and no fully faded group above it.
bool Shown(const Image& image) {
    if (!image.isActiveAndEnabled() || image.color.a <= 0) return false;
    // The walk starts at the image's own transform, so a group on the same object counts too. Only
    // an alpha of zero or less hides: a group at 0.01 still leaves the image shown.
    for (const Transform* t = &image.transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->alpha <= 0) return false;
    return true;
}

TEST_F(TitleTest, ThePicturesFetchedAheadAreExactlyThoseTheTitleShows) {
    // The shipped art and game data, decoded at once; a new player's title with its welcome note.
    engine::AssetLoader assets(TAVLO_ASSET_DIR);
    tp.services.assets = &assets;
    for (const char* language : {"en", "ja"}) {
        Settings settings;
        settings.Set("language", language);
        tp.services.settings = &settings;
        // Installs the services again after each change to them, so that the platform takes up
        // this language's settings before the title is built.
        Platform::Install(tp.services);
        SceneManager::RegisterScene("Title", 0, TitleLayout);
        Load("Title");
        engine.RunFor(2.5);
        // A set, because several images may share one texture; each name counts once.
        std::set<std::string> shown;
        for (GameObject* root : engine::World::Current().Roots())
            for (const Image* image : root->GetComponentsInChildren<Image>(false))
                if (Shown(*image) && image->sprite.texture) shown.insert(image->sprite.texture->Name());
        const std::vector<std::string> ahead = TitlePictures();
        // Equality checks both directions: a picture shown but not fetched ahead fails, and so
        // does one fetched but never shown.
        EXPECT_EQ(shown, std::set<std::string>(ahead.begin(), ahead.end())) << language;
        // Clears the scene while this language's settings still exist; they are destroyed at the
        // end of the loop body.
        engine::World::Reset();
    }
    // assets and settings are locals of this test, while tp lives on until the fixture is
    // destroyed, so its pointers to them are cleared and installed again first.
    tp.services.assets = nullptr;
    tp.services.settings = nullptr;
    Platform::Install(tp.services);
}

}  // namespace
