#include "app/Frontend.h"

#include "engine/Engine.h"
#include "engine/GameClock.h"
#include "engine/ScriptRunner.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/FramePacer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/UiCommands.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using SteadyClock = std::chrono::steady_clock;
// Taken while the program starts up, before main: the launch moment for the
// time-to-first-frame figure.
const SteadyClock::time_point kLaunch = SteadyClock::now();

double SecondsSince(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// The walk --bench times when no script is given: the title screen, a tap on
// it (it takes a tap anywhere) and the home screen that follows.
constexpr const char* kDefaultBenchWalk = "wait 2\ntap-at 540 1500\nwait 3\n";
}  // namespace

struct FrameTimes {
    std::vector<double> seconds;
};

Frontend::Frontend(const AppOptions& options, const Settings& settings)
    : options_(options), pointer_(std::make_unique<engine::PointerInput>()), times_(std::make_unique<FrameTimes>()) {
    engine::SdlRenderer::Options ro;
    ro.headless = options.headless || options.bench;
    ro.windowWidth = settings.Int("window.width", 540);
    ro.windowHeight = settings.Int("window.height", 960);
    ro.fontPath = settings.String("font.regular");
    ro.boldFontPath = settings.String("font.bold");
    renderer_ = engine::SdlRenderer::Create(ro);
    if (!renderer_) {
        Log::Error("No renderer: nothing will be drawn and screenshots fail");
        std::fprintf(stderr, "tavlo: no renderer could be created; screenshots will fail\n");
    }
    Camera::ResetMain();
    if (renderer_) Camera::Main().canvasSize = renderer_->CanvasSize();
    pump_ = std::make_unique<engine::SdlEventPump>(renderer_.get(), *pointer_);
    engine::EventRouter::Current().Reset();
}

Frontend::~Frontend() = default;

IRenderer* Frontend::Renderer() const { return renderer_.get(); }

bool Frontend::HasWindow() const { return renderer_ && !renderer_->IsHeadless(); }

void Frontend::Attach(engine::Engine& engine) {
    engine_ = &engine;
    const bool window = HasWindow();
    engine.onInput = [this, window] {
        if (window) pump_->Poll();
        pointer_->BeginFrame();
        engine::EventRouter::Current().Process(*pointer_);
    };
    engine.onRender = [this, window] {
        if (!renderer_ || !(window || benchTiming_)) {
            // Headless frames are drawn only when a screenshot asks; the UI is still laid out.
            engine::SceneRenderer::PrepareFrame();
            return;
        }
        const bool drew = engine::SceneRenderer::RenderFrame(*renderer_);
        if (drew && firstFrameSeconds_ < 0) firstFrameSeconds_ = SecondsSince(kLaunch);
    };
}

void Frontend::AddCommands(engine::ScriptRunner& runner) {
    engine::AddUiCommands(runner, *engine_, *pointer_, renderer_.get());
    // The window smoke test makes sure it really runs in a window.
    runner.AddCommand("expect-window", 0, 0, [this](const std::vector<std::string>&) -> std::string {
        if (HasWindow()) return "";
        return "expected a window, found the offscreen canvas (no window could be opened)";
    });
}

int Frontend::Run(engine::ScriptRunner& runner) {
    if (options_.bench) return Bench(runner);
    if (!options_.scriptPath.empty()) return runner.RunFile(options_.scriptPath);
    if (HasWindow()) {
        WindowLoop();
        return 0;
    }
    engine_->RunFor(options_.runSeconds >= 0 ? options_.runSeconds : 3.0);
    return 0;
}

void Frontend::WindowLoop() {
    engine::GameClock& clock = engine_->Clock();
    const int fps = Platform::Services().app ? Platform::App().TargetFrameRate() : 60;
    engine::FramePacer pacer(fps > 0 ? fps : 60);
    double last = engine::SdlEventPump::Now();
    Log::Info("Window loop started");
    while (!pump_->QuitRequested()) {
        // Hidden or in the background: nothing is drawn, and the loop wakes rarely.
        const int want = Platform::Services().app ? Platform::App().TargetFrameRate() : 60;
        pacer.SetTargetFps(renderer_->CanDraw() ? (want > 0 ? want : 60) : 10);
        pump_->WaitForNextFrame(pacer);
        if (pump_->QuitRequested()) break;
        const double now = engine::SdlEventPump::Now();
        pacer.FrameStarted(now);
        // A long stall (a breakpoint, a suspended machine) counts as one short
        // frame for the game; the wall clock still follows the real one.
        const double dt = std::clamp(now - last, 0.0, 0.1);
        last = now;
        clock.SetWallStart(
            engine::GameClock::SystemLocalNow().AddSeconds(options_.clockOffset - clock.RealtimeSinceStartup() - dt));
        engine_->Frame(dt);
    }
    Log::Info("Window closed");
}

int Frontend::Bench(engine::ScriptRunner& runner) {
    if (!renderer_) {
        std::fprintf(stderr, "tavlo: --bench needs a renderer\n");
        return 2;
    }
    benchTiming_ = true;
    // Time every frame from its start to the end of its drawing.
    auto render = engine_->onRender;
    auto input = engine_->onInput;
    SteadyClock::time_point frameStart;
    engine_->onInput = [&] {
        frameStart = SteadyClock::now();
        input();
    };
    engine_->onRender = [&] {
        render();
        times_->seconds.push_back(SecondsSince(frameStart));
    };
    // The title frame: drawn at once, as a player's launch shows it.
    engine_->Frame(engine::Engine::kFixedStep);
    const int status = options_.scriptPath.empty() ? runner.RunText(kDefaultBenchWalk, "bench-walk")
                                                   : runner.RunFile(options_.scriptPath);
    engine_->onInput = input;
    engine_->onRender = render;
    benchTiming_ = false;

    std::vector<double> t = times_->seconds;
    std::sort(t.begin(), t.end());
    const double median = t.empty() ? 0 : t[t.size() / 2];
    const double worst = t.empty() ? 0 : t.back();
    const double p95 = t.empty() ? 0 : t[std::min(t.size() - 1, t.size() * 95 / 100)];
    std::printf("tavlo bench\n");
    std::printf("  time to first rendered frame: %.1f ms\n", firstFrameSeconds_ * 1000);
    std::printf("  frames: %zu (%s)\n", t.size(),
                options_.scriptPath.empty() ? "built-in walk: title, a tap, home" : options_.scriptPath.c_str());
    std::printf("  frame time: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", median * 1000, p95 * 1000,
                worst * 1000);
    std::printf("  draw calls in the last frame: %d\n", renderer_->DrawCalls());
    Log::Info("Bench: first frame " + std::to_string(firstFrameSeconds_ * 1000) + " ms, median " +
              std::to_string(median * 1000) + " ms, worst " + std::to_string(worst * 1000) + " ms");
    return status;
}

IInput& Frontend::Input() { return *pointer_; }
