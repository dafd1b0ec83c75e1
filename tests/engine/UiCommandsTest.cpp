// The automation runner's UI commands and their failure messages.
#include "engine/ScriptRunner.h"
#include "engine/ui/UiCommands.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/engine/UiFixture.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Builds one scene for all the command tests. Screen has order 0 and PopupCanvas order 10, so Dim,
// which spans y 500 to 1100 over the full width, covers Under (y 600 to 900) but leaves OkButton
// and Faded free. Rects are in canvas pixels from the top-left.
class UiCommandsTest : public UiFixture {
protected:
    UiCommandsTest() : runner(engine, tp.save, dir.Path()) {
        // With null as the last argument there is no renderer, which is what the screenshot case
        // below relies on.
        engine::AddUiCommands(runner, engine, pointer, nullptr);
        auto& c = MakeCanvas("Screen");
        auto& ok = MakeBox("OkButton", c, 100, 100, 300, 120);
        ok.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        // The text sits on a child of the button, so expect-text on OkButton has to look below the
        // named object.
        auto& label = GameObject::Create("Label", &ok.transform(), true);
        label.transform().Stretch();
        label.AddComponent<Text>().text = "はじめる";
        auto& hidden = MakeBox("Hidden", c, 500, 100, 100, 100);
        hidden.SetActive(false);
        auto& faded = MakeBox("Faded", c, 500, 300, 100, 100);
        // Faded stays active; the alpha alone makes a tap on it fail.
        faded.AddComponent<CanvasGroup>().alpha = 0;
        auto& under = MakeBox("Under", c, 100, 600, 300, 300);
        under.AddComponent<Button>();
        auto& popup = MakeCanvas("PopupCanvas", 10);
        MakeBox("Dim", popup, 0, 500, 1080, 600);
    }
    // Runs one script line; "" when it passed, else the message without "FILE:LINE: ".
    std::string Run(const std::string& line) {
        // RunText returns 0 on success. In "t.tavlo:1: expected ..." the first colon followed by a
        // space is the one after the line number, so the cut leaves just the message.
        if (runner.RunText(line + "\n", "t.tavlo") == 0) return "";
        const std::string& e = runner.LastError();
        return e.substr(e.find(": ") + 2);
    }
    // Declared before runner because members are built in this order and runner's initialiser
    // reads dir.Path().
    TempDir dir;
    engine::ScriptRunner runner;
    int clicks = 0;
};

TEST_F(UiCommandsTest, TapPressesTheNamedObjectThroughThePointer) {
    EXPECT_EQ(Run("tap OkButton"), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Run("tap Screen/OkButton/Label"), "");  // the label lies on the button
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Run("tap-at 250 160"), "");
    EXPECT_EQ(clicks, 3);
    // Nothing lies at this point. tap-at presses a position rather than a named object, so it
    // still passes, and the count stays at 3.
    EXPECT_EQ(Run("tap-at 900 160"), "");
    EXPECT_EQ(clicks, 3);
}

// A tap aims at the centre of the rect: Under gives (100 + 300 / 2, 600 + 300 / 2) = (250, 750),
// which lies inside Dim.
TEST_F(UiCommandsTest, TapSaysWhyItCannotPress) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap Nothing", "expected an active object \"Nothing\", found none"},
        {"tap Hidden", "expected an active object \"Hidden\", found it inactive"},
        {"tap Faded", "expected \"Faded\" to be visible, found it faded out (canvas group alpha 0)"},
        {"tap Under", "expected \"Under\" on top at (250, 750), found it covered by \"PopupCanvas/Dim\""},
        {"tap-at 1 x", "expected X Y in canvas pixels, found \"1\" \"x\""},
    };
    for (auto& c : cases) EXPECT_EQ(Run(c.line), c.message) << c.line;
    EXPECT_EQ(clicks, 0);
    // Run strips the file and line, so the prefix is checked on the raw error. rfind with position
    // 0 can match at the start only.
    EXPECT_EQ(runner.LastError().rfind("t.tavlo:1: ", 0), 0u);
}

// An empty message means that the line must pass. expect-inactive accepts an object that does not
// exist, while expect-active and the text checks need one that is active.
TEST_F(UiCommandsTest, TextAndVisibilityExpectations) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect-text OkButton はじめる", ""},
        {"expect-text Label \"はじめる\"", ""},
        {"expect-text OkButton はじ", "expected \"OkButton\" to read \"はじ\", found \"はじめる\""},
        {"expect-text-contains OkButton じめ", ""},
        {"expect-text-contains OkButton ok", "expected \"OkButton\" to contain \"ok\", found \"はじめる\""},
        {"expect-text Dim x", "expected a text label on \"Dim\", found none"},
        {"expect-text Hidden x", "expected an active object \"Hidden\", found it inactive"},
        {"expect-active OkButton", ""},
        {"expect-active Hidden", "expected an active object \"Hidden\", found it inactive"},
        {"expect-inactive Hidden", ""},
        {"expect-inactive NoSuchThing", ""},
        {"expect-inactive Label", "expected \"Label\" inactive, found it active at \"Screen/OkButton/Label\""},
        {"screenshot a.png", "expected a renderer for the screenshot, found none (it could not be created)"},
    };
    for (auto& c : cases) EXPECT_EQ(Run(c.line), c.message) << c.line;
}

// expect-over compares centres. Ring and Under are 750 - 160 = 590 apart, so the case with 600 as
// its allowed distance passes and the one without a number fails. Edge ends at (1100, 1950),
// outside the 1080 x 1920 canvas on both axes.
TEST_F(UiCommandsTest, PlacementExpectations) {
    auto& c = MakeCanvas("Spots", 20);
    MakeBox("Ring", c, 150, 110, 200, 100);    // centred on OkButton (250, 160)
    MakeBox("Edge", c, 1000, 1850, 100, 100);  // reaches past the canvas
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect-over Ring OkButton", ""},
        {"expect-over Ring Under",
         "expected \"Ring\" centred on \"Under\" at (250, 750), found its centre at (250, 160)"},
        {"expect-over Ring Under 600", ""},
        {"expect-over Ring Hidden", "expected an active object \"Hidden\", found it inactive"},
        {"expect-on-screen OkButton", ""},
        {"expect-on-screen Edge", "expected \"Edge\" wholly on screen, found it at (1000, 1850) 100x100"},
    };
    for (auto& c : cases) EXPECT_EQ(Run(c.line), c.message) << c.line;
}

TEST_F(UiCommandsTest, DragMovesASliderOverFrames) {
    // Placed at y 1300, below the end of Dim at 1100, so that the press reaches the slider.
    auto& track = MakeBox("Volume", *GameObject::Find("Screen"), 100, 1300, 800, 60);
    auto& s = track.AddComponent<Slider>();
    const long long before = tp.clock.FrameCount();
    // The last number is seconds: 0.5 s at 60 frames a second gives the 30 moves. The drag ends
    // 600 px into a track 800 px wide, hence 0.75.
    EXPECT_EQ(Run("drag 100 1330 700 1330 0.5"), "");
    EXPECT_NEAR(s.value(), 0.75f, 1e-4);
    EXPECT_EQ(tp.clock.FrameCount() - before, 32);  // press, 30 moves, release
    EXPECT_EQ(Run("drag 1 2 3"), "expected 5 argument(s) for drag, found 3");
}

TEST_F(UiCommandsTest, TapOnAWorldObjectPressesAtItsColliderUnlessUiCoversIt) {
    // Probe records where the world saw the press.
    struct Probe : Component {
        Vector2 pressedAt{-1, -1};
        // Polls the input instead of using UI events, so it sees the position at which the press
        // reaches the world.
        void Update() override {
            if (Platform::Input().PointerDown()) pressedAt = Platform::Input().PointerPosition();
        }
    };
    auto& plot = GameObject::Create("Plot3");
    plot.transform().localPosition = {1, -4, 0};  // below the popup's dim band
    plot.AddComponent<BoxCollider2D>().offset = {0, 0.5f};
    auto& probe = plot.AddComponent<Probe>();
    EXPECT_EQ(Run("tap Plot3"), "");
    // The collider's centre is (1, -3.5) in world units. One unit is 192 px, the origin is at
    // (540, 960) and y points down on screen, giving (732, 1632). After the move the centre is (1,
    // 0.5), so y is 960 - 96 = 864, within Dim.
    EXPECT_EQ(probe.pressedAt, (Vector2{540 + 192, 960 + 3.5f * 192}));
    plot.transform().localPosition = {1, 0, 0};  // now under the popup's dim band
    EXPECT_EQ(Run("tap Plot3"), "expected \"Plot3\" on top at (732, 864), found it covered by \"PopupCanvas/Dim\"");
}

TEST_F(UiCommandsTest, DumpListsTextsAndRects) {
    const std::string dump = engine::ScriptRunner::DumpJson(tp.save);
    EXPECT_NE(dump.find("\"text\": \"はじめる\""), std::string::npos);
    EXPECT_NE(dump.find("\"interactable\": \"true\""), std::string::npos);
    const auto j = nlohmann::json::parse(dump);
    // Roots and children are listed in creation order here: Screen comes first and OkButton is its
    // first child. j is const, so a lookup can't add a missing key.
    const auto& ok = j["objects"][0]["children"][0];
    EXPECT_EQ(ok["name"], "OkButton");
    EXPECT_EQ(ok["rect"], nlohmann::json::array({100, 100, 300, 120}));
}

}  // namespace
