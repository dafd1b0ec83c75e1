// Every wearable item on every body type, drawn by the character renderer from
// the baked art and photographed: one picture per body type and list, eight
// characters each wearing one item, written to <build>/tests/wardrobe/ for a
// look. Every piece of every item must reach its slot with its baked sprite.
#include "core/CostumeSetDataEntity.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/BodyType.h"
#include "costume/CharaLayout.h"
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "costume/MyCharaManager.h"
#include "core/SearchType.h"
#include "engine/AssetLoader.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "presentation/ImageLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lists the dress-up screen offers (a UUID marker leads to each).
const CostumeDataType kWearable[] = {
    CostumeDataType::Tops1,      CostumeDataType::Tops2,        CostumeDataType::Tops3,
    CostumeDataType::Bottoms1,   CostumeDataType::Bottoms2,     CostumeDataType::OnePiece1,
    CostumeDataType::OnePiece2,  CostumeDataType::OnePiece3,    CostumeDataType::Special,
    CostumeDataType::SocksShoes, CostumeDataType::AccessoryTop, CostumeDataType::BraceletDouble};

// The assets come from TAVLO_ASSET_DIR rather than a fake loader because the test checks real
// textures. A constructor can't end a test, so the renderer and the master data are asserted at
// the start of the test body.
class WardrobePhotoTest : public ::testing::Test {
protected:
    WardrobePhotoTest() : loader(TAVLO_ASSET_DIR), engine(tp.clock, tp.mainThread) {
        // SDL reads this variable when its video system starts, so it must be set before
        // SdlRenderer::Create. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        tp.services.assets = &loader;
        Platform::Install(tp.services);
        Camera::ResetMain();
        engine.onRender = [] { engine::SceneRenderer::PrepareFrame(); };
        engine::SdlRenderer::Options o;
        o.headless = true;
        renderer = engine::SdlRenderer::Create(o);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        // The tables arrive while frames run. The limit of 200 frames ends the wait if they don't
        // come, and the assertion in the test then reports it.
        for (int i = 0; i < 200 && !SVC::MasterData().IsInitedMasterData(); ++i) engine.RunFrames(1);
        SVC::PlayerData().LoadPlayerDataOnAwake();
    }
    // The world goes first, while the renderer and the loader still exist; the members follow
    // after this body, in reverse order of declaration.
    ~WardrobePhotoTest() override {
        engine::World::Reset();
        renderer.reset();
        GameManager::ResetForTests();
    }

    // Must stay above engine, which is constructed from its clock and main thread: members are
    // built in the order they are declared.
    TestPlatform tp;
    engine::AssetLoader loader;
    engine::Engine engine;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(WardrobePhotoTest, EveryWearableItemIsDrawnOnEveryBodyType) {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(SVC::MasterData().IsInitedMasterData());
    const fs::path out = fs::path(TAVLO_ASSET_DIR).parent_path() / "tests" / "wardrobe";
    fs::create_directories(out);
    for (int b = 0; b < BodyTypeCount; ++b) {
        const BodyType body = static_cast<BodyType>(b);
        SVC::PlayerData().CostumeSetting.ChangeBodyType(body);
        for (CostumeDataType list : kWearable) {
            SCOPED_TRACE(std::string(BodyTypeName(body)) + " " + CostumeDataTypeName(list));
            // Each picture starts from an empty world, or the characters of the previous list
            // would stand in this one too.
            engine::World::Reset();
            Camera::ResetMain();
            GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
            const std::vector<CostumeParts> items = SVC::MasterData().GetCostumeParts(list, SearchType::All);
            ASSERT_GE(items.size(), 8u);
            // Four to a row, two rows, on the 1080 x 1920 screen (5.4 x 9.6 units).
            std::vector<MyCharaManager*> charas;
            // The screen is 5.4 units wide, so four columns take 1.35 each and the first centre
            // lies at -2.7 + 0.675 = -2.025. Index 5 goes to the second column of the lower row,
            // at x = -0.675.
            for (size_t i = 0; i < items.size(); ++i) {
                const float x = -2.025f + 1.35f * static_cast<float>(i % 4);
                const float y = i < 4 ? 0.6f : -4.3f;
                charas.push_back(&CharaLayout::BuildMyChara(nullptr, {x, y, 0}, 0.24f, static_cast<int>(i) * 40));
            }
            engine.RunFrames(3);
            for (size_t i = 0; i < items.size(); ++i) {
                charas[i]->ResetCostume();
                charas[i]->SetSpriteRenderCostume({items[i]});
            }
            // Gives the sprites time to load; the texture checks below would fail on a picture
            // that is still on its way.
            for (int f = 0; f < 60; ++f) engine.RunFrames(1);
            for (size_t i = 0; i < items.size(); ++i) {
                const CostumeParts& item = items[i];
                // The two lists run in parallel, piece p with sprite p, so unequal lengths could
                // make the loop below read past the end of SpriteName.
                ASSERT_EQ(item.PartsNames.size(), item.SpriteName.size());
                for (size_t p = 0; p < item.PartsNames.size(); ++p) {
                    SpriteRenderer* slot = charas[i]->GetSpriteRenderer(item.CostumeTypes, item.PartsNames[p]);
                    ASSERT_NE(slot, nullptr) << item.UUID << " " << item.PartsNames[p];
                    EXPECT_EQ(slot->sprite.name, item.SpriteName[p]) << item.UUID;
                    EXPECT_TRUE(slot->sprite.texture) << item.SpriteName[p] << " is drawn";
                    EXPECT_TRUE(slot->enabled()) << item.SpriteName[p];
                }
            }
            // Comes after the EXPECT checks, which let the test go on, so a wrong sprite still
            // gets its picture. A failed ASSERT ends the whole test, with no picture for this list
            // or the later ones.
            ASSERT_TRUE(engine::SceneRenderer::RenderFrame(*renderer));
            const fs::path photo = out / (std::string(BodyTypeName(body)) + "_" + CostumeDataTypeName(list) + ".png");
            EXPECT_TRUE(renderer->SaveScreenshot(photo.string())) << photo;
        }
    }
}

}  // namespace
