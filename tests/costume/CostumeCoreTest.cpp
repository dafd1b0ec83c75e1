// The wardrobe's scene object: its own start-up rule, its forwards and its dump.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/CostumeCore.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/SceneManager.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The platform double is declared before the engine because the engine is built from its clock and
// main thread. Only the master text is prepared here. Nothing loads it until a wardrobe or a test
// asks for it, so each test decides when the tables arrive.
class CostumeCoreTest : public ::testing::Test {
protected:
    CostumeCoreTest() : engine(tp.clock, tp.mainThread) {
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
    }
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;

    // LoadScene only requests the change, and applying the pending change is what carries it out.
    // No frame runs in here, so a test can look at the scene as it stands before its first frame.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
    // Compares whole messages and adds one for each equal line. An exact count lets a test tell
    // one dump from two, which a plain "was it logged" check would hide.
    int Logged(const std::string& message) const {
        int n = 0;
        for (const auto& line : tp.log.lines) n += line.message == message;
        return n;
    }
    // The type is set after AddComponent has returned, so whatever the component does while being
    // added still sees its default type. CostumeCore::main is usable as soon as this returns,
    // without a frame.
    static void Wardrobe(const std::string& name, CostumeDataType type = CostumeDataType::Tops3) {
        GameObject::Create(name).AddComponent<CostumeCore>().selectType = type;
    }
};

// The two scenes use different lists of equal length, so the same dump header is expected from
// both and the count alone shows how many dumps ran. The building functions set selectType inside
// Instantiate, before any completion can read it.
TEST_F(CostumeCoreTest, TheFirstWardrobeSurvivesAndALaterCopyRemovesItself) {
    SceneManager::RegisterScene("One", 0, [] {
        GameObject::Instantiate([]() -> GameObject& {
            auto& obj = GameObject::Create("Wardrobe1");
            obj.AddComponent<CostumeCore>().selectType = CostumeDataType::Tops3;
            return obj;
        });
    });
    SceneManager::RegisterScene("Two", 1, [] {
        GameObject::Instantiate([]() -> GameObject& {
            auto& obj = GameObject::Create("Wardrobe2");
            obj.AddComponent<CostumeCore>().selectType = CostumeDataType::SocksShoes;
            return obj;
        });
    });
    Load("One");
    CostumeCore* first = CostumeCore::main.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CostumeCore::Instance(), first);
    // The tables arrive in a later frame; then the records are read and the dump runs.
    EXPECT_FALSE(SVC::PlayerData().Main.IsInited);
    EXPECT_EQ(Logged("要素数:8"), 0);
    engine.Frame();
    EXPECT_TRUE(SVC::MasterData().IsInitedMasterData());
    EXPECT_TRUE(SVC::PlayerData().Main.IsInited);
    EXPECT_EQ(Logged("要素数:8"), 1);  // Tops3 has eight items

    // By now the tables are loaded, so this wardrobe takes the other path: its completion does not
    // wait for a later frame. The survivor adds no dump of its own, and the total goes from 1 to
    // 2.
    Load("Two");
    engine.Frame();
    EXPECT_EQ(GameObject::FindObjectsOfType<CostumeCore>().size(), 1u);
    EXPECT_EQ(CostumeCore::main.Get(), first);
    EXPECT_EQ(CostumeCore::Instance(), first);
    EXPECT_NE(GameObject::Find("Wardrobe1"), nullptr);
    EXPECT_EQ(GameObject::Find("Wardrobe2"), nullptr);
    // The copy's completion ran all the same, at once since the tables were there.
    EXPECT_EQ(Logged("要素数:8"), 2);  // SocksShoes, also eight
    // One request for two wardrobes: the second finds the tables present and does not load them
    // again.
    EXPECT_EQ(assets.Requests("GameMaster"), 1);
}

// Both wardrobes start in one scene while the tables are still missing, so both completions are
// waiting when the second object is removed. The two dumps differ in length, 8 against 0, which
// shows that the removed copy's completion used its own selectType and searchType and not the
// survivor's.
TEST_F(CostumeCoreTest, ACopyGoneBeforeTheTablesArriveStillDumpsItsList) {
    SceneManager::RegisterScene("One", 0, [] {
        GameObject::Instantiate([]() -> GameObject& {
            auto& a = GameObject::Create("WardrobeA");
            a.AddComponent<CostumeCore>();
            return a;
        });
        GameObject::Instantiate([]() -> GameObject& {
            auto& b = GameObject::Create("WardrobeB");
            auto& core = b.AddComponent<CostumeCore>();
            core.selectType = CostumeDataType::Special;
            core.searchType = SearchType::Unlock;
            return b;
        });
    });
    Load("One");
    EXPECT_EQ(GameObject::Find("WardrobeB"), nullptr);  // removed before its first frame
    engine.Frame();
    EXPECT_EQ(Logged("要素数:8"), 1);  // the survivor: Tops3, all
    EXPECT_EQ(Logged("要素数:0"), 1);  // the copy: Special, owned (none on a fresh save)
    EXPECT_EQ(CostumeCore::main->selectType, CostumeDataType::Tops3);
}

// Expects eleven lines: the number of items, then five for each of the two items. SS_00002 is
// listed because the save holds 3 of it. SS_00016 has no entry in the save and still counts as 1,
// being owned from the start. The tables are loaded before the wardrobe exists, and the log is
// cleared after its creation, so that only the explicit dump is compared.
TEST_F(CostumeCoreTest, DumpListsEveryItemWithItsPieces) {
    SVC::MasterData().LoadMasterDataAsyncIfNeeded();
    tp.DrainMainThread();
    ASSERT_TRUE(SVC::MasterData().IsInitedMasterData());
    Wardrobe("Wardrobe", CostumeDataType::SocksShoes);
    tp.save.SetInt("SS_00002", 3);
    tp.log.Clear();
    CostumeCore::main->searchType = SearchType::Unlock;
    CostumeCore::main->DebugCostumeData();
    std::vector<std::string> lines;
    for (const auto& l : tp.log.lines) lines.push_back(l.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "要素数:2", "要素0 要素数:2", "アイテムの所持数:3", "Left\nRight\n",
                         "costume_SocksShoes\ncostume_SocksShoes\n", "SS_00002_Left\nSS_00002_Right\n",
                         "要素1 要素数:2", "アイテムの所持数:1", "Left\nRight\n",
                         "costume_SocksShoes\ncostume_SocksShoes\n", "SS_00016_Left\nSS_00016_Right\n"}));
}

TEST_F(CostumeCoreTest, ForwardsReachTheServices) {
    Wardrobe("Wardrobe");
    engine.Frame();
    CostumeCore& core = *CostumeCore::Instance();

    // On a fresh save T1_00001 is the one Tops1 item owned from the start, hence a single result.
    EXPECT_EQ(core.GetCostumeParts(CostumeDataType::Tops1, SearchType::Unlock).size(), 1u);
    const auto found = core.GetSelectCostumeParts(CostumeDataType::Special, "SP_00002");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].PartsNames.size(), 6u);

    core.ChangeCostume(CostumeType::Special, "SP_00002");
    EXPECT_EQ(tp.save.Text("kitune_Special"), "SP_00002");
    // The fallback "missing" separates a slot stored as empty from a key never written. The
    // special costume must write the one-piece slot as empty, not just leave it out.
    EXPECT_EQ(tp.save.Text("kitune_Onepiece", "missing"), "");

    // The special costume put on above belongs to kitune. Changing the character reads usagi's
    // outfit, which was never stored, so the starter one-piece appears.
    core.ChangeChara(BodyType::usagi);
    EXPECT_EQ(SVC::PlayerData().CostumeSetting.GetSetBodyType(), "usagi");
    EXPECT_EQ(SVC::PlayerData().CostumeSetting.costume->Onepiece, "ONE3_00001");  // usagi's own (starter) outfit
    const auto body = core.GetCharaBodyParts();
    ASSERT_FALSE(body.empty());
    for (const auto& row : body) EXPECT_EQ(row.Type, "usagi");

    // A stored name that is no body type falls back to kitune's body, with an error.
    SVC::PlayerData().CostumeSetting.SetSetBodyType("dragon");
    const auto fallback = core.GetCharaBodyParts();
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(fallback.front().Type, "kitune");
    EXPECT_TRUE(tp.log.Contains("[GetCharaBodyParts] Error"));
}

}  // namespace
