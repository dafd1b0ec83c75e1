// The recorded frame: what counts as a change, where the change lies, and
// which calls an opaque full-canvas picture hides.
#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlRenderer::Options o;
        o.headless = true;
        renderer = engine::SdlRenderer::Create(o);
        ASSERT_TRUE(renderer);
        before = std::make_unique<engine::DrawList>(*renderer);
        after = std::make_unique<engine::DrawList>(*renderer);
        for (auto* l : {before.get(), after.get()})
            l->SetOpaqueTest([r = renderer.get()](const Sprite& s) { return r->IsOpaque(s); });
    }

    static Sprite Picture(Color fill, int w = 8, int h = 8) {
        return Sprite::WholeTexture(engine::Texture::Blank(w, h, fill, "picture"), {0.5f, 0.5f});
    }
    static QuadDraw At(Rect dest, float rotation = 0) {
        QuadDraw q;
        q.dest = dest;
        q.rotation = rotation;
        return q;
    }
    static QuadDraw Tinted(QuadDraw q, float alpha) {
        q.color.a = alpha;
        return q;
    }
    // How many calls a replay draws.
    size_t Replayed(const engine::DrawList& list) {
        engine::DrawList sink(*renderer);
        list.Replay(sink);
        return sink.Size();
    }

    TestPlatform platform;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::DrawList> before, after;
};

TEST_F(DrawListTest, MovesThatLandOnTheSamePixelsAreNoChange) {
    const Sprite pic = Picture(Color(1, 0, 0));
    struct Case {
        QuadDraw a, b;
        bool same;
    } cases[] = {
        {At({100, 200, 50, 60}), At({100.2f, 199.9f, 50.1f, 60}), true},     // rounds to the same edges
        {At({100, 200, 50, 60}), At({100.6f, 200, 50, 60}), false},          // a whole pixel further
        {At({100, 200, 50, 60}, 10), At({100.2f, 200, 50, 60}, 10), false},  // turned: every fraction shows
        {At({100, 200, 50, 60}), At({100, 200, 50, 60}, 0.5f), false},
        {At({100, 200, 50, 60}), Tinted(At({100, 200, 50, 60}), 0.999f), true},  // the same alpha byte
        {At({100, 200, 50, 60}), Tinted(At({100, 200, 50, 60}), 0.99f), false},  // one step of 1/255 less
    };
    for (const Case& c : cases) {
        before->Clear(Color::White());
        after->Clear(Color::White());
        before->DrawSprite(pic, c.a);
        after->DrawSprite(pic, c.b);
        EXPECT_EQ(after->SameAs(*before), c.same) << c.b.dest.x << " " << c.b.rotation;
        Rect region;
        ASSERT_TRUE(after->ChangedRegion(*before, &region));
        EXPECT_EQ(region.w > 0, !c.same);
    }
}

// A frame whose changes all belong to objects posed at their own pace (an
// ambient loop's step) is told apart from one where anything else changed.
TEST_F(DrawListTest, ChangesAreTracedToWhatTheyWereDrawnFor) {
    const Sprite pic = Picture(Color(0, 1, 0));
    const int breathing = 1, still = 2;  // stand-ins for objects
    const void* sources[] = {&breathing, &still, nullptr};
    auto paced = [&](const void* source) { return source == &breathing; };
    struct Case {
        const char* what;
        int moved;  // which call moves (-1: none)
        bool onlyPaced;
    } cases[] = {
        {"only the breathing object moved", 0, true},
        {"something else moved", 1, false},
        {"a call drawn for nothing known moved", 2, false},
        {"nothing moved", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (engine::DrawList* l : {before.get(), after.get()}) {
            l->Clear(Color::White());
            for (int i = 0; i < 3; ++i) {
                l->SetSource(sources[i]);
                const float shift = l == after.get() && i == c.moved ? 30.0f : 0.0f;
                l->DrawSprite(pic, At({300.0f * i + shift, 100, 80, 80}));
            }
        }
        EXPECT_EQ(after->ChangesOnlyFrom(*before, paced), c.onlyPaced);
    }
}

// A figure whose pieces moved less than the limit (a window pixel) since the
// frame on screen keeps its old place, all pieces together; one that moved
// farther, or changed otherwise, is taken whole; other figures decide apart.
TEST_F(DrawListTest, SmallMovesOfAFigureWaitUntilTheyAddUpAndThePiecesStayTogether) {
    const Sprite pic = Picture(Color(1, 1, 0));
    const int figure = 1, other = 2;
    const int head = 10, body = 11, box = 20;  // the pieces' own objects
    auto groupOf = [&](const void* piece) -> const void* { return piece == &box ? &other : &figure; };
    struct Case {
        const char* what;
        float headMove, bodyMove, bodyTurn, boxMove;
        bool figureHeld, boxHeld;
    } cases[] = {
        {"both pieces a little", 1.5f, 0.5f, 0, 0, true, false},
        {"one piece far enough", 1.5f, 2.5f, 0, 0, false, false},
        {"one piece turned", 0.5f, 0, 3, 0, false, false},
        {"each figure its own way", 0.5f, 0.5f, 0, 2.5f, true, false},
        {"everything a little", 0.5f, 0.5f, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = [&](engine::DrawList& l, bool moved) {
            l.Clear(Color::White());
            l.SetSource(&head);
            l.DrawSprite(pic, At({100 + (moved ? c.headMove : 0), 100, 80, 80}));
            l.SetSource(&body);
            l.DrawSprite(pic, At({100, 200 + (moved ? c.bodyMove : 0), 80, 200}, moved ? c.bodyTurn : 0));
            l.SetSource(&box);
            l.DrawSprite(pic, At({600, 100 + (moved ? c.boxMove : 0), 80, 80}));
        };
        record(*before, false);
        record(*after, true);
        const bool anyHeld = c.figureHeld || c.boxHeld;
        EXPECT_EQ(after->HoldSmallMoves(*before, groupOf, 2.0f), anyHeld);
        std::vector<Rect> regions;
        ASSERT_TRUE(after->ChangedRegions(*before, &regions));
        // What is held no longer differs from the frame on screen.
        const bool figureShows = std::any_of(regions.begin(), regions.end(), [](const Rect& r) { return r.x < 400; });
        const bool boxShows = std::any_of(regions.begin(), regions.end(), [](const Rect& r) { return r.x >= 400; });
        EXPECT_EQ(figureShows, !c.figureHeld);
        EXPECT_EQ(boxShows, !c.boxHeld && c.boxMove > 0);
    }
}

TEST_F(DrawListTest, TheChangedRegionCoversTheOldAndTheNewPlace) {
    const Sprite pic = Picture(Color(0, 0, 1));
    TextStyle style;
    style.fontSize = 40;
    for (auto* l : {before.get(), after.get()}) {
        l->Clear(Color::White());
        l->FillRect({0, 0, 1080, 1920}, Color(0.9f, 0.9f, 0.9f));
        l->DrawText("12:00", {100, 1000, 200, 50}, style);
    }
    before->DrawSprite(pic, At({100, 100, 40, 40}));
    after->DrawSprite(pic, At({300, 150, 40, 40}));
    Rect region;
    ASSERT_TRUE(after->ChangedRegion(*before, &region));
    EXPECT_LE(region.x, 100);
    EXPECT_LE(region.y, 100);
    EXPECT_GE(region.x + region.w, 340);
    EXPECT_GE(region.y + region.h, 190);
    EXPECT_LT(region.y + region.h, 1000);  // the unchanged label lies outside

    // A changed label redraws its whole row: its glyphs may run past the box.
    engine::DrawList label(*renderer);
    label.Clear(Color::White());
    label.FillRect({0, 0, 1080, 1920}, Color(0.9f, 0.9f, 0.9f));
    label.DrawText("12:01", {100, 1000, 200, 50}, style);
    label.DrawSprite(pic, At({100, 100, 40, 40}));
    ASSERT_TRUE(label.ChangedRegion(*before, &region));
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.w, 1080);
    EXPECT_LE(region.y, 1000 - 40);
    EXPECT_GE(region.y + region.h, 1050 + 40);

    // A call more, or a different clip, needs the whole canvas.
    label.PushClip({0, 0, 10, 10});
    label.PopClip();
    EXPECT_FALSE(label.ChangedRegion(*before, &region));
}

// Changes far apart (a wiggling icon in a corner, a breathing figure in the
// middle) are redrawn as separate rectangles; overlapping ones, or ones whose
// union costs no more than both, become one. Replaying a rectangle draws only
// the calls that can touch it.
TEST_F(DrawListTest, ChangesFarApartStaySeparateRectanglesAndReplayOnlyWhatTouchesThem) {
    const Sprite pic = Picture(Color(0, 0, 1));
    struct Case {
        const char* name;
        Rect a, b;  // two pictures that both move 4 pixels right
        size_t rectangles;
    } cases[] = {
        {"far apart", {900, 160, 120, 120}, {350, 600, 400, 1000}, 2},
        {"overlapping", {100, 100, 200, 200}, {250, 250, 200, 200}, 1},
        {"side by side, cheaper as one", {100, 100, 200, 200}, {305, 100, 200, 200}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DrawList shown(*renderer), next(*renderer);
        for (auto* l : {&shown, &next}) {
            l->Clear(Color::White());
            l->FillRect({0, 0, 1080, 1920}, Color(0.9f, 0.9f, 0.9f));
        }
        for (const Rect& r : {c.a, c.b}) {
            shown.DrawSprite(pic, At(r));
            next.DrawSprite(pic, At({r.x + 4, r.y, r.w, r.h}));
        }
        std::vector<Rect> regions;
        ASSERT_TRUE(next.ChangedRegions(shown, &regions));
        ASSERT_EQ(regions.size(), c.rectangles);
        // Together they cover both pictures' old and new places.
        for (const Rect& r : {c.a, c.b}) {
            const bool covered = std::any_of(regions.begin(), regions.end(), [&](const Rect& g) {
                return g.x <= r.x && g.y <= r.y && g.x + g.w >= r.x + 4 + r.w && g.y + g.h >= r.y + r.h;
            });
            EXPECT_TRUE(covered) << r.x << "," << r.y;
        }
        Rect all;
        ASSERT_TRUE(next.ChangedRegion(shown, &all));  // the one rectangle around them all
        for (const Rect& g : regions) {
            EXPECT_LE(all.x, g.x);
            EXPECT_GE(all.x + all.w, g.x + g.w);
        }
    }
    // The corner's rectangle replays the background and the icon, not the figure.
    engine::DrawList scene(*renderer);
    scene.Clear(Color::White());
    scene.FillRect({0, 0, 1080, 1920}, Color(0.9f, 0.9f, 0.9f));
    scene.DrawSprite(pic, At({900, 160, 120, 120}));
    scene.DrawSprite(pic, At({350, 600, 400, 1000}));
    engine::DrawList sink(*renderer);
    scene.Replay(sink, {890, 150, 140, 140});
    EXPECT_EQ(sink.Size(), 2u);
    engine::DrawList whole(*renderer);
    scene.Replay(whole);
    EXPECT_EQ(whole.Size(), 3u);
}

TEST_F(DrawListTest, AnOpaqueFullCanvasPictureHidesWhatCameBefore) {
    const Sprite opaque = Picture(Color(0.2f, 0.4f, 0.6f));
    auto holed = engine::Texture::Blank(8, 8, Color(0.2f, 0.4f, 0.6f), "holed");
    holed->SetPixel(3, 3, Color(0, 0, 0, 0));
    const Sprite translucent = Sprite::WholeTexture(holed, {0.5f, 0.5f});
    const Rect full{0, 0, 1080, 1920};
    struct Case {
        const Sprite* cover;
        Color tint;
        bool clipped;
        size_t drawn;
    } cases[] = {
        {&opaque, Color::White(), false, 2},        // the cover and the label over it
        {&translucent, Color::White(), false, 4},   // a transparent pixel shows what lies beneath
        {&opaque, Color(1, 1, 1, 0.5f), false, 4},  // faded
        {&opaque, Color::White(), true, 6},         // inside a clip it covers only part
    };
    for (const Case& c : cases) {
        engine::DrawList list(*renderer);
        list.SetOpaqueTest([r = renderer.get()](const Sprite& s) { return r->IsOpaque(s); });
        list.Clear(Color::White());
        list.FillRect({300, 300, 100, 100}, Color(1, 0, 0));
        list.DrawSprite(opaque, At({0, 0, 200, 200}));
        if (c.clipped) list.PushClip({0, 0, 500, 500});
        QuadDraw q = At(full);
        q.color = c.tint;
        list.DrawSprite(*c.cover, q);
        if (c.clipped) list.PopClip();
        list.DrawText("Home", {0, 0, 300, 60}, TextStyle{});
        EXPECT_EQ(Replayed(list), c.drawn);
    }
}

// What an open popup hides: calls wholly under its opaque panel are left
// out, a fill is drawn only around the panel, and the canvas shows exactly
// the pixels that drawing every call gives.
class HiddenCallsTest : public DrawListTest {
protected:
    // The canvas as a PNG file's bytes, after drawing by draw.
    std::string Canvas(const std::function<void(IRenderer&)>& draw, const std::string& name) {
        EXPECT_TRUE(renderer->BeginFrame(Color::White()));
        draw(*renderer);
        renderer->EndFrame();
        const std::string path = dir.File(name);
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The calls the replay of draw's frame makes, and whether it shows the same pixels.
    struct Replayed {
        size_t calls;
        double pixels;
        bool samePixels;
    };
    Replayed Check(const std::function<void(IRenderer&)>& draw) {
        engine::DrawList list(*renderer);
        list.SetOpaqueTest([r = renderer.get()](const Sprite& s) { return r->IsOpaque(s); });
        list.Clear(Color::White());
        draw(list);
        engine::DrawList sink(*renderer);
        list.Replay(sink);
        const std::string direct = Canvas(draw, "direct.png");
        const std::string replayed = Canvas([&](IRenderer& r) { list.Replay(r); }, "replayed.png");
        return {sink.Size(), sink.Pixels(), !direct.empty() && direct == replayed};
    }
    TempDir dir;
};

TEST_F(HiddenCallsTest, CallsUnderAnOpaquePanelAreLeftOutWithoutChangingAPixel) {
    const Sprite photo = Picture(Color(0.2f, 0.5f, 0.3f), 16, 16);
    auto holed = engine::Texture::Blank(16, 16, Color(0.9f, 0.2f, 0.2f), "holed");
    holed->SetPixel(8, 8, Color(0, 0, 0, 0));
    const Sprite glass = Sprite::WholeTexture(holed, {0.5f, 0.5f});
    const Color dim{0.24f, 0.16f, 0.12f, 0.45f};
    const Rect panel{100, 300, 880, 1200};
    // The screen beneath: a character (wholly under the panel), a badge
    // half under its edge, a turned leaf under it, a label and the dim.
    auto screen = [&](IRenderer& r) {
        r.FillRect({0, 0, 1080, 1920}, Color(0.95f, 0.9f, 0.8f));
        r.DrawSprite(glass, At({300.4f, 600.6f, 333, 517}));
        r.DrawSprite(glass, At({60, 700, 100, 100}));
        r.DrawSprite(glass, At({500, 900, 120, 80}, 30));
        r.FillRoundedRect({200, 1000, 300, 90}, 40, Color(1, 1, 1, 0.8f));
        r.DrawText("Home", {300, 400, 300, 60}, TextStyle{});
        r.FillRect({0, 0, 1080, 1920}, dim);
    };
    struct Case {
        const char* what;
        std::function<void(IRenderer&)> popup;
        size_t calls;  // what the replay draws
    } cases[] = {
        // The background and the dim in four pieces each, the badge, the label and the panel.
        {"opaque rounded panel: the character, the leaf and the rounded fill go",
         [&](IRenderer& r) { r.FillRoundedRect(panel, 48, Color(1, 0.97f, 0.9f)); }, 4 + 1 + 1 + 4 + 1},
        {"translucent panel: everything shows through",
         [&](IRenderer& r) { r.FillRoundedRect(panel, 48, Color(1, 0.97f, 0.9f, 0.95f)); }, 7 + 1},
        {"opaque picture as the panel: the same, its edge pixels kept",
         [&](IRenderer& r) { r.DrawSprite(photo, At(panel)); }, 4 + 1 + 1 + 4 + 1},
        {"a picture with a transparent pixel hides nothing", [&](IRenderer& r) { r.DrawSprite(glass, At(panel)); },
         7 + 1},
        {"a panel inside a clip hides nothing",
         [&](IRenderer& r) {
             r.PushClip({0, 0, 1080, 1000});
             r.FillRoundedRect(panel, 48, Color(1, 0.97f, 0.9f));
             r.PopClip();
         },
         7 + 3},
        {"a turned panel hides nothing",
         [&](IRenderer& r) {
             QuadDraw q = At(panel, 0.5f);
             r.DrawSprite(photo, q);
         },
         7 + 1},
    };
    for (const Case& c : cases) {
        const Replayed got = Check([&](IRenderer& r) {
            screen(r);
            c.popup(r);
        });
        EXPECT_EQ(got.calls, c.calls) << c.what;
        EXPECT_TRUE(got.samePixels) << c.what;
    }
}

TEST_F(HiddenCallsTest, OnlyLaterOpaqueCallsHideAndTheDimShrinksByThePanel) {
    const Sprite photo = Picture(Color(0.2f, 0.5f, 0.3f), 16, 16);
    const Rect panel{72.4f, 208.2f, 936, 1516};
    const Color dim{0.24f, 0.16f, 0.12f, 0.45f};
    // A picture drawn on top of the panel stays; a dim under it shrinks to the frame around the panel.
    const Replayed got = Check([&](IRenderer& r) {
        r.FillRect({0, 0, 1080, 1920}, Color(0.95f, 0.9f, 0.8f));
        r.FillRect({0, 0, 1080, 1920}, dim);
        r.FillRoundedRect(panel, 56, Color(1, 0.97f, 0.9f));
        r.DrawSprite(photo, At({400, 800, 200, 200}));
    });
    EXPECT_EQ(got.calls, 4u + 4 + 1 + 1);
    EXPECT_TRUE(got.samePixels);
    // The background and the dim each cover the canvas less the band between the panel's corners.
    const double band = 936.0 * (1516 - 2 * 56);
    EXPECT_NEAR(got.pixels, 2 * (1080.0 * 1920 - band) + 936.0 * 1516 + 200 * 200, 1);
}

TEST_F(DrawListTest, OpacityIsReadFromTheRectangleOfThePicture) {
    auto t = engine::Texture::Blank(16, 8, Color(1, 1, 1), "sheet");
    t->SetPixel(12, 2, Color(1, 1, 1, 0.5f));
    EXPECT_TRUE(t->OpaqueIn(0, 0, 8, 8));
    EXPECT_FALSE(t->OpaqueIn(8, 0, 8, 8));
    EXPECT_FALSE(t->OpaqueIn(0, 0, 17, 8));  // outside the picture is not opaque
    t->SetPixel(12, 2, Color(1, 1, 1));
    EXPECT_TRUE(t->OpaqueIn(8, 0, 8, 8));  // a changed picture is read again
}

}  // namespace

namespace {
// The game drops a picture's decoded pixels once the renderer has its copy;
// the picture still draws, and whether it is opaque is still known.
TEST_F(DrawListTest, AnUploadedPictureCanDropItsPixelsAndStillDraws) {
    engine::Texture::KeepPixelsAfterUpload(false);
    auto t = engine::Texture::Blank(4, 4, Color(0, 0, 1), "opaque");
    ASSERT_TRUE(renderer->BeginFrame(Color::White()));
    QuadDraw q;
    q.dest = {0, 0, 1080, 1920};
    renderer->DrawSprite(Sprite::WholeTexture(t, {0.5f, 0.5f}), q);
    renderer->EndFrame();
    engine::Texture::KeepPixelsAfterUpload(true);
    EXPECT_EQ(t->Pixel(1, 1), Color::Clear());  // the decoded copy is gone
    EXPECT_TRUE(t->OpaqueIn(0, 0, 4, 4));
    EXPECT_TRUE(renderer->BeginFrame(Color::White()));
    renderer->DrawSprite(Sprite::WholeTexture(t, {0.5f, 0.5f}), q);  // still drawn from the renderer's copy
    renderer->EndFrame();
    TempDir dir;
    ASSERT_TRUE(renderer->SaveScreenshot(dir.File("shot.png")));
    auto shot = engine::Texture::Load(dir.File("shot.png"), "shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Pixel(540, 960), Color(0, 0, 1));
}
}  // namespace

namespace {
// Behind the scene-change cover the frame loop uploads what the hidden screen
// draws: the frame lists each picture once, covered ones too, and the
// renderer says which of them drawing would still upload.
TEST_F(DrawListTest, AFrameListsItsPicturesOnceAndTheRendererSaysWhichStillNeedAnUpload) {
    const Sprite a = Picture(Color(1, 0, 0)), b = Picture(Color(0, 1, 0, 0.5f)), cover = Picture(Color(0, 0, 1));
    after->BeginFrame(Color::White());
    after->DrawSprite(a, At({10, 10, 8, 8}));
    after->FillRect({0, 0, 50, 50}, Color(1, 1, 0));
    after->DrawSprite(b, At({20, 20, 8, 8}));
    after->DrawSprite(Sprite{}, At({30, 30, 8, 8}));  // a plain quad has no picture
    after->DrawSprite(a, At({40, 40, 8, 8}));
    after->DrawSprite(cover, At({0, 0, 1080, 1920}));  // hides everything before it
    EXPECT_EQ(after->Pictures(), (std::vector<std::shared_ptr<ITexture>>{a.texture, b.texture, cover.texture}));

    EXPECT_TRUE(renderer->NeedsUpload(a.texture));
    EXPECT_TRUE(renderer->UploadAhead(a.texture));
    EXPECT_FALSE(renderer->NeedsUpload(a.texture));
    EXPECT_FALSE(renderer->UploadAhead(a.texture));  // once is enough
    EXPECT_TRUE(renderer->NeedsUpload(b.texture));
    EXPECT_FALSE(renderer->NeedsUpload(nullptr));

    // A picture whose pixels went with its upload to another renderer cannot be uploaded here.
    engine::Texture::KeepPixelsAfterUpload(false);
    EXPECT_TRUE(renderer->UploadAhead(cover.texture));
    engine::Texture::KeepPixelsAfterUpload(true);
    engine::SdlRenderer::Options o;
    o.headless = true;
    auto other = engine::SdlRenderer::Create(o);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->NeedsUpload(cover.texture));
    EXPECT_TRUE(other->NeedsUpload(b.texture));
}
}  // namespace
