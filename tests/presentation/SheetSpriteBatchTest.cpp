// The batcher that puts the sprites of baked sheets on a screen's images and
// world sprites.
#include "presentation/SheetSpriteBatch.h"

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "platform/GameObject.h"
#include "presentation/UiKit.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One sprite per name, side by side on one texture.
std::vector<Sprite> Sheet(const std::string& sheet, const std::vector<std::string>& names) {
    // The texture takes the sheet's name, and Shows reads that name back to tell which sheet a
    // placed sprite came from. All sprites share this one texture and differ only in rect and
    // name.
    auto texture = engine::Texture::Blank(64 * static_cast<int>(names.size()), 64, Color::White(), sheet);
    std::vector<Sprite> sprites(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        sprites[i].texture = texture;
        // Each sprite is a 64 x 64 cell, so three names give a 192 x 64 texture with cells
        // starting at x = 0, 64 and 128.
        sprites[i].rect = {64.0f * static_cast<float>(i), 0, 64, 64};
        sprites[i].name = names[i];
    }
    return sprites;
}

class SheetSpriteBatchTest : public ::testing::Test {
protected:
    // The engine is built from tp's clock and main thread, so tp has to stay declared above
    // engine: members are built in declaration order, whatever the initializer list says.
    SheetSpriteBatchTest() : engine(tp.clock, tp.mainThread) {
        assets.Install();
        assets.SetSprites("ui", Sheet("ui", {"btn_pink", "header_slot", "gauge_bg"}));
        assets.SetSprites("farm", Sheet("farm", {"plot_soil", "plot_ready"}));
    }

    // An image with a rounded pink stand-in, as a screen's builder makes it.
    Image& StandIn(const std::string& name) {
        Image& image = GameObject::Create(name, nullptr, true).AddComponent<Image>();
        image.color = kPink;
        image.cornerRadius = 20;
        return image;
    }
    static bool Shows(const Image& image, const std::string& sheet, const std::string& sprite) {
        return image.sprite.texture && image.sprite.texture->Name() == sheet && image.sprite.name == sprite &&
               image.color == Color::White() && image.cornerRadius == 0;
    }
    bool Logged(const std::string& text) const {
        return std::any_of(tp.log.lines.begin(), tp.log.lines.end(),
                           [&](const auto& l) { return l.message.find(text) != std::string::npos; });
    }

    static constexpr Color kPink = Color::Hex(0xF59AB5);
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
};

TEST_F(SheetSpriteBatchTest, EverySheetIsAskedForOnceAndItsSpritesGoWhereTheyWereAskedFor) {
    Image& button = StandIn("Button");
    Image& slot = StandIn("Slot");
    Image& gauge = StandIn("Gauge");
    SpriteRenderer& soil = GameObject::Create("Plot").AddComponent<SpriteRenderer>();
    std::vector<std::string> seen;

    SheetSpriteBatch batch;
    batch.Put(button, "ui", "btn_pink");
    batch.Put(slot, "ui", "header_slot");
    batch.Put(gauge, "ui", "gauge_bg");
    batch.Put(soil, "farm", "plot_soil");
    batch.OnSheet("farm", [&](const SheetSpriteBatch::SpriteMap& sprites) {
        for (const auto& [name, sprite] : sprites) seen.push_back(name);
    });
    batch.Load();
    // Three targets on the same sheet still make one request, since the batch groups its targets
    // by sheet.
    EXPECT_EQ(assets.Requests("ui"), 1);
    EXPECT_EQ(assets.Requests("farm"), 1);
    // The stand-ins show until the sheets arrive (in a later frame).
    EXPECT_EQ(button.color, kPink);
    EXPECT_EQ(button.cornerRadius, 20);
    EXPECT_FALSE(soil.sprite.texture);

    // Draining the main thread is what delivers the sheets; no engine frame is needed for it.
    tp.DrainMainThread();
    EXPECT_TRUE(Shows(button, "ui", "btn_pink"));
    EXPECT_TRUE(Shows(slot, "ui", "header_slot"));
    EXPECT_TRUE(Shows(gauge, "ui", "gauge_bg"));
    EXPECT_EQ(soil.sprite.name, "plot_soil");
    // The callback gets the whole sheet, not just the sprites that were put somewhere: plot_ready
    // has no target here. The names come in sorted order, not in the order the sheet lists them.
    EXPECT_EQ(seen, (std::vector<std::string>{"plot_ready", "plot_soil"}));

    // The requests went with the load: a second load asks for nothing.
    batch.Load();
    EXPECT_EQ(assets.Requests("ui"), 1);
}

TEST_F(SheetSpriteBatchTest, AGoneTargetIsSkippedAndAMissingSpriteIsLoggedAndKeepsItsStandIn) {
    Image& gone = StandIn("Gone");
    Image& missing = StandIn("Missing");
    Image& kept = StandIn("Kept");
    SheetSpriteBatch batch;
    batch.Put(gone, "ui", "btn_pink");
    batch.Put(missing, "ui", "no_such_sprite");
    batch.Put(kept, "ui", "gauge_bg");
    batch.Load();
    // The target goes away after the request and before the sheet arrives, so the batch has to
    // notice this at delivery time. The reference gone must not be used from here on.
    GameObject::Destroy(&gone.gameObject());

    tp.DrainMainThread();
    EXPECT_EQ(missing.color, kPink);
    EXPECT_FALSE(missing.sprite.texture);
    EXPECT_TRUE(Logged("sheet ui has no sprite no_such_sprite"));
    // This target was put after the destroyed one and the missing one, so it shows that neither
    // stops the rest of the batch.
    EXPECT_TRUE(Shows(kept, "ui", "gauge_bg"));
}

TEST_F(SheetSpriteBatchTest, OneSpriteOnOneImageIsTheSameBatchOfOne) {
    Image& slot = StandIn("Slot");
    // The test holds no batch here, so the request has to stay alive by itself until the sheet
    // arrives.
    UiKit::SheetSprite(slot, "ui", "header_slot");
    EXPECT_EQ(slot.color, kPink);
    tp.DrainMainThread();
    EXPECT_TRUE(Shows(slot, "ui", "header_slot"));
}

// A plain TEST without the fixture, because the fixture's constructor installs an asset loader.
TEST(SheetSpriteBatch, WithoutAnAssetLoaderTheStandInsStay) {
    TestPlatform tp;
    engine::Engine engine(tp.clock, tp.mainThread);
    Image& image = GameObject::Create("Image", nullptr, true).AddComponent<Image>();
    image.color = Color::Hex(0x8FD3B8);
    SheetSpriteBatch batch;
    batch.Put(image, "ui", "btn_pink");
    batch.Load();
    tp.DrainMainThread();
    // The colour is not the white that a placed sprite brings, so any change made by the load
    // would show.
    EXPECT_EQ(image.color, Color::Hex(0x8FD3B8));
    EXPECT_FALSE(image.sprite.texture);
}

}  // namespace
