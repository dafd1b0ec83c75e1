// The per-frame UI work on a collection-sized screen: a scroll list of N cells
// (frame, thumbnail, two labels each) under a header and a popup canvas.
// Routing the pointer builds the draw-order snapshot and raycasts it once a
// frame; layout places every cell. Both should stay well inside a frame.
#include "engine/World.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/UiTree.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

GameObject& Box(const std::string& name, Transform* parent) {
    auto& o = GameObject::Create(name, parent, true);
    o.AddComponent<Image>();
    return o;
}

// Starts from an empty world, so objects of an earlier run don't add to the load. Each cell is
// four objects (box, thumbnail, two labels), so 100 cells make 400, plus five for the two
// canvases, list, content and bar.
void BuildScreen(int cells) {
    engine::World::Reset();
    auto& canvas = GameObject::Create("Screen", nullptr, true);
    canvas.AddComponent<Canvas>();
    auto& view = Box("List", &canvas.transform());
    view.transform().Stretch(0, 0, 0, 300);
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = GameObject::Create("Content", &view.transform(), true);
    // Both anchors and the pivot sit at y = 1, so the content spans the view's width and that edge
    // stays put when its height changes.
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().pivot = {0.5f, 1};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {240, 300};
    grid.constraintCount = 4;
    grid.resizeToFit = true;
    scroll.content = content.AsRef();
    for (int i = 0; i < cells; ++i) {
        auto& cell = Box("Cell" + std::to_string(i), &content.transform());
        Box("Thumb", &cell.transform()).transform().Stretch(20, 80, 20, 20);
        auto& name = GameObject::Create("Name", &cell.transform(), true);
        name.AddComponent<Text>().text = "しろいシャツ";
        auto& count = GameObject::Create("Count", &cell.transform(), true);
        count.AddComponent<Text>().text = "x3";
    }
    auto& header = GameObject::Create("Header", nullptr, true);
    header.AddComponent<Canvas>().sortingOrder = 5;
    Box("Bar", &header.transform()).transform().Stretch(0, 1620, 0, 0);
    // Runs one layout before timing starts, so the snapshot benchmark raycasts against placed
    // rectangles and the layout benchmark doesn't count the first pass.
    engine::SceneRenderer::PrepareFrame();
}

void BM_UiSnapshotAndRaycast(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new tree is built in every iteration, so the time covers build and raycast together.
        auto tree = engine::UiTree::Build();
        benchmark::DoNotOptimize(tree.Raycast({500, 900}));
    }
    // Counts cells, not frames: 10 iterations over 400 cells report 4,000 items, which makes the
    // per-cell rates of both sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_UiSnapshotAndRaycast)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// Nothing changes between iterations, so this times repeated layout of a screen that is already
// laid out.
void BM_UiLayout(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::SceneRenderer::PrepareFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_UiLayout)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
