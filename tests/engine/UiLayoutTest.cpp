// Layout groups place their children; scroll views keep their content in range.
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/engine/UiFixture.h"

#include <vector>

namespace {

class UiLayoutTest : public UiFixture {};

// Inactive cell 1 takes no place, so cell 2 moves into the second column at x 50 + 300 + 20 = 370,
// and cell 4 opens the second row at y 305 + 200 + 30 = 535. Six active cells in three columns
// make two rows.
TEST_F(UiLayoutTest, GridPlacesCellsInRowsFromTheTopLeft) {
    auto& c = MakeCanvas("C");
    auto& grid = MakeBox("Grid", c, 40, 300, 1000, 1200);
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {300, 200};
    g.spacing = {20, 30};
    // The order is left, right, top, bottom: the first cell lands at (40 + 10, 300 + 5).
    g.padding = {10, 0, 5, 0};
    g.constraintCount = 3;
    std::vector<GameObject*> cells;
    // The 50 x 50 given here is replaced by cellSize.
    for (int i = 0; i < 7; ++i) cells.push_back(&MakeBox("Cell" + std::to_string(i), grid, 0, 0, 50, 50));
    cells[1]->SetActive(false);  // an inactive cell takes no place
    engine.RunFrames(1);
    struct Case {
        int cell;
        Rect r;
    } cases[] = {
        {0, {50, 305, 300, 200}}, {2, {370, 305, 300, 200}}, {3, {690, 305, 300, 200}},
        {4, {50, 535, 300, 200}}, {6, {690, 535, 300, 200}},
    };
    for (auto& k : cases) EXPECT_EQ(cells[k.cell]->transform().ScreenRect(), k.r) << "cell " << k.cell;
    EXPECT_EQ(g.Rows(), 2);

    // Without a constraint the columns are as many as fit the width.
    g.constraintCount = 0;
    // LayoutNow applies changed settings at once, without running a frame.
    g.LayoutNow();
    // One spacing is added to the width because the last column needs none after it; 1010 / 320 is
    // rounded down to 3.
    EXPECT_EQ(g.Columns(), 3);  // (1000 - 10 + 20) / 320
    g.resizeToFit = true;
    g.LayoutNow();
    EXPECT_FLOAT_EQ(grid.transform().ScreenRect().h, 5 + 200 + 30 + 200);
}

// The block is as wide as the columns in use, not the four allowed: two cells make 400, so it
// starts at (1000 - 400) / 2 = 300. Counting four columns would put it at 100. Vertically it
// starts at (1000 - 100) / 2 = 450.
TEST_F(UiLayoutTest, GridCentresItsBlockWhenAskedTo) {
    auto& c = MakeCanvas("C");
    auto& grid = MakeBox("Grid", c, 0, 0, 1000, 1000);
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {200, 100};
    g.constraintCount = 4;
    g.childAlignment = TextAnchor::MiddleCenter;
    auto& only = MakeBox("One", grid, 0, 0, 1, 1);
    MakeBox("Two", grid, 0, 0, 1, 1);
    g.LayoutNow();
    EXPECT_EQ(only.transform().ScreenRect(), (Rect{300, 450, 200, 100}));
}

TEST_F(UiLayoutTest, ColumnsAndRowsStackTheirChildren) {
    auto& c = MakeCanvas("C");
    auto& col = MakeBox("Column", c, 100, 100, 600, 10);
    auto& v = col.AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    v.padding = {20, 20, 30, 0};
    // Children get the column's width less the padding, 600 - 20 - 20 = 560, in place of their own
    // 100.
    v.childControlWidth = true;
    v.resizeToFit = true;
    auto& a = MakeBox("A", col, 0, 0, 100, 50);
    auto& b = MakeBox("B", col, 0, 0, 100, 80);
    b.transform().localScale = {1.5f, 1.5f, 1};  // a popping item keeps its place and size
    // Layout uses the unscaled height of 80, while ScreenRect shows the scaled 120. Running
    // several frames would reveal a scale that feeds back into the column's height.
    engine.RunFrames(3);
    EXPECT_EQ(a.transform().ScreenRect(), (Rect{120, 130, 560, 50}));
    EXPECT_FLOAT_EQ(b.transform().ScreenRect().h, 120);
    EXPECT_FLOAT_EQ(col.transform().ScreenRect().h, 30 + 50 + 10 + 80);

    auto& row = MakeBox("Row", c, 0, 1000, 1000, 200);
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 5;
    // Each child is centred vertically in the row by its own height: X at 1000 + (200 - 100) / 2 =
    // 1050 and Y at 1000 + (200 - 50) / 2 = 1075.
    h.childAlignment = TextAnchor::MiddleLeft;
    auto& x = MakeBox("X", row, 0, 0, 100, 100);
    auto& y = MakeBox("Y", row, 0, 0, 300, 50);
    h.LayoutNow();
    EXPECT_EQ(x.transform().ScreenRect(), (Rect{0, 1050, 100, 100}));
    EXPECT_EQ(y.transform().ScreenRect(), (Rect{105, 1075, 300, 50}));
}

class ScrollTest : public UiFixture {
protected:
    // Puts a 1000 px high viewport at y 200 to 1200. The content's top may thus range from 200
    // down to 1200 - contentHeight. A second call after World::Reset replaces all three pointers,
    // which no longer refer to live objects by then.
    void Build(float contentHeight) {
        auto& c = MakeCanvas("C");
        view = &MakeBox("View", c, 0, 200, 1080, 1000);
        scroll = &view->AddComponent<ScrollRect>();
        content = &GameObject::Create("Content", &view->transform(), true);
        auto& t = content->transform();
        // Anchored across the viewport's top edge with a zero width delta, the content is as wide
        // as the view. With the pivot at its top, a change of height moves the bottom edge only.
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta = {0, contentHeight};
        scroll->content = content->AsRef();
        scroll->inertia = false;
    }
    float Top() const { return content->transform().ScreenRect().y; }
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ScrollingStopsAtBothEnds) {
    Build(3000);
    // The steps build on each other: each one starts from the top that the previous one left.
    struct Case {
        float by;
        float top;
    } steps[] = {
        {500, 200},      // pulling down at the top: stays
        {-800, -600},    // up by 800
        {-5000, -1800},  // past the end: the bottom edges meet (200 + 1000 - 3000)
        {300, -1500},
    };
    for (auto& s : steps) {
        scroll->ScrollBy({0, s.by});
        EXPECT_FLOAT_EQ(Top(), s.top) << "by " << s.by;
    }
    // 1 is the top and 0 the bottom. The content now sits 1700 px above its start, out of the 3000
    // - 1000 = 2000 px it can travel.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 1700.0f / 2000, 1e-4);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(Top(), 200);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Top(), -1800);
}

// Content of 400 px is shorter than the viewport and has no travel, so the drag leaves it in
// place.
TEST_F(ScrollTest, ShortContentStaysAtTheTopAndDragsAreClamped) {
    Build(400);
    Drag({500, 700}, {500, 300});
    EXPECT_FLOAT_EQ(Top(), 200);
    engine::World::Reset();
    Build(3000);
    Drag({500, 1100}, {500, 100}, 20);  // up by 1000
    EXPECT_FLOAT_EQ(Top(), -800);
    Drag({500, 300}, {500, 1900}, 20);  // down by 1600: only back to the top
    EXPECT_FLOAT_EQ(Top(), 200);
    // Content that shrinks (a shorter list) is pulled back into range.
    scroll->ScrollBy({0, -1800});
    content->transform().sizeDelta.y = 1500;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Top(), 200 + 1000 - 1500);
}

// The flick moves 100 px a frame and leaves the top near -200. Gliding must carry it further up,
// and after ten seconds of frames it has to rest within the limit of -1800 with no velocity left.
TEST_F(ScrollTest, AFlingGlidesOnAndStopsAtTheEnd) {
    Build(3000);
    scroll->inertia = true;
    Drag({500, 1000}, {500, 600}, 4);  // a quick flick upwards
    const float released = Top();
    engine.RunFrames(5);
    EXPECT_LT(Top(), released);
    engine.RunFrames(600);
    EXPECT_GE(Top(), -1800);
    EXPECT_FLOAT_EQ(scroll->velocity().Magnitude(), 0);
}

}  // namespace
