// Buttons, sliders and toggles under the real pointer path.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/engine/UiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Controls are driven by injected pointer events, which take effect when a frame runs; each press,
// move or release is therefore followed by RunFrames before anything is checked.
class UiControlsTest : public UiFixture {
protected:
    // Creates the canvas on first use and puts later buttons on the same one.
    Button& MakeButton(const std::string& name, float x, float y, float w = 200, float h = 100) {
        if (!canvas) canvas = &MakeCanvas("Canvas");
        return MakeBox(name, *canvas, x, y, w, h).AddComponent<Button>();
    }
    // Not owned. World::Reset destroys the object, so a test that resets the world must set this
    // to null before calling MakeButton again.
    GameObject* canvas = nullptr;
};

TEST_F(UiControlsTest, ButtonFiresListenersInOrderOnReleaseOverItself) {
    Button& b = MakeButton("OK", 100, 100);
    std::vector<int> calls;
    b.onClick.AddListener([&] { calls.push_back(1); });
    // AddListener returns an id, the handle needed to remove this one listener later. The other
    // two keep their order.
    const int second = b.onClick.AddListener([&] { calls.push_back(2); });
    b.onClick.AddListener([&] { calls.push_back(3); });

    // Pressed and held: no click yet, and the pressed look shows.
    pointer.InjectDown(150, 150);
    engine.RunFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(b.GetComponent<Image>()->tint, b.pressedColor);
    pointer.InjectUp(150, 150);
    engine.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.GetComponent<Image>()->tint, b.normalColor);

    b.onClick.RemoveListener(second);
    calls.clear();
    Tap(150, 150);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    b.onClick.RemoveAllListeners();
    calls.clear();
    Tap(150, 150);
    EXPECT_TRUE(calls.empty());
}

// The button covers x 100 to 300 and y 100 to 200. Each case also passes through (700, 700), so a
// click depends on where the press began and where it ended, not on the path between.
TEST_F(UiControlsTest, ButtonDoesNotFireForPressesThatEndElsewhereOrBeganElsewhere) {
    Button& b = MakeButton("OK", 100, 100);
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    } cases[] = {
        {"released outside", {150, 150}, {600, 600}, 0},
        {"began outside, released on it", {600, 600}, {150, 150}, 0},
        {"dragged out and back in", {150, 150}, {160, 160}, 1},
        {"tapped", {150, 150}, {150, 150}, 1},
    };
    for (auto& c : cases) {
        clicks = 0;
        pointer.InjectDown(c.down.x, c.down.y);
        engine.RunFrames(1);
        pointer.InjectMove(700, 700);
        engine.RunFrames(1);
        EXPECT_FALSE(b.IsPressed()) << c.what;  // the pressed look leaves with the pointer
        pointer.InjectMove(c.up.x, c.up.y);
        engine.RunFrames(1);
        pointer.InjectUp(c.up.x, c.up.y);
        engine.RunFrames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

// The reason for being unusable may lie in the button itself, in a canvas group or in the disabled
// component; Click called from code must refuse just like a tap.
TEST_F(UiControlsTest, ButtonThatIsNotUsableDoesNothingAndLooksDisabled) {
    struct Case {
        const char* what;
        std::function<void(Button&)> disable;
    } cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"group not interactable", [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
    };
    for (auto& c : cases) {
        // Each case starts from an empty world, and the stale canvas pointer is cleared with it.
        engine::World::Reset();
        canvas = nullptr;
        Button& b = MakeButton("OK", 100, 100);
        int clicks = 0;
        b.onClick.AddListener([&] { ++clicks; });
        c.disable(b);
        engine.RunFrames(1);
        Tap(150, 150);
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_FALSE(b.Click()) << c.what;
        // The tint is checked only while the component is enabled, which leaves out the last case.
        if (b.enabled()) {
            EXPECT_EQ(b.GetComponent<Image>()->tint, b.disabledColor) << c.what;
        }
    }
}

TEST_F(UiControlsTest, ScrollDragTakesThePressFromAButtonInsideTheList) {
    auto& c = MakeCanvas("Canvas");
    auto& view = MakeBox("View", c, 0, 0, 1080, 800);
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = MakeBox("Content", view, 0, 0, 1080, 3000);
    scroll.content = content.AsRef();
    // Without inertia the content rests where the drag left it, so the positions below are exact.
    scroll.inertia = false;
    auto& cell = MakeBox("Cell", content, 0, 200, 1080, 200).AddComponent<Button>();
    int clicks = 0;
    cell.onClick.AddListener([&] { ++clicks; });
    // The cell spans y 200 to 400 at the press. Moving up 200 px with the content, it spans 0 to
    // 200 at the release, so the pointer at y 100 is still over it. The click is missing because
    // the scroll view took the press, not because the pointer left the cell.
    Drag({500, 300}, {500, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content.transform().ScreenRect().y, -200);
    // A tap without movement still clicks the cell (now 200 px higher).
    Tap(500, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiControlsTest, SliderReportsOnlyRealChanges) {
    auto& c = MakeCanvas("Canvas");
    auto& track = MakeBox("Volume", c, 100, 100, 800, 60);
    auto& fill = MakeBox("Fill", track, 0, 0, 10, 10);
    auto& s = track.AddComponent<Slider>();
    s.fillRect = fill.AsRef();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(0.3f);
    s.SetValue(0.3f);  // unchanged: no call
    s.SetValue(5);     // clamped to 1
    s.SetValue(1);     // unchanged after clamping
    // Changes the value to 0.5 without adding to seen.
    s.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 1}));
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    // The fill is resized during a frame: half of the 800 px track gives 400, whatever width the
    // fill was made with.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(fill.transform().ScreenRect().w, 400);  // the fill follows the value

    // Touching the track sets the value where it was touched; dragging follows.
    seen.clear();
    // The press at x 300 is 200 px into the track, 200 / 800 = 0.25, and is reported before any
    // move. The release at 700 gives 600 / 800 = 0.75.
    Drag({300, 130}, {700, 130}, 4);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), 0.25f, 1e-4);
    EXPECT_NEAR(s.value(), 0.75f, 1e-4);
    // Dragging beyond the end stops at the maximum.
    Drag({700, 130}, {1070, 130}, 2);
    EXPECT_FLOAT_EQ(s.value(), 1);

    s.wholeNumbers = true;
    s.minValue = 0;
    s.maxValue = 10;
    // Cleared after the new range is set, so that seen holds just the calls made by SetValue
    // below.
    seen.clear();
    s.SetValue(3.4f);
    s.SetValue(2.6f);  // rounds to 3 again: no call
    EXPECT_EQ(seen, (std::vector<float>{3}));
}

TEST_F(UiControlsTest, ToggleFlipsAndShowsItsMark) {
    auto& c = MakeCanvas("Canvas");
    auto& box = MakeBox("Mute", c, 100, 100, 100, 100);
    auto& mark = MakeBox("Check", box, 10, 10, 80, 80);
    // The mark covers the middle of the box, where the taps land; it must not be the target in
    // place of the toggle's own image.
    mark.GetComponent<Image>()->raycastTarget = false;
    auto& t = box.AddComponent<Toggle>();
    t.graphic = mark.AsRef();
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    // The mark starts active and is hidden once a frame has applied the toggle's off state.
    engine.RunFrames(1);
    EXPECT_FALSE(mark.activeSelf());
    Tap(150, 150);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.activeSelf());
    // Already on after the tap, so this reports nothing, and the silent change after it reports
    // nothing either. That leaves the single true.
    t.SetIsOn(true);
    t.SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

}  // namespace
