// The registry and the scene-singleton rules.
#include "core/BaseSceneController.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerCore.h"
#include "core/PlayerDataService.h"
#include "core/SceneSingleton.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "gacha/GachaService.h"
#include "platform/SceneManager.h"
#include "presentation/SceneService.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() : engine(tp.clock, tp.mainThread) {}
    // Declared before the engine because members are built in this order and destroyed in reverse,
    // so the clock and main thread handed to the engine outlive it.
    TestPlatform tp;
    engine::Engine engine;

    // Applies the requested scene change at once, so a test can look at the new scene before it
    // runs a frame itself.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
};

TEST_F(RegistryTest, FirstAccessBuildsAllServicesOnce) {
    // This has to come before any SVC call, since the first of those builds the registry. Asking
    // whether it exists must not create it.
    EXPECT_FALSE(GameManager::Exists());
    SceneService& scene = SVC::Scene();
    EXPECT_TRUE(GameManager::Exists());
    EXPECT_EQ(SVC::Gacha().CurrentGachaId, 1);
    // Building the services reads neither the player's records nor the master tables; both flags
    // are still false here.
    EXPECT_FALSE(SVC::PlayerData().Main.IsInited);
    EXPECT_FALSE(SVC::MasterData().IsInitedMasterData());
    // Comparing addresses shows that the short names and GameManager lead to the same objects, not
    // to equal copies.
    EXPECT_EQ(&scene, &GM::I().Scene());
    EXPECT_EQ(&GM::I(), &GameManager::Instance());
}

TEST_F(RegistryTest, ResetGivesAFreshRegistry) {
    // 2 differs from the starting value of 1, so finding 1 after the reset proves that the service
    // was built again.
    SVC::Gacha().CurrentGachaId = 2;
    GameManager::ResetForTests();
    EXPECT_EQ(SVC::Gacha().CurrentGachaId, 1);
}

// Three managers, one per rule.
class KeepObject : public SceneSingleton<KeepObject> {};
// The second template argument selects the rule that removes just the surplus component and leaves
// its object in the scene.
class KeepComponent : public SceneSingleton<KeepComponent, SingletonRule::KeepFirstComponent> {
public:
    // Counts the runs of OnSingletonAwake on this instance, so a second set-up of the survivor
    // would show as 2.
    int setups = 0;

protected:
    void OnSingletonAwake() override { ++setups; }
};

TEST_F(RegistryTest, SingletonRulesKeepTheFirstInstance) {
    // The tag makes object names differ between the scenes, so "Header1" surviving and "Header2"
    // missing tells which copy was removed.
    auto build = [](const char* tag) {
        auto& a = GameObject::Create(std::string("Header") + tag);
        a.AddComponent<KeepObject>();
        auto& b = GameObject::Create(std::string("Sound") + tag);
        b.AddComponent<KeepComponent>();
        auto& c = GameObject::Create(std::string("Player") + tag);
        c.AddComponent<PlayerCore>();
    };
    // The callbacks run when a scene is loaded, not here. They hold build by reference, so these
    // scenes may be loaded only while this test body is running.
    SceneManager::RegisterScene("One", 0, [&] { build("1"); });
    SceneManager::RegisterScene("Two", 1, [&] { build("2"); });
    Load("One");
    KeepObject* first = KeepObject::Instance();
    KeepComponent* firstSound = KeepComponent::Instance();
    ASSERT_NE(first, nullptr);
    Load("Two");
    engine.Frame();

    // The default rule: the copy's whole object is gone, the first survives.
    EXPECT_EQ(GameObject::FindObjectsOfType<KeepObject>().size(), 1u);
    EXPECT_EQ(KeepObject::Instance(), first);
    EXPECT_EQ(GameObject::Find("Header2"), nullptr);
    EXPECT_NE(GameObject::Find("Header1"), nullptr);
    // Component-only rule: the copy's object stays, without the component; set-up ran once.
    EXPECT_EQ(GameObject::FindObjectsOfType<KeepComponent>().size(), 1u);
    EXPECT_EQ(KeepComponent::Instance(), firstSound);
    EXPECT_EQ(firstSound->setups, 1);
    ASSERT_NE(GameObject::Find("Sound2"), nullptr);
    EXPECT_EQ(GameObject::Find("Sound2")->GetComponent<KeepComponent>(), nullptr);
    // Not registered: not kept, found by search in the new scene.
    EXPECT_EQ(GameObject::Find("Player1"), nullptr);
    ASSERT_NE(PlayerCore::Instance(), nullptr);
    EXPECT_EQ(&PlayerCore::Instance()->gameObject(), GameObject::Find("Player2"));
}

// A manager that some other object looks up while its scene is still being
// built (before the creation hooks run) is kept all the same, under every rule,
// and stays the one instance through later scenes that hold a copy.
TEST_F(RegistryTest, SingletonFoundWhileItsSceneIsBuiltSurvivesEverySceneChange) {
    // With lookUpFirst set, Instance is called from inside the scene's build callback, right after
    // the objects are created.
    auto build = [](const char* tag, bool lookUpFirst) {
        GameObject::Create(std::string("Header") + tag).AddComponent<KeepObject>();
        GameObject::Create(std::string("Sound") + tag).AddComponent<KeepComponent>();
        if (lookUpFirst) {
            EXPECT_NE(KeepObject::Instance(), nullptr);
            EXPECT_NE(KeepComponent::Instance(), nullptr);
        }
    };
    SceneManager::RegisterScene("One", 0, [&] { build("1", true); });
    SceneManager::RegisterScene("Two", 1, [&] { build("2", true); });
    SceneManager::RegisterScene("Three", 2, [&] { build("3", false); });
    Load("One");
    engine.Frame();
    KeepObject* header = KeepObject::Instance();
    KeepComponent* sound = KeepComponent::Instance();
    ASSERT_NE(header, nullptr);
    // The order mixes scenes that look the managers up while building with one that does not.
    // Returning to "One" builds another object called "Header1", so the name alone cannot tell the
    // original from its copy; the pointer comparisons can.
    for (const char* scene : {"Two", "Three", "One", "Three"}) {
        Load(scene);
        engine.Frame();
        SCOPED_TRACE(scene);
        EXPECT_EQ(GameObject::FindObjectsOfType<KeepObject>().size(), 1u);
        EXPECT_EQ(KeepObject::Instance(), header);
        EXPECT_NE(GameObject::Find("Header1"), nullptr);
        EXPECT_EQ(GameObject::FindObjectsOfType<KeepComponent>().size(), 1u);
        EXPECT_EQ(KeepComponent::Instance(), sound);
        EXPECT_EQ(sound->setups, 1);
    }
}

class Screen : public BaseSceneController {
public:
    int loaded = 0;
    bool loadedDuringCreation = false;
    void Awake() override {
        BaseSceneController::Awake();
        // Read right after the base Awake, so it is true only when that call already ran
        // OnLoadData. Moving it before the base call would leave it false in both cases.
        loadedDuringCreation = loaded > 0;
    }
    void OnLoadData() override { ++loaded; }
};

TEST_F(RegistryTest, BaseControllerLoadsRecordsAndWaitsForTheMasterData) {
    FakeAssetLoader assets;
    assets.Install();
    // The text has to be in place before the first controller is created, because creating one
    // starts the request for the tables.
    assets.SetText("GameMaster", ShippedMasterText());
    auto& first = GameObject::Create("A").AddComponent<Screen>();
    EXPECT_TRUE(SVC::PlayerData().Main.IsInited);  // read synchronously
    EXPECT_EQ(first.loaded, 0);                    // tables arrive in a later frame
    engine.Frame();
    ASSERT_TRUE(SVC::MasterData().IsInitedMasterData());
    EXPECT_EQ(first.loaded, 1);
    // Created after the tables are there: loaded during its own creation.
    auto& second = GameObject::Create("B").AddComponent<Screen>();
    EXPECT_TRUE(second.loadedDuringCreation);
    // Still one request after two controllers: the second uses the tables that are already loaded.
    EXPECT_EQ(assets.Requests("GameMaster"), 1);
}

}  // namespace
