// A small screen drawn headless through the scene renderer and read back.
#include "engine/ScriptRunner.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "engine/ui/UiCommands.h"
#include "tests/engine/UiFixture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Draws small UI scenes without a window, saves the frame as a PNG, loads it back and compares
// single pixels with expected colours. The fixture owns the renderer and a temporary directory;
// tests build boxes under a canvas, then Shoot renders the scene and returns the picture as a
// texture. Box positions count from the parent's top-left corner with y downwards, so a point to
// sample is found by adding up the offsets. Colour checks allow a small difference per channel and
// ignore alpha. The last test drives the same renderer through script commands.
bool Near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
std::string Show(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f)", c.r, c.g, c.b);
    return buf;
}

class UiScreenshotTest : public UiFixture {
protected:
    void SetUp() override {
        // The driver has to be chosen before Create starts SDL. The dummy driver needs no display,
        // and the final 1 replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlRenderer::Options o;
        o.headless = true;
        renderer = engine::SdlRenderer::Create(o);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        // The world goes first, so scene objects that hold textures are released while the
        // renderer still exists.
        engine::World::Reset();
        renderer.reset();
    }
    std::shared_ptr<engine::Texture> Shoot() {
        // A failed render or save is recorded but does not stop the helper, so callers check the
        // returned texture before they read from it. Each call overwrites the same ui.png.
        EXPECT_TRUE(engine::SceneRenderer::RenderFrame(*renderer));
        const std::string path = dir.File("ui.png");
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        return engine::Texture::Load(path, "ui");
    }
    TempDir dir;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

const Color kBack = Color::Hex(0xfdf6ec);
const Color kPanel = Color::Hex(0x8fd3c8);
const Color kButton = Color::Hex(0xf49ab0);
const Color kInk = Color::Hex(0x202040);
const Color kSprite = Color::Hex(0x3060d0);

TEST_F(UiScreenshotTest, PanelButtonAndJapaneseLabelAppearWhereTheyBelong) {
    // A world sprite behind the UI, in the lower part of the screen.
    auto& crop = GameObject::Create("Crop");
    // World y = -3 lands at pixel row 1536: the screen centre is row 960 and one unit is 192
    // pixels, so 960 + 3 * 192 = 1536. The 100-pixel sprite at 100 pixels per unit is one unit
    // wide, and its centre pivot puts its middle on that row.
    crop.transform().localPosition = {0, -3, 0};
    auto& sr = crop.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::WholeTexture(engine::Texture::Blank(100, 100, kSprite, "blue"), {0.5f, 0.5f}, 100);

    auto& canvas = MakeCanvas("Screen");
    auto& panel = MakeBox("Panel", canvas, 140, 300, 800, 600);
    panel.GetComponent<Image>()->color = kPanel;
    panel.GetComponent<Image>()->cornerRadius = 40;
    // On screen this is x 340 to 740 and y 650 to 810, the panel's offset (140, 300) plus its own
    // (200, 350). Its centre (540, 730) is the point sampled and pressed below.
    auto& button = MakeBox("Start", panel, 200, 350, 400, 160);
    button.GetComponent<Image>()->color = kButton;
    button.AddComponent<Button>();
    auto& label = GameObject::Create("Label", &panel.transform(), true);
    // Anchor and pivot are both top centre, so -100 moves the top edge 100 pixels below the
    // panel's top: rows 400 to 600, the band scanned for ink.
    label.transform().Place({0.5f, 1}, {800, 200}, {0, -100}, {0.5f, 1});  // top band of the panel
    auto& text = label.AddComponent<Text>();
    text.text = "ようこそ農園へ";
    text.fontSize = 90;
    text.color = kInk;
    text.alignment = TextAlign::Center;
    text.verticalAlignment = TextVAlign::Middle;
    // A faded copy of the button that must not show, and a hidden one.
    auto& ghost = MakeBox("Ghost", canvas, 0, 1500, 300, 300);
    ghost.GetComponent<Image>()->color = Color(1, 0, 0);
    ghost.AddComponent<CanvasGroup>().alpha = 0;
    auto& off = MakeBox("Off", canvas, 700, 1500, 300, 300);
    off.GetComponent<Image>()->color = Color(1, 0, 0);
    off.SetActive(false);
    engine.RunFrames(1);

    auto shot = Shoot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1080);
    // The corner sample (145, 305) lies 5 pixels inside the panel's box on both axes. The arc's
    // centre is (180, 340), about 49.5 pixels away and so beyond the radius of 40, which is why
    // the background must show there.
    struct Case {
        int x, y;
        Color want;
        const char* what;
    } cases[] = {
        {20, 20, kBack, "background"},
        {540, 850, kPanel, "panel below the button"},
        {145, 305, kBack, "panel's rounded corner"},
        {540, 730, kButton, "button"},
        {150, 1650, kBack, "faded object"},
        {850, 1650, kBack, "inactive object"},
        {540, 1536, kSprite, "world sprite centre at y = -3"},
    };
    for (auto& c : cases) {
        const Color got = shot->Pixel(c.x, c.y);
        EXPECT_TRUE(Near(got, c.want)) << c.what << ": " << Show(got) << " want " << Show(c.want);
    }
    // The label's band holds ink-coloured pixels (the glyphs), the panel around it does not.
    int ink = 0;
    // Every second pixel in both directions gives 34,000 samples. The wider tolerance of 0.15 also
    // accepts glyph pixels slightly blended with the panel.
    for (int y = 400; y < 600; y += 2)
        for (int x = 200; x < 880; x += 2) ink += Near(shot->Pixel(x, y), kInk, 0.15f);
    EXPECT_GT(ink, 100);
    int stray = 0;
    for (int y = 900; y < 1000; y += 2)
        for (int x = 200; x < 880; x += 2) stray += Near(shot->Pixel(x, y), kInk, 0.15f);
    EXPECT_EQ(stray, 0);

    // Held down, the button shows its pressed tint.
    pointer.InjectDown(540, 730);
    engine.RunFrames(2);
    shot = Shoot();
    const Color pressed = shot->Pixel(540, 730);
    const Button& b = *button.GetComponent<Button>();
    // The pressed tint multiplies the button's own colour channel by channel; it does not replace
    // it.
    EXPECT_TRUE(
        Near(pressed, {kButton.r * b.pressedColor.r, kButton.g * b.pressedColor.g, kButton.b * b.pressedColor.b}))
        << Show(pressed);
}

TEST_F(UiScreenshotTest, ScrollViewClipsItsContent) {
    auto& canvas = MakeCanvas("Screen");
    auto& view = MakeBox("View", canvas, 0, 200, 1080, 400);
    view.GetComponent<Image>()->color = kPanel;
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = MakeBox("Content", view, 0, 0, 1080, 2000);
    content.GetComponent<Image>()->color = Color::Clear();
    scroll.content = content.AsRef();
    // Offsets add up through content and view, so the item covers rows 500 to 800 while the view
    // ends at row 600.
    auto& item = MakeBox("Item", content, 100, 300, 300, 300);  // half in, half out of the view
    item.GetComponent<Image>()->color = kButton;
    auto shot = Shoot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(shot->Pixel(250, 550), kButton)) << Show(shot->Pixel(250, 550));
    // Row 700 is inside the item but below the view. Without clipping the button colour would show
    // here instead of the background.
    EXPECT_TRUE(Near(shot->Pixel(250, 700), kBack)) << Show(shot->Pixel(250, 700));
}

TEST_F(UiScreenshotTest, ScriptsCheckDrawnColoursAndWriteScreenshots) {
    auto& canvas = MakeCanvas("Screen");
    MakeBox("Panel", canvas, 0, 0, 540, 960).GetComponent<Image>()->color = Color::Hex(0x336699);
    engine::ScriptRunner runner(engine, tp.save, dir.Path());
    engine::AddUiCommands(runner, engine, pointer, renderer.get());
    // Gives an empty string on success, otherwise the error text after its first ": ", so the
    // table need not repeat the prefix.
    auto run = [&](const std::string& line) {
        if (runner.RunText(line + "\n", "t.tavlo") == 0) return std::string();
        return runner.LastError().substr(runner.LastError().find(": ") + 2);
    };
    // The panel covers the top-left quarter, so (100, 100) is inside it and (900, 100) is not. A
    // trailing number is the tolerance in steps of 0 to 255: 336690 and 336699 differ by 9 in
    // blue, which is more than 2. A leading "!" inverts the check.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect-pixel 100 100 336699", ""},
        {"expect-pixel 100 100 \"#336699\" 0", ""},
        {"expect-pixel 100 100 336690 2", "expected 336690 at (100, 100), found #336699"},
        {"expect-pixel 900 100 !336699", ""},
        {"expect-pixel 100 100 !336699", "expected a colour other than 336699 at (100, 100), found #336699"},
        {"expect-pixel 100 100 blue", "expected a colour RRGGBB, found \"blue\""},
        {"screenshot shot.jpg", "expected a FILE.png name, found \"shot.jpg\""},
        {"screenshot shot.png", ""},
    };
    // The test draws no frame itself, so the commands have to produce the picture they read. The
    // successful screenshot line also leaves the file that is loaded next, in the directory given
    // to the runner.
    for (auto& c : cases) EXPECT_EQ(run(c.line), c.message) << c.line;
    auto shot = engine::Texture::Load(dir.File("shot.png"), "shot");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(shot->Pixel(10, 10), Color::Hex(0x336699)));
}

}  // namespace
