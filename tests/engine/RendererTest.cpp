#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

namespace {
const Color kBack = Color::Hex(0xffffff);
const Color kInk = Color::Hex(0x204080);

bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

std::string Show(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f %.3f %.3f %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

// Draws with the headless renderer and reads the frame back through a PNG screenshot.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::SdlRenderer::Options o;
        o.headless = true;
        renderer = engine::SdlRenderer::Create(o);
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(renderer->IsHeadless());
    }
    void TearDown() override { renderer.reset(); }

    void Begin() { ASSERT_TRUE(renderer->BeginFrame(kBack)); }
    // Ends the frame and loads its screenshot.
    std::shared_ptr<engine::Texture> Shot() {
        renderer->EndFrame();
        std::string path = dir.File("shot.png");
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        return engine::Texture::Load(path, "shot");
    }
    // A 2x1 picture: left red, right blue.
    static std::shared_ptr<ITexture> RedBlue() {
        auto t = engine::Texture::Blank(2, 1, Color(1, 0, 0), "redblue");
        t->SetPixel(1, 0, Color(0, 0, 1));
        return t;
    }

    TestPlatform platform;
    TempDir dir;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(RendererTest, ScreenshotIsACanvasSizedPngWithThePixelsWhereTheyWereDrawn) {
    Begin();
    renderer->FillRect({100, 200, 10, 20}, Color(1, 0, 0));
    auto shot = Shot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1080);
    EXPECT_EQ(shot->Height(), 1920);
    EXPECT_TRUE(Near(shot->Pixel(100, 200), Color(1, 0, 0)));
    EXPECT_TRUE(Near(shot->Pixel(109, 219), Color(1, 0, 0)));
    EXPECT_TRUE(Near(shot->Pixel(110, 200), kBack)) << "one past the right edge";
    EXPECT_TRUE(Near(shot->Pixel(100, 220), kBack)) << "one past the bottom edge";
    EXPECT_TRUE(Near(shot->Pixel(99, 199), kBack));
}

TEST_F(RendererTest, TranslucentFillBlendsOverWhatIsBelow) {
    Begin();
    renderer->FillRect({0, 0, 50, 50}, Color(0, 0, 0, 0.5f));
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->Pixel(25, 25), Color(0.5f, 0.5f, 0.5f), 0.03f)) << Show(shot->Pixel(25, 25));
}

TEST_F(RendererTest, SpriteDrawsItsSubRectangleFlippedAndTinted) {
    auto tex = RedBlue();
    Sprite right;
    right.texture = tex;
    right.rect = {1, 0, 1, 1};
    Sprite whole = Sprite::WholeTexture(tex, {0.5f, 0.5f});
    Begin();
    QuadDraw q;
    q.dest = {0, 0, 40, 40};
    renderer->DrawSprite(right, q);  // blue only
    q.dest = {100, 0, 80, 40};
    q.flipX = true;
    renderer->DrawSprite(whole, q);  // blue left, red right
    q.dest = {200, 0, 80, 40};
    q.flipX = false;
    q.color = Color(1, 1, 1, 0.5f);
    renderer->DrawSprite(whole, q);  // half-transparent red then blue
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->Pixel(20, 20), Color(0, 0, 1)));
    EXPECT_TRUE(Near(shot->Pixel(105, 20), Color(0, 0, 1))) << Show(shot->Pixel(105, 20));
    EXPECT_TRUE(Near(shot->Pixel(175, 20), Color(1, 0, 0))) << Show(shot->Pixel(175, 20));
    EXPECT_TRUE(Near(shot->Pixel(205, 20), Color(1, 0.5f, 0.5f), 0.03f)) << Show(shot->Pixel(205, 20));
}

// Gauges: how much of the quad a fill shows.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    std::vector<std::pair<Vector2, bool>> probes;  // fractions of the quad (0,0 top-left), drawn?
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RendererFill : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RendererFill, ShowsThePartTheAmountAsksFor) {
    const FillCase& c = GetParam();
    const Rect box{200, 300, 400, 200};
    for (bool plain : {true, false}) {
        Begin();
        QuadDraw q;
        q.dest = box;
        q.color = kInk;
        q.fillMethod = c.method;
        q.fillOrigin = c.origin;
        q.fillAmount = c.amount;
        Sprite s = plain ? Sprite{} : Sprite::WholeTexture(engine::Texture::Blank(40, 20, Color::White(), "w"), {0, 0});
        renderer->DrawSprite(s, q);
        auto shot = Shot();
        for (auto [f, drawn] : c.probes) {
            int x = static_cast<int>(box.x + f.x * box.w), y = static_cast<int>(box.y + f.y * box.h);
            EXPECT_TRUE(Near(shot->Pixel(x, y), drawn ? kInk : kBack))
                << (plain ? "plain " : "textured ") << "at " << f.x << "," << f.y << " " << Show(shot->Pixel(x, y));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererFill,
    ::testing::Values(
        FillCase{"Full", FillMethod::None, 0, 0.1f, {{{0.05f, 0.5f}, true}, {{0.95f, 0.5f}, true}}},
        FillCase{
            "HorizontalFromLeft", FillMethod::Horizontal, 0, 0.5f, {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 1,
                 0.25f,
                 {{{0.9f, 0.5f}, true}, {{0.6f, 0.5f}, false}, {{0.1f, 0.5f}, false}}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, 0.5f, {{{0.5f, 0.75f}, true}, {{0.5f, 0.25f}, false}}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, 0.3f, {{{0.5f, 0.1f}, true}, {{0.5f, 0.6f}, false}}},
        FillCase{"Empty", FillMethod::Horizontal, 0, 0, {{{0.05f, 0.5f}, false}, {{0.5f, 0.5f}, false}}},
        // From the top, clockwise: a quarter is the top-right quadrant.
        FillCase{"RadialQuarterFromTop",
                 FillMethod::Radial360,
                 2,
                 0.25f,
                 {{{0.75f, 0.25f}, true}, {{0.25f, 0.25f}, false}, {{0.75f, 0.75f}, false}, {{0.25f, 0.75f}, false}}},
        FillCase{"RadialThreeQuartersFromBottom",
                 FillMethod::Radial360,
                 0,
                 0.75f,
                 {{{0.25f, 0.75f}, true}, {{0.25f, 0.25f}, true}, {{0.75f, 0.25f}, true}, {{0.75f, 0.75f}, false}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    // 30x30: 10 px red corners, green edges, blue middle; border 10 on every side.
    auto t = engine::Texture::Blank(30, 30, Color(0, 0, 1), "panel");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            if (edgeX && edgeY)
                t->SetPixel(x, y, Color(1, 0, 0));
            else if (edgeX || edgeY)
                t->SetPixel(x, y, Color(0, 1, 0));
        }
    Sprite panel = Sprite::WholeTexture(t, {0.5f, 0.5f});
    panel.border = {10, 10, 10, 10};
    Begin();
    QuadDraw q;
    q.dest = {100, 100, 300, 100};
    q.sliced = true;
    q.borderScale = 2;  // corners 20 canvas pixels
    renderer->DrawSprite(panel, q);
    q.dest = {100, 300, 300, 100};
    q.sliced = false;
    renderer->DrawSprite(panel, q);
    auto shot = Shot();
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    struct Probe {
        int x, y;
        Color c;
    };
    for (Probe p : {Probe{105, 105, red}, Probe{114, 114, red}, Probe{395, 195, red}, Probe{130, 105, green},
                    Probe{250, 105, green}, Probe{105, 150, green}, Probe{250, 150, blue}, Probe{130, 130, blue}})
        EXPECT_TRUE(Near(shot->Pixel(p.x, p.y), p.c, 0.05f)) << p.x << "," << p.y << " " << Show(shot->Pixel(p.x, p.y));
    // Unsliced, the corner is stretched with the rest.
    EXPECT_TRUE(Near(shot->Pixel(130, 305), red, 0.05f));
}

TEST_F(RendererTest, RotationTurnsCounterClockwiseAroundThePivot) {
    Begin();
    QuadDraw q;
    q.dest = {400, 900, 300, 40};  // a wide bar
    q.pivot = {0, 0.5f};           // its left end
    q.rotation = 90;
    q.color = kInk;
    renderer->DrawSprite(Sprite{}, q);
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->Pixel(400, 700), kInk)) << "the bar points up from its left end";
    EXPECT_TRUE(Near(shot->Pixel(600, 920), kBack)) << "where the unturned bar would be";
    EXPECT_TRUE(Near(shot->Pixel(400, 1100), kBack)) << "not downwards";
}

TEST_F(RendererTest, ClipRectanglesNestAndLimitDrawing) {
    Begin();
    renderer->PushClip({100, 100, 200, 200});
    renderer->PushClip({200, 0, 500, 150});  // meets the first at 200..300 x 100..150
    renderer->FillRect({0, 0, 1080, 1920}, kInk);
    renderer->PopClip();
    renderer->FillRect({0, 250, 1080, 10}, Color(1, 0, 0));
    renderer->PopClip();
    renderer->FillRect({0, 1800, 10, 10}, Color(0, 1, 0));
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->Pixel(250, 120), kInk));
    EXPECT_TRUE(Near(shot->Pixel(150, 120), kBack));
    EXPECT_TRUE(Near(shot->Pixel(250, 200), kBack));
    EXPECT_TRUE(Near(shot->Pixel(150, 255), Color(1, 0, 0)));
    EXPECT_TRUE(Near(shot->Pixel(350, 255), kBack));
    EXPECT_TRUE(Near(shot->Pixel(5, 1805), Color(0, 1, 0))) << "no clip after the last pop";
}

TEST_F(RendererTest, RoundedRectHasRoundCornersAndAnEvenTranslucentFill) {
    Begin();
    const Color c(0, 0, 0.5f, 0.5f);
    renderer->FillRoundedRect({100, 100, 400, 200}, 50, c);
    auto shot = Shot();
    const Color expect(0.5f, 0.5f, 0.75f);
    EXPECT_TRUE(Near(shot->Pixel(102, 102), kBack)) << "the corner is cut";
    EXPECT_TRUE(Near(shot->Pixel(497, 297), kBack));
    for (Vector2 p : {Vector2{130, 130}, Vector2{300, 110}, Vector2{300, 200}, Vector2{110, 200}, Vector2{470, 280}})
        EXPECT_TRUE(Near(shot->Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), expect, 0.03f))
            << p.x << "," << p.y << " " << Show(shot->Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
}

// Offscreen, translucent fills are blended by the renderer's own loop: every
// colour, alpha and underlying pixel comes out as SDL's own blending makes it,
// clipped and cut at the canvas edge the same way.
TEST_F(RendererTest, OwnBlendingGivesThePixelsOfSdlsBlending) {
    std::string shots[2];
    for (bool own : {true, false}) {
        engine::SdlRenderer::Options o;
        o.headless = true;
        o.ownBlending = own;
        auto r = engine::SdlRenderer::Create(o);
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->BeginFrame(kBack));
        const Color colours[] = {{0.24f, 0.16f, 0.12f}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0.3f, 0.9f}};
        const float alphas[] = {1 / 255.0f, 2 / 255.0f, 0.25f, 0.45f, 0.5f, 0.8f, 0.92f, 254 / 255.0f};
        for (int tile = 0; tile < 32; ++tile) {
            const float x = static_cast<float>(tile % 4 * 256), y = static_cast<float>(tile / 4 * 256);
            // Every red and green value, a spread of blues: the pixels under the fill.
            auto under = engine::Texture::Blank(256, 256, Color::White(), "under");
            for (int py = 0; py < 256; ++py)
                for (int px = 0; px < 256; ++px)
                    under->SetPixel(px, py, Color(px / 255.0f, py / 255.0f, ((px ^ py) + tile * 8) % 256 / 255.0f));
            QuadDraw q;
            q.dest = {x, y, 256, 256};
            r->DrawSprite(Sprite::WholeTexture(under, {0.5f, 0.5f}), q);
            Color c = colours[tile % 4];
            c.a = alphas[tile / 4];
            r->FillRect({x, y, 256, 256}, c);
        }
        // A clipped fill, one past the canvas edge and a translucent rounded rectangle over it all.
        r->PushClip({100, 300, 700, 900});
        r->FillRect({0, 0, 1080, 1920}, Color(0.9f, 0.2f, 0.4f, 0.3f));
        r->PopClip();
        r->FillRect({900, 1700, 400, 400}, Color(0.1f, 0.7f, 0.3f, 0.6f));
        r->FillRoundedRect({50, 1000, 900, 600}, 120, Color(0.3f, 0.3f, 0.8f, 0.55f));
        r->EndFrame();
        const std::string path = dir.File(own ? "own.png" : "sdl.png");
        ASSERT_TRUE(r->SaveScreenshot(path));
        auto shot = engine::Texture::Load(path, "shot");
        ASSERT_TRUE(shot);
        std::string& pixels = shots[own ? 0 : 1];
        for (int py = 0; py < shot->Height(); ++py)
            for (int px = 0; px < shot->Width(); ++px) {
                const Color c = shot->Pixel(px, py);
                for (float v : {c.r, c.g, c.b, c.a}) pixels.push_back(static_cast<char>(std::lround(v * 255)));
            }
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < shots[0].size(); ++i) differing += shots[0][i] != shots[1][i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(RendererTest, TextDrawsInsideItsBoxInTheTaggedColours) {
    Begin();
    TextStyle s;
    s.fontSize = 120;
    s.color = Color::Black();
    renderer->DrawText("漢<color=red>漢</color>", {100, 100, 600, 200}, s);
    auto shot = Shot();
    int dark = 0, red = 0, outside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x) {
            Color p = shot->Pixel(x, y);
            bool inBox = x >= 100 && x < 700 && y >= 100 && y < 300;
            bool ink = !Near(p, kBack, 0.1f);
            if (ink && !inBox) ++outside;
            if (ink && inBox && Near(p, Color::Black(), 0.1f)) ++dark;
            if (ink && inBox && Near(p, Color(1, 0, 0), 0.1f)) ++red;
            if (ink && Near(p, Color(1, 0, 0), 0.1f)) {
                EXPECT_GE(x, 210) << "the red glyph is the second one";
            }
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(red, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, CentredTextIsCentred) {
    Begin();
    TextStyle s;
    s.fontSize = 80;
    s.align = TextAlign::Center;
    s.vAlign = TextVAlign::Middle;
    const Rect box{0, 0, 1080, 400};
    renderer->DrawText("タブロ", box, s);
    auto shot = Shot();
    int minX = 1080, maxX = -1, minY = 400, maxY = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1080; ++x)
            if (!Near(shot->Pixel(x, y), kBack, 0.2f)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 540, 12);
    EXPECT_NEAR((minY + maxY) / 2.0, 200, 16);
}

TEST_F(RendererTest, MeasureWrapsAtTheGivenWidth) {
    TextStyle s;
    s.fontSize = 40;
    Vector2 one = renderer->MeasureText("ようこそ、タブロへ！", s, 0);
    Vector2 wrapped = renderer->MeasureText("ようこそ、タブロへ！", s, one.x / 2);
    EXPECT_GT(one.x, 300);
    EXPECT_LE(wrapped.x, one.x / 2);
    EXPECT_GT(wrapped.y, one.y * 1.5f);
}

TEST_F(RendererTest, ScreenshotToAFolderThatCannotBeMadeFailsWithAnError) {
    Begin();
    renderer->EndFrame();
    std::string blocker = dir.File("file");
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_FALSE(renderer->SaveScreenshot(blocker + "/shot.png"));
    EXPECT_GE(platform.log.Count(LogLevel::Error), 1);
}

TEST_F(RendererTest, APictureOutlivesTheRendererThatDrewIt) {
    auto tex = RedBlue();
    Begin();
    QuadDraw q;
    q.dest = {0, 0, 20, 10};
    renderer->DrawSprite(Sprite::WholeTexture(tex, {0, 0}), q);
    renderer->EndFrame();
    renderer.reset();  // frees its copy of the picture
    engine::SdlRenderer::Options o;
    o.headless = true;
    renderer = engine::SdlRenderer::Create(o);
    ASSERT_TRUE(renderer);
    Begin();
    renderer->DrawSprite(Sprite::WholeTexture(tex, {0, 0}), q);
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->Pixel(2, 5), Color(1, 0, 0)));
    EXPECT_TRUE(Near(shot->Pixel(18, 5), Color(0, 0, 1)));
}

TEST_F(RendererTest, HeadlessPointerPositionsAreCanvasPixels) {
    EXPECT_EQ(renderer->WindowToCanvas({123, 456}), (Vector2{123, 456}));
    EXPECT_EQ(renderer->CanvasSize(), (Vector2{1080, 1920}));
}
}  // namespace

// Every size of a weight is drawn by one open face resized on demand: the
// pixels and the measures of a size are the same whether other sizes were
// used before it or not.
TEST_F(RendererTest, TextSizesShareOneFacePerWeightAndDrawAsIfAlone) {
    auto draw = [](engine::SdlRenderer& r, float y, const std::vector<std::pair<float, bool>>& sizes,
                   Vector2* measured) {
        EXPECT_TRUE(r.BeginFrame(kBack));
        for (auto [px, bold] : sizes) {
            TextStyle s;
            s.fontSize = px;
            s.bold = bold;
            s.color = kInk;
            r.DrawText("タブロ 123 Tavlo", {20, y, 1000, px * 2}, s);
            y += px * 2;
        }
        TextStyle last;
        last.fontSize = sizes.back().first;
        last.bold = sizes.back().second;
        *measured = r.MeasureText("ようこそ、タブロへ！", last, 0);
        r.EndFrame();
    };
    // Mixed sizes and weights, the size under test last.
    const std::vector<std::pair<float, bool>> mixed{{80, false}, {24, true}, {57, false}, {12, true}, {40, false}};
    // The last line (40 px, regular) lies below the others.
    const int top = 20 + 2 * (80 + 24 + 57 + 12);
    Vector2 mixedSize;
    draw(*renderer, 20, mixed, &mixedSize);
    EXPECT_EQ(renderer->Text().OpenFaces(), 2u);
    ASSERT_TRUE(renderer->SaveScreenshot(dir.File("mixed.png")));

    // A renderer that only ever used each size alone, in the same places.
    engine::SdlRenderer::Options o;
    o.headless = true;
    auto alone = engine::SdlRenderer::Create(o);
    ASSERT_TRUE(alone);
    Vector2 aloneSize;
    draw(*alone, top, {{40, false}}, &aloneSize);
    EXPECT_EQ(aloneSize.x, mixedSize.x);
    EXPECT_EQ(aloneSize.y, mixedSize.y);
    ASSERT_TRUE(alone->SaveScreenshot(dir.File("alone.png")));
    auto a = engine::Texture::Load(dir.File("mixed.png"), "mixed");
    auto b = engine::Texture::Load(dir.File("alone.png"), "alone");
    ASSERT_TRUE(a && b);
    int differing = 0, inked = 0;
    for (int y = top; y < top + 80; ++y)
        for (int x = 0; x < 1080; ++x) {
            const Color p = a->Pixel(x, y), q = b->Pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++differing;
            if (!Near(q, kBack)) ++inked;
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differing, 0);
}

// A window of at most half the canvas' size draws its own frames at half the
// resolution. Drawn in parts (a changed rectangle at a time) they must match
// the whole frame exactly, so partial updates never leave seams; and they must
// look like the full frame shown at half size.
class HalfResolutionFrames : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        engine::SdlRenderer::Options o;
        o.headless = true;
        o.windowFrameGrid = 2;
        half = engine::SdlRenderer::Create(o);
        ASSERT_TRUE(half);
        ASSERT_EQ(half->WindowFrameGrid(), 2);
    }
    void TearDown() override {
        half.reset();
        RendererTest::TearDown();
    }
    // Everything the renderer draws, on odd canvas pixels where it can be;
    // shift moves the middle picture (the part drawn again).
    static std::shared_ptr<engine::Texture> Gradient() {
        auto t = engine::Texture::Blank(64, 64, Color(0, 0, 0, 0), "gradient");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, 0.3f + 0.7f * (x + y) / 126.0f));
        return t;
    }
    void Scene(engine::SdlRenderer& r, float shift) {
        static const auto gradient = Gradient();
        Sprite picture = Sprite::WholeTexture(gradient, {0.5f, 0.5f});
        r.FillRect({0, 0, 1080, 1920}, Color::Hex(0xf0e0d0));
        r.FillRect({101, 203, 301, 97}, Color(0.1f, 0.3f, 0.6f, 0.45f));  // blended by the renderer's own loop
        r.FillRoundedRect({333, 111, 401, 181}, 47, Color(0.8f, 0.2f, 0.4f, 0.8f));
        QuadDraw q;
        q.dest = {251.3f + shift, 401.7f, 173, 171};  // scaled up, partly translucent
        r.DrawSprite(picture, q);
        Sprite panel = picture;
        panel.border = {9, 9, 9, 9};
        q.dest = {611, 377, 303, 211};
        q.sliced = true;
        q.borderScale = 3;
        r.DrawSprite(panel, q);
        q.sliced = false;
        q.dest = {151, 801, 201, 61};
        q.rotation = 17;
        r.DrawSprite(picture, q);
        r.PushClip({501, 701, 333, 121});
        TextStyle style;
        style.fontSize = 57;
        style.color = kInk;
        r.DrawText("Half <color=#c02040>size</color> frames", {471, 711, 421, 141}, style);
        r.PopClip();
    }
    std::string ShotOf(engine::SdlRenderer& r, const std::string& name) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(r.SaveScreenshot(path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::unique_ptr<engine::SdlRenderer> half;
};

TEST_F(HalfResolutionFrames, APartDrawnAgainMatchesTheWholeFrame) {
    ASSERT_TRUE(half->BeginWindowFrame(kBack));
    Scene(*half, 0);
    half->EndFrame();
    ASSERT_TRUE(half->RegionsDrawable());
    // The picture moved 3 canvas pixels: the region around both places (odd
    // edges, grown to whole pixels of the frame) is drawn again.
    const Rect changed = half->AlignToWindowPixels({250.3f, 400.7f, 178, 174});
    EXPECT_EQ(static_cast<int>(changed.x) % 2, 0);
    EXPECT_EQ(static_cast<int>(changed.w) % 2, 0);
    ASSERT_TRUE(half->BeginRegion(kBack, changed));
    Scene(*half, 3);
    half->EndFrame();
    const std::string parts = ShotOf(*half, "parts.png");
    ASSERT_TRUE(half->BeginWindowFrame(kBack));
    Scene(*half, 3);
    half->EndFrame();
    EXPECT_TRUE(parts == ShotOf(*half, "whole.png")) << "the redrawn part differs from the whole frame";
}

TEST_F(HalfResolutionFrames, LookLikeTheFullFrameAtHalfSize) {
    ASSERT_TRUE(half->BeginWindowFrame(kBack));
    Scene(*half, 0);
    half->EndFrame();
    ShotOf(*half, "half.png");
    Begin();
    Scene(*renderer, 0);
    renderer->EndFrame();
    ShotOf(*renderer, "full.png");
    auto a = engine::Texture::Load(dir.File("half.png"), "half"),
         b = engine::Texture::Load(dir.File("full.png"), "full");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Width(), 1080);
    ASSERT_EQ(a->Height(), 1920);
    // Both seen at half size, block by block: the same picture but for edges,
    // which may land a canvas pixel apart (on whole pixels of the half frame)
    // and filter differently; so a block may match its neighbour. A piece
    // drawn in the wrong place or size shows as blocks with no match.
    auto blocks = [](const engine::Texture& t) {
        std::vector<Color> out;
        for (int y = 0; y < 1000; y += 2)
            for (int x = 0; x < 1080; x += 2) {
                Color s(0, 0, 0, 1);
                for (int k = 0; k < 4; ++k) {
                    const Color c = t.Pixel(x + k % 2, y + k / 2);
                    s = Color(s.r + c.r / 4, s.g + c.g / 4, s.b + c.b / 4, 1);
                }
                out.push_back(s);
            }
        return out;
    };
    const std::vector<Color> p = blocks(*a), q = blocks(*b);
    const int w = 540, h = 500;
    int unmatched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool match = false;
            for (int dy = -1; dy <= 1 && !match; ++dy)
                for (int dx = -1; dx <= 1 && !match; ++dx) {
                    const int u = std::clamp(x + dx, 0, w - 1), v = std::clamp(y + dy, 0, h - 1);
                    match = Near(p[y * w + x], q[v * w + u], 0.25f);
                }
            unmatched += !match;
        }
    EXPECT_LT(unmatched, w * h / 2000);
}

TEST_F(HalfResolutionFrames, AScreenshotsFrameIsDrawnWholeAndThenTheWindowsFrameAgain) {
    ASSERT_TRUE(half->BeginWindowFrame(kBack));
    Scene(*half, 0);
    half->EndFrame();
    EXPECT_TRUE(half->RegionsDrawable());
    // A screenshot draws the canvas at its own resolution...
    ASSERT_TRUE(half->BeginFrame(kBack));
    Scene(*half, 0);
    half->EndFrame();
    ShotOf(*half, "screenshot.png");
    Begin();
    Scene(*renderer, 0);
    renderer->EndFrame();
    EXPECT_TRUE(ShotOf(*half, "screenshot.png") == ShotOf(*renderer, "full.png"))
        << "a screenshot in a small window is the canvas at full resolution";
    // ...so no part of the window's frame can be drawn on it: the next is whole.
    EXPECT_FALSE(half->RegionsDrawable());
    EXPECT_FALSE(half->BeginRegion(kBack, {0, 0, 100, 100}));
    ASSERT_TRUE(half->BeginWindowFrame(kBack));
    half->EndFrame();
    EXPECT_TRUE(half->RegionsDrawable());
}

// The game lets go of decoded pixels once a picture is uploaded: a turned
// picture drawn in a window's frame is then read back from the renderer once.
TEST_F(HalfResolutionFrames, ATurnedPictureWithoutItsDecodedPixelsIsReadBackFromTheRenderer) {
    struct KeepPixels {
        ~KeepPixels() { engine::Texture::KeepPixelsAfterUpload(true); }
    } restore;
    std::string shots[2];
    for (bool keep : {true, false}) {
        engine::Texture::KeepPixelsAfterUpload(keep);
        auto t = Gradient();
        const Sprite sprite = Sprite::WholeTexture(t, {0.5f, 0.5f});
        ASSERT_TRUE(half->BeginWindowFrame(kBack));
        QuadDraw q;
        q.dest = {301, 401, 171, 151};
        q.rotation = 23;
        q.color = Color(1, 0.8f, 0.6f, 0.9f);
        half->DrawSprite(sprite, q);
        half->EndFrame();
        EXPECT_EQ(t->HasPixels(), keep);
        shots[keep ? 1 : 0] = ShotOf(*half, keep ? "kept.png" : "read.png");
    }
    EXPECT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "the picture read back draws as the decoded one";
}

// A part drawn at well under its size is sampled from a half-size copy: each
// 2 x 2 block averaged by alpha (a clear neighbour darkens no edge), an odd
// last column or row alone.
TEST(TextureParts, TheHalfSizeCopyAveragesBlocksByTheirAlpha) {
    auto t = engine::Texture::Blank(3, 2, Color(0, 0, 0, 0), "part");
    const uint32_t red = 0xffff0000u, blue = 0x800000ffu, clear = 0;
    t->KeepPart(0, 0, 3, 2, {red, clear, blue, clear, clear, blue});
    EXPECT_EQ(t->KeptHalf(1, 1, 1, 1), nullptr) << "a part never kept";
    const engine::Texture::Part* half = t->KeptHalf(0, 0, 3, 2);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->pixels.size(), 2u);
    EXPECT_EQ(half->pixels[0], 0x40ff0000u) << "red at a quarter of the block's alpha, still red";
    EXPECT_EQ(half->pixels[1], 0x800000ffu) << "the odd column: its two pixels alone";
    EXPECT_EQ(half->first[0], 0);
    EXPECT_EQ(half->end[0], 2);
    EXPECT_EQ(t->KeptHalf(0, 0, 3, 2), half) << "made once";
}
