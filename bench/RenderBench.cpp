// Drawing on the headless canvas (the software renderer screenshots use) and
// laying out text: a whole screen of panels, pictures and labels, a label
// whose number changes every frame, and breaking a long Japanese message.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace {
std::unique_ptr<engine::SdlRenderer> Headless(bool ownBlending = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlRenderer::Options o;
    o.headless = true;
    o.ownBlending = ownBlending;
    return engine::SdlRenderer::Create(o);
}

const char* kMessage =
    "ようこそ、タブロへ！わたしといっしょに、おしゃれを楽しもうね。まずははたけで作物を育てて、布をあつめよう！"
    "作物はゲームをとじている間も育つよ。";

void BM_HeadlessScreen(benchmark::State& state) {
    auto r = Headless();
    std::shared_ptr<ITexture> tex = engine::Texture::Blank(256, 256, Color::Hex(0xffc0d8), "tile");
    Sprite tile = Sprite::WholeTexture(tex, {0.5f, 0.5f});
    TextStyle label;
    label.fontSize = 36;
    label.align = TextAlign::Center;
    label.vAlign = TextVAlign::Middle;
    for (auto _ : state) {
        r->BeginFrame(Color::Hex(0xfff4f8));
        for (int i = 0; i < 40; ++i) {
            QuadDraw q;
            q.dest = {static_cast<float>(40 + (i % 4) * 250), static_cast<float>(300 + (i / 4) * 150), 220, 130};
            r->DrawSprite(tile, q);
            r->DrawText("アイテム" + std::to_string(i), q.dest, label);
        }
        r->FillRoundedRect({40, 40, 1000, 200}, 40, Color(0, 0, 0, 0.4f));
        r->EndFrame();
    }
}
BENCHMARK(BM_HeadlessScreen)->Unit(benchmark::kMillisecond);

// A popup's dim blended over the whole canvas: by the renderer's own loop (1) or by SDL (0).
void BM_DimOverTheCanvas(benchmark::State& state) {
    auto r = Headless(state.range(0) != 0);
    for (auto _ : state) {
        r->BeginFrame(Color::Hex(0xfff4f8));
        r->FillRect({0, 0, 1080, 1920}, Color(0.24f, 0.16f, 0.12f, 0.45f));
        r->EndFrame();
    }
}
BENCHMARK(BM_DimOverTheCanvas)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ChangingNumberLabel(benchmark::State& state) {
    auto r = Headless();
    TextStyle s;
    s.fontSize = 48;
    int n = 0;
    for (auto _ : state) {
        r->BeginFrame(Color::White());
        r->DrawText(std::to_string(1000000 + n++), {0, 0, 600, 100}, s);
        r->EndFrame();
    }
    state.counters["cached_textures"] = static_cast<double>(r->Text().CachedTextures());
}
BENCHMARK(BM_ChangingNumberLabel)->Unit(benchmark::kMicrosecond);

void BM_BreakJapaneseMessage(benchmark::State& state) {
    engine::TextRenderer text(nullptr, engine::FontLocator::Find());
    TextStyle s;
    s.fontSize = 40;
    int n = 0;
    for (auto _ : state) {
        // A new text every time (it starts differently), so no cached layout or width answers.
        benchmark::DoNotOptimize(text.Arrange(std::to_string(n++) + kMessage, {600, 0}, s));
    }
}
BENCHMARK(BM_BreakJapaneseMessage)->Unit(benchmark::kMicrosecond);
}  // namespace
