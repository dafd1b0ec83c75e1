// Which UI element the pointer hits: canvases by sorting order, later
// siblings above earlier ones, canvas groups, masks, inactive objects.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/engine/UiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// RaycastTop returns null when nothing is hit; the placeholder name lets the tables expect a miss
// like any other result.
std::string TopName(Vector2 p) {
    GameObject* o = EventSystem::RaycastTop(p);
    return o ? o->name : "(none)";
}

class UiRaycastTest : public UiFixture {};

// Points are chosen by overlap: (350, 350) lies in both Early and Late, (150, 150) in Early but
// not Late, and (-10, 10) is off the canvas. Back fills the canvas and catches what the others
// leave.
TEST_F(UiRaycastTest, TopmostTargetFollowsCanvasOrderThenSiblingOrder) {
    auto& low = MakeCanvas("Screen", 0);
    MakeBox("Back", low, 0, 0, 1080, 1920);
    MakeBox("Early", low, 100, 100, 400, 400);
    MakeBox("Late", low, 300, 300, 400, 400);  // overlaps Early, later sibling
    auto& high = MakeCanvas("Popup", 10);
    MakeBox("Dialog", high, 600, 1200, 300, 300);
    // A canvas created earlier in the hierarchy but with a higher order still wins.
    struct Case {
        Vector2 at;
        std::string top;
    } cases[] = {
        {{150, 150}, "Early"}, {{350, 350}, "Late"},    {{650, 650}, "Late"},
        {{50, 1800}, "Back"},  {{700, 1300}, "Dialog"}, {{-10, 10}, "(none)"},
    };
    for (auto& c : cases) EXPECT_EQ(TopName(c.at), c.top) << c.at.x << "," << c.at.y;
    // RaycastAll lists the hits from front to back. Dialog is absent although its canvas is
    // higher, because its rect does not contain the point.
    auto hits = EventSystem::RaycastAll({350, 350});
    std::vector<std::string> names;
    for (Graphic* g : hits) names.push_back(g->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Late", "Early", "Back"}));
}

// Half transparency does not let a press through: Dim is hit, and the button on the lower canvas
// gets nothing until the popup is inactive.
TEST_F(UiRaycastTest, OpenPopupBlocksEverythingBeneathIt) {
    auto& screen = MakeCanvas("Screen", 0);
    auto& button = MakeBox("Under", screen, 0, 0, 400, 400);
    int clicks = 0;
    button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& popup = MakeCanvas("Popup", 5);
    auto& dim = MakeBox("Dim", popup, 0, 0, 1080, 1920);
    dim.GetComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    Tap(200, 200);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TopName({200, 200}), "Dim");
    popup.SetActive(false);  // closing the popup frees the screen again
    Tap(200, 200);
    EXPECT_EQ(clicks, 1);
}

// Each case changes a fresh stack of Back, Panel and Front. Panel is no raycast target itself, so
// once Front drops out the hit falls through to Back. Switching off blocksRaycasts on a group
// affects the objects below it too, as the case with the group on Panel shows. Zero alpha alone
// leaves Front hittable.
TEST_F(UiRaycastTest, CanvasGroupsAndRaycastFlagsDecideWhatIsHit) {
    struct Case {
        const char* what;
        std::function<void(GameObject& panel, GameObject& front)> change;
        std::string top;
    } cases[] = {
        {"plain", [](GameObject&, GameObject&) {}, "Front"},
        {"group lets the pointer through",
         [](GameObject&, GameObject& f) { f.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "Back"},
        {"group above the front",
         [](GameObject& p, GameObject&) { p.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "Back"},
        {"invisible but blocking", [](GameObject&, GameObject& f) { f.AddComponent<CanvasGroup>().alpha = 0; },
         "Front"},
        {"not a raycast target", [](GameObject&, GameObject& f) { f.GetComponent<Image>()->raycastTarget = false; },
         "Back"},
        {"graphic disabled", [](GameObject&, GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"inactive", [](GameObject&, GameObject& f) { f.SetActive(false); }, "Back"},
        {"label on top does not block",
         [](GameObject&, GameObject& f) {
             // Front's own image would be hit with or without the label, so it is disabled to let
             // the label decide the result.
             f.GetComponent<Image>()->SetEnabled(false);
             auto& l = GameObject::Create("Label", &f.transform(), true);
             l.transform().Stretch();
             l.AddComponent<Text>().text = "x";
         },
         "Back"},
    };
    for (auto& c : cases) {
        // Removes the previous case's canvas, whose objects would still be hit at the same point.
        engine::World::Reset();
        auto& canvas = MakeCanvas("C");
        MakeBox("Back", canvas, 0, 0, 1080, 1920);
        auto& panel = MakeBox("Panel", canvas, 0, 0, 500, 500);
        panel.GetComponent<Image>()->raycastTarget = false;
        auto& front = MakeBox("Front", panel, 100, 100, 200, 200);
        c.change(panel, front);
        EXPECT_EQ(TopName({200, 200}), c.top) << c.what;
    }
}

// The scroll view limits hits to its own rect, y 0 to 500. Outside spans y 800 to 900 and does
// contain (100, 850), but the point lies past the viewport, so Back is hit instead.
TEST_F(UiRaycastTest, ScrollViewHidesAndUnhitsWhatLiesOutsideItsViewport) {
    auto& canvas = MakeCanvas("C");
    MakeBox("Back", canvas, 0, 0, 1080, 1920);
    auto& view = MakeBox("View", canvas, 0, 0, 1080, 500);
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = MakeBox("Content", view, 0, 0, 1080, 2000);
    // Keeps the content's background from being a target, so that the results come from the boxes
    // inside it.
    content.GetComponent<Image>()->raycastTarget = false;
    scroll.content = content.AsRef();
    MakeBox("Inside", content, 0, 100, 200, 100);
    MakeBox("Outside", content, 0, 800, 200, 100);  // below the viewport
    EXPECT_EQ(TopName({100, 150}), "Inside");
    EXPECT_EQ(TopName({100, 850}), "Back");
}

// The answer follows the pointer while nothing is pressed and the start of the press while it is
// held. World code can therefore ignore a drag that began on the UI even after it has left the
// header.
TEST_F(UiRaycastTest, PointerOverUiIsReportedForWorldGestures) {
    auto& canvas = MakeCanvas("C");
    MakeBox("Header", canvas, 0, 0, 1080, 200);
    pointer.InjectMove(500, 100);
    // The injected move is read when a frame runs; asking before that would give the old answer.
    engine.RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    pointer.InjectMove(500, 1000);
    engine.RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // A press that began on the header still counts while held elsewhere.
    pointer.InjectDown(500, 100);
    engine.RunFrames(1);
    pointer.InjectMove(500, 1000);
    engine.RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    pointer.InjectUp(500, 1000);
    // With the press over, the answer depends on the pointer's position again, and y 1000 is far
    // below the header's end at 200.
    engine.RunFrames(2);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
