// The reveal queue: reveals one at a time in request order, after-actions in
// request order on dismissal, the last one 0.2 s after the close animation;
// the rarity tile; late pictures; the running counter label.
#include "collection/ItemDisplayer.h"
#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "engine/Engine.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "presentation/UiKit.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A texture with no pixels behind it: a fixed 256 by 256 size and a name, so that a sprite can be
// built from it and a loaded picture recognised.
class NamedTexture final : public ITexture {
public:
    explicit NamedTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 256; }
    int Height() const override { return 256; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

class ItemEffectTest : public ::testing::Test {
protected:
    // Settings and the fake loader are in place before Build sets up the layout, and one frame
    // runs before ItemEffect::main is read. The first test asserts that fx is not null; the others
    // use it unchecked.
    ItemEffectTest() : engine(tp.clock, tp.mainThread) {
        settings.Set("language", "en");
        Platform::Services().settings = &settings;
        assets.Install();
        for (const char* name : {"cloth", "heart", "N_Back", "R_Back", "SR_Back", "PN_Back", "PR_Back", "PSR_Back"})
            assets.SetTexture(name, std::make_shared<NamedTexture>(name));
        ItemEffectLayout::Build();
        engine.Frame();
        fx = ItemEffect::main.Get();
    }

    // Names the sprite as well as its texture, because PictureName reads the sprite. A request
    // made with such a sprite has its picture at hand, while one made with a name can get it late.
    static Sprite Picture(const std::string& name) {
        Sprite s = Sprite::WholeTexture(std::make_shared<NamedTexture>(name), {0.5f, 0.5f});
        s.name = name;
        return s;
    }
    std::string Name() const { return fx->m_ItemName->text; }
    std::string PictureName() const { return fx->m_ItemImage->sprite.name; }
    bool PanelShown() const { return GameObject::Find("ItemEffect/Panel") != nullptr; }
    // An ASSERT in a helper returns from the helper alone, so a failed press marks the test as
    // failed but the test still goes on to its next lines.
    void PressOk() {
        GameObject* ok = GameObject::Find("ItemEffectOk");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(ok->GetComponent<Button>()->Click());
    }
    // Runs frames until the close animation has ended (IsPlaying turns false); the seconds it took.
    double RunUntilClosed() {
        // Counts simulated time, one fixed step per frame. The 5 s limit keeps a close that never
        // ends from hanging the run; it raises no failure itself, so the caller's checks have to
        // notice.
        double t = 0;
        while (fx->IsPlaying && t < 5) {
            engine.Frame();
            t += engine::Engine::kFixedStep;
        }
        return t;
    }

    // Declared before engine because members are constructed in declaration order and engine is
    // given this object's clock and main thread. Destruction runs in reverse, so both outlive the
    // engine.
    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
    FakeAssetLoader assets;
    ItemEffect* fx = nullptr;
};

TEST_F(ItemEffectTest, ASingleRevealRunsItsActionOnlyAfterDismissalCloseAndAPause) {
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(PanelShown());
    int ran = 0;
    fx->PlayAnimation("cloth", "Cloth x100", "Request complete!", [&] { ++ran; });
    engine.RunFor(0.5);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Name(), "Cloth x100");
    EXPECT_EQ(fx->m_ItemTitle->text, "Request complete!");
    EXPECT_EQ(PictureName(), "cloth");
    EXPECT_FALSE(fx->_tileObject->activeSelf());
    engine.RunFor(3);
    EXPECT_EQ(ran, 0);  // waits for the player

    PressOk();
    const double closing = RunUntilClosed();
    EXPECT_GT(closing, 0.1);  // the close animation played
    EXPECT_EQ(ran, 0);
    // The pause is 0.2 s: at 0.15 s the action must still be pending, at 0.25 s it must have run.
    // The further 2 s below show that it does not run again.
    engine.RunFor(0.15);
    EXPECT_EQ(ran, 0);
    engine.RunFor(0.1);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(PanelShown());
    engine.RunFor(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(ItemEffectTest, ElevenRequestsShowOneAtATimeAndRunTheirActionsInOrder) {
    std::vector<int> ran;
    for (int i = 0; i < 11; ++i)
        fx->PlayAnimation(
            Picture("prize" + std::to_string(i)), "Prize " + std::to_string(i), "New item!",
            [&ran, i] { ran.push_back(i); }, "SR");
    engine.RunFor(0.5);
    EXPECT_EQ(Name(), "Prize 0");
    // The first request leaves the play list as soon as it shows, so 10 of the 11 are left there.
    // Its action stays listed until the reveal is dismissed, hence 11 entries in the other list.
    EXPECT_EQ(fx->_playList.size(), 10u);
    EXPECT_EQ(fx->_afterEventList.size(), 11u);

    for (int i = 1; i < 11; ++i) {
        // Press i dismisses reveal i - 1: press 3, for instance, leaves 0, 1 and 2 in ran and
        // Prize 3 on show. No frame runs between the press and these checks, so the hand-over has
        // to happen inside the click.
        PressOk();
        // The next reveal shows at once, and the previous after-action has run.
        EXPECT_EQ(Name(), "Prize " + std::to_string(i));
        EXPECT_EQ(PictureName(), "prize" + std::to_string(i));
        ASSERT_EQ(ran.size(), static_cast<size_t>(i));
        EXPECT_EQ(ran.back(), i - 1);
        engine.RunFor(0.5);
        EXPECT_TRUE(PanelShown());
    }
    // With nothing left to show, this press starts the close instead. The eleventh action is held
    // back for the pause, so ran stays at 10 until the extra 0.25 s have passed.
    PressOk();
    RunUntilClosed();
    EXPECT_EQ(ran.size(), 10u);
    engine.RunFor(0.25);
    ASSERT_EQ(ran.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_FALSE(PanelShown());
}

TEST_F(ItemEffectTest, TheTileShowsTheRarityPicture) {
    struct Case {
        const char* rare;
        bool tile;
        const char* picture;
    };
    const Case cases[] = {
        {"PSR", true, "PSR_Back"}, {"PR", true, "PR_Back"}, {"PN", true, "PN_Back"}, {"SR", true, "SR_Back"},
        {"R", true, "R_Back"},     {"N", true, "N_Back"},   {"SSR", true, "N_Back"}, {"", false, ""},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left. Without this the case with no rarity, which must end
        // with an unnamed sprite, could be checked against the N_Back of the case before it.
        fx->_tileImage->sprite = Sprite{};
        fx->PlayAnimation(Picture("item"), "Item", "New item!", nullptr, c.rare);
        engine.RunFor(0.5);
        EXPECT_EQ(fx->_tileObject->activeSelf(), c.tile) << c.rare;
        EXPECT_EQ(fx->_tileImage->sprite.name, c.picture) << c.rare;
        PressOk();
        RunUntilClosed();
        engine.RunFor(0.3);
    }
    EXPECT_TRUE(tp.log.Contains("Rare:PSR"));
}

TEST_F(ItemEffectTest, APictureArrivingLateDoesNotLandOnTheNextReveal) {
    fx->PlayAnimation("heart", "Experience", "Request complete!", nullptr);
    fx->PlayAnimation(Picture("dress"), "Dress", "New item!", nullptr, "R");
    // No frame has run since the request, so the heart load is still open. Applied blindly on
    // arrival, it would replace the dress picture during the half second below.
    fx->StopAnimation();  // dismissed before the heart picture has arrived
    EXPECT_EQ(Name(), "Dress");
    engine.RunFor(0.5);
    EXPECT_EQ(PictureName(), "dress");
    EXPECT_EQ(fx->_tileImage->sprite.name, "R_Back");
}

// A reveal whose picture (or rarity tile) cannot load shows its name over an
// empty place, never the picture of the reveal before it.
TEST_F(ItemEffectTest, APictureThatCannotLoadLeavesItsPlaceEmpty) {
    assets.SetBroken("heart");
    assets.SetBroken("R_Back");
    // A good reveal comes first to fill both the picture and the tile; otherwise empty places
    // later would prove nothing about leftovers.
    fx->PlayAnimation(Picture("dress"), "Dress", "New item!", nullptr, "N");
    engine.RunFor(0.5);
    ASSERT_EQ(PictureName(), "dress");
    ASSERT_EQ(fx->_tileImage->sprite.name, "N_Back");
    PressOk();
    RunUntilClosed();
    engine.RunFor(0.3);
    int ran = 0;
    fx->PlayAnimation(
        "heart", "Experience", "Request complete!", [&] { ++ran; }, "R");
    engine.RunFor(0.5);
    EXPECT_EQ(Name(), "Experience");
    EXPECT_FALSE(fx->m_ItemImage->sprite.IsValid());
    EXPECT_FALSE(fx->m_ItemImage->enabled()) << "no plain box in the picture's place";
    EXPECT_FALSE(fx->_tileImage->sprite.IsValid());
    EXPECT_FALSE(fx->_tileImage->enabled());
    PressOk();
    RunUntilClosed();
    engine.RunFor(0.3);
    EXPECT_EQ(ran, 1) << "the reveal runs its action as usual";
    fx->PlayAnimation(Picture("dress"), "Dress", "New item!", nullptr, "N");
    engine.RunFor(0.5);
    EXPECT_EQ(PictureName(), "dress");
    EXPECT_TRUE(fx->m_ItemImage->enabled());
    EXPECT_TRUE(fx->_tileImage->enabled());
}

TEST_F(ItemEffectTest, ARequestDuringTheCloseWaitsForItToEnd) {
    std::vector<std::string> ran;
    fx->PlayAnimation(Picture("a"), "A", "t", [&] { ran.push_back("A"); });
    engine.RunFor(0.5);
    PressOk();
    // One frame puts the next request inside the close: B is queued but must not replace A yet.
    engine.Frame();
    fx->PlayAnimation(Picture("b"), "B", "t", [&] { ran.push_back("B"); });
    EXPECT_EQ(Name(), "A");  // still closing
    RunUntilClosed();
    engine.RunFor(0.25);
    EXPECT_EQ(Name(), "B");
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    engine.RunFor(0.5);
    EXPECT_TRUE(PanelShown());
    PressOk();
    RunUntilClosed();
    engine.RunFor(0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ItemEffectTest, TheDecorationTurnsOnceARevealHasRun) {
    const float before = fx->m_SpinObject->transform().localEulerAngles.z;
    engine.RunFrames(10);
    EXPECT_EQ(fx->m_SpinObject->transform().localEulerAngles.z, before);
    fx->PlayAnimation(Picture("a"), "A", "t", nullptr);
    engine.RunFrames(10);
    // The turn is per frame, not per second: 10 frames give 10 steps. The tolerance takes up
    // rounding from repeated float additions.
    EXPECT_NEAR(fx->m_SpinObject->transform().localEulerAngles.z - before, 10 * ItemEffect::SpinDegreesPerFrame, 1e-3);
}

// The rays and the ribbon come from a sheet no screen needs otherwise: it is
// asked for when a reveal shows, and once the last queued reveal has closed
// the panel holds none of its pictures (the ribbon is its plain stand-in again).
TEST_F(ItemEffectTest, TheRevealsSheetIsHeldOnlyWhileARevealPlays) {
    auto rays = std::make_shared<NamedTexture>("reveal");
    Sprite spin = Sprite::WholeTexture(rays, {0.5f, 0.5f}), ribbon = spin;
    spin.name = "reveal_spin";
    ribbon.name = "popup_ribbon";
    assets.SetSprites(ItemEffect::DecorationSheet, {spin, ribbon});
    engine.RunFor(1);
    EXPECT_EQ(assets.Requests(ItemEffect::DecorationSheet), 0);
    const long unheld = rays.use_count();  // this test's sprites and the loader's copies

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        fx->PlayAnimation(Picture("a"), "A", "t", nullptr);
        fx->PlayAnimation(Picture("b"), "B", "t", nullptr);
        engine.RunFor(0.5);
        // Round 1 makes one request for A and B together; round 2 must make a second, because the
        // sheet was let go in between.
        EXPECT_EQ(assets.Requests(ItemEffect::DecorationSheet), round);  // once for both reveals
        EXPECT_GT(rays.use_count(), unheld);
        EXPECT_EQ(fx->m_SpinImage->sprite.name, "reveal_spin");
        EXPECT_EQ(fx->m_RibbonImage->sprite.name, "popup_ribbon");
        EXPECT_EQ(fx->m_RibbonImage->color, Color::White());
        PressOk();  // on to B: still decorated
        engine.RunFor(0.5);
        EXPECT_EQ(fx->m_SpinImage->sprite.name, "reveal_spin");
        PressOk();
        RunUntilClosed();
        EXPECT_FALSE(fx->m_SpinImage->sprite);
        EXPECT_FALSE(fx->m_RibbonImage->sprite);
        EXPECT_EQ(fx->m_RibbonImage->color, UiKit::Pink);
        EXPECT_EQ(fx->m_RibbonImage->cornerRadius, 40);
        // Both sprites share one texture, so a single one kept by the panel would leave the count
        // above the baseline.
        EXPECT_EQ(rays.use_count(), unheld);
    }
}

TEST(ItemDisplayerTest, AddsUpAndShowsTheTotal) {
    TestPlatform tp;
    auto& obj = GameObject::Create("Counter", nullptr, true);
    auto& label = obj.AddComponent<Text>();
    auto& counter = obj.AddComponent<ItemDisplayer>();
    counter._itemDisplay = MakeRef(&label);
    counter.AddItem(5);
    counter.AddItem(5);
    EXPECT_EQ(label.text, "10");
    counter.AddItem(-12);
    EXPECT_EQ(label.text, "-2");
    // -2 + 2147483647 gives 2147483645, which still fits. Adding 10 would pass the largest 32-bit
    // int, so the total has to stop at 2147483647 instead of wrapping to a negative number.
    counter.AddItem(2147483647);
    counter.AddItem(10);
    EXPECT_EQ(label.text, "2147483647");
}

}  // namespace
