#include "app/Frontend.h"

#include "engine/Engine.h"
#include "engine/GameClock.h"
#include "engine/ScriptRunner.h"
#include "engine/InstallLayout.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEventPump.h"
#include "engine/input/TextInputQueue.h"
#include "engine/render/DrawList.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RendererProbe.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/UiCommands.h"
#include "platform/AppInfo.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "presentation/SceneTransition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
using SteadyClock = std::chrono::steady_clock;
// Taken while the program starts up, before main: the launch moment for the
// time-to-first-frame figure.
const SteadyClock::time_point kLaunch = SteadyClock::now();

double SecondsSince(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// Whether the scene-change cover hides the whole screen (closed, opaque), as
// it does at launch until it starts opening over the first screen.
bool CoverHidesScreen() {
    const SceneTransition* transition = SceneTransition::instance.Get();
    const Image* cover = transition ? transition->imageTransition.Get() : nullptr;
    if (!cover || !cover->gameObject().activeInHierarchy()) return false;
    const CanvasGroup* group = cover->gameObject().GetComponent<CanvasGroup>();
    const float alpha = cover->color.a * (group ? group->alpha : 1.0f);
    const Vector2 at = cover->transform().anchoredPosition;
    return alpha >= 0.999f && std::abs(at.x) < 0.5f && std::abs(at.y) < 0.5f;
}

// The walk --bench times when no script is given, as a new player makes it:
// the title with the tutorial's welcome notes to close, the start,
// the home screen, and the farm the tutorial leads to.
constexpr const char* kDefaultBenchWalk =
    "wait 2\ntap OkButton\nwait 1\ntap OkButton\nwait 1\n"
    "tap TapToStart\nwait 3\nexpect-scene Home\ntap OkButton\nwait 1\ntap CultivationGate\nwait 3\n"
    "expect-scene Cultivation\n";
// Frames this long after the cover has opened still belong to the scene change.
constexpr double kChangeTailSeconds = 0.6;

// While the picture stays the same, the window loop runs a frame at least this
// often (to see whether an update changed it) and otherwise sleeps until
// input, a queued answer or the next timer wakes it.
constexpr double kIdleFrameSeconds = 0.1;
// Frames that may take part in an animation before the loop counts the screen as still.
constexpr int kStillFramesBeforeIdle = 2;
// Without input for this long the screen rests: its ambient loops (a breath,
// a wiggle) come to their neutral pose and wait, as a phone saving power would.
constexpr double kAmbientRestSeconds = 30;
// A stall longer than this (a breakpoint, a suspended machine) counts as one
// frame of this length for the game; idle sleeps stay well below it.
constexpr double kLongestFrameSeconds = 0.25;
}  // namespace

struct FrameTimes {
    std::vector<double> seconds;
    std::vector<double> changeSeconds;  // the frames of scene changes
};

std::unique_ptr<engine::RendererProbe> Frontend::StartRendererProbe(const AppOptions& options,
                                                                    const Settings& settings) {
    if (options.headless || options.bench || !engine::SdlRenderer::HasDisplay()) return nullptr;
    if (engine::SdlRenderer::PresentFromName(settings.String("window.present", "auto")) != engine::WindowPresent::Auto)
        return nullptr;
    const std::string exe = engine::InstallLayout::Executable();
    if (exe.empty()) return nullptr;
    return std::make_unique<engine::RendererProbe>(std::vector<std::string>{exe, engine::RendererProbe::kArgument});
}

Frontend::Frontend(const AppOptions& options, const Settings& settings,
                   std::unique_ptr<engine::RendererProbe> rendererProbe)
    : options_(options),
      pointer_(std::make_unique<engine::PointerInput>()),
      text_(std::make_unique<engine::TextInputQueue>()),
      times_(std::make_unique<FrameTimes>()) {
    engine::SdlRenderer::Options ro;
    ro.headless = options.headless || options.bench;
    ro.windowWidth = settings.Int("window.width", 540);
    ro.windowHeight = settings.Int("window.height", 960);
    ro.fontsLater = true;
    ro.present = engine::SdlRenderer::PresentFromName(settings.String("window.present", "auto"));
    ro.rendererProbe = rendererProbe.get();
    renderer_ = engine::SdlRenderer::Create(ro);
    rendererProbe.reset();  // answered, or of no use (no window after all): not left behind
    if (!renderer_) {
        Log::Error("No renderer: nothing will be drawn and screenshots fail");
        std::fprintf(stderr, "tavlo: no renderer could be created; screenshots will fail\n");
    }
    Camera::ResetMain();
    if (renderer_) Camera::Main().canvasSize = renderer_->CanvasSize();
    pump_ = std::make_unique<engine::SdlEventPump>(renderer_.get(), *pointer_);
    if (HasWindow()) pump_->SetTextInput(text_.get());
    if (renderer_) {
        for (auto* list : {&shown_, &next_}) {
            *list = std::make_unique<engine::DrawList>(*renderer_);
            (*list)->SetOpaqueTest([r = renderer_.get()](const Sprite& sprite) { return r->IsOpaque(sprite); });
        }
    }
    engine::EventRouter::Current().Reset();
}

Frontend::~Frontend() {
    SceneTransition::screenReady = nullptr;
    if (sceneLoaded_) SceneManager::RemoveSceneLoaded(sceneLoaded_);
}

void Frontend::UseFonts(const engine::FontLocator::Fonts& fonts) {
    if (renderer_) renderer_->UseFonts(fonts);
}

IRenderer* Frontend::Renderer() const { return renderer_.get(); }

bool Frontend::UploadAhead(const std::shared_ptr<ITexture>& picture) {
    return renderer_ && renderer_->UploadAhead(picture);
}

bool Frontend::HasWindow() const { return renderer_ && !renderer_->IsHeadless(); }

void Frontend::Attach(engine::Engine& engine) {
    engine_ = &engine;
    const bool window = HasWindow();
    // In a window, slow ambient loops pose at their own rate and the loop sleeps
    // between their frames; headless runs (tests, screenshots) pose every frame.
    engine::World::Current().SetPacedAnimation(window);
    engine.onInput = [this, window] {
        if (window) {
            pump_->Poll();
            // A player's input, or a script's pointer, wakes a resting screen.
            const double now = engine::SdlEventPump::Now();
            inputThisFrame_ = pump_->TakeInputSeen() || pointer_->Pending() > 0 || pointer_->PointerHeld();
            if (inputThisFrame_ || lastInput_ < 0) lastInput_ = now;
            const bool rest = now - lastInput_ >= kAmbientRestSeconds;
            if (rest != resting_) {
                resting_ = rest;
                Log::Info(rest ? "Screen resting: ambient animations hold still until input"
                               : "Screen awake: ambient animations play");
            }
            engine::World::Current().SetAmbientRest(rest);
        }
        pointer_->BeginFrame();
        text_->BeginFrame();
        engine::EventRouter::Current().Process(*pointer_);
        if (window && pump_->TakeBackPressed()) engine::BackKey::Press();
    };
    // Where pictures arrive frames after they are asked for, a change's cover
    // opens once the new screen has them all on hand (headless runs decode at once).
    if (renderer_ && (window || options_.bench)) SceneTransition::screenReady = [this] { return ScreenReady(); };
    // The frames kept for comparison hold the pictures they draw: let go of
    // the old screen's when the new one is there, so the release that follows
    // frees them (the next frame is drawn whole).
    sceneLoaded_ = SceneManager::AddSceneLoaded([this](const std::string&) {
        for (auto* list : {&shown_, &next_})
            if (*list) (*list)->Clear((*list)->ClearColor());
        shownValid_ = false;
    });
    engine.onRender = [this, window] {
        // Behind the closed cover a frame draws little: time for one upload of the next screen's pictures.
        if (renderer_ && (window || benchTiming_) && CoverHidesScreen()) UploadOneBehindTheCover();
        if (!renderer_ || !(window || benchTiming_)) {
            // Headless frames are drawn only when a screenshot asks; the UI is still laid out.
            engine::SceneRenderer::PrepareFrame();
            return;
        }
        const bool drew = window ? DrawIfChanged() : DrawWhole();
        if (drew && firstFrameSeconds_ < 0) firstFrameSeconds_ = SecondsSince(kLaunch);
    };
}

bool Frontend::UploadOneBehindTheCover() {
    if (picturesAhead)
        for (const std::shared_ptr<ITexture>& t : picturesAhead())
            if (renderer_->NeedsUpload(t) && renderer_->UploadAhead(t)) return true;
    if (recorded_)
        for (const std::shared_ptr<ITexture>& t : recorded_->Pictures())
            if (renderer_->NeedsUpload(t) && renderer_->UploadAhead(t)) return true;
    return false;
}

bool Frontend::ScreenReady() const {
    if (picturesOnTheWay && picturesOnTheWay() > 0) return false;
    if (!renderer_) return true;
    if (picturesAhead)
        for (const std::shared_ptr<ITexture>& t : picturesAhead())
            if (renderer_->NeedsUpload(t)) return false;
    if (recorded_)
        for (const std::shared_ptr<ITexture>& t : recorded_->Pictures())
            if (renderer_->NeedsUpload(t)) return false;
    return true;
}

bool Frontend::DrawWhole() {
    engine::SceneRenderer::Record(*next_);
    recorded_ = next_.get();
    shownValid_ = false;
    if (!renderer_->BeginFrame(next_->ClearColor())) return false;
    next_->Replay(*renderer_);
    renderer_->EndFrame();
    return true;
}

bool Frontend::DrawIfChanged() {
    const bool slept = stillFrames_ >= kStillFramesBeforeIdle;
    engine::SceneRenderer::Record(*next_);
    recorded_ = next_.get();
    if (pump_->TakeRedrawRequest()) shownValid_ = false;
    // After a screenshot's frame, or a resize across half the canvas' size, the
    // canvas holds no window frame to draw parts of.
    if (!renderer_->RegionsDrawable()) shownValid_ = false;
    const engine::World& world = engine::World::Current();
    const float windowScale = renderer_->CurrentLetterbox().Scale();
    if (shownValid_ && !inputThisFrame_ && !world.AmbientRest() && windowScale > 0) {
        // An ambient loop's step that moves nothing of it by a whole pixel of
        // the window waits (whole) until its moves add up to one; a resting
        // screen draws its last steps exactly.
        next_->HoldSmallMoves(
            *shown_,
            [&world](const void* source) { return world.PacedRootOf(*static_cast<const GameObject*>(source)); },
            1.0f / windowScale);
    }
    // Only the parts of the canvas that changed are drawn again; the rest stays from the frame on screen.
    std::vector<Rect> regions;
    const bool partial = shownValid_ && next_->ChangedRegions(*shown_, &regions);
    // On whole pixels of the window's frame: the calls replayed are those that reach its pixels.
    for (Rect& r : regions) r = renderer_->AlignToWindowPixels(r);
    if (partial && regions.empty()) {
        ++stillFrames_;
        return false;
    }
    // A step of the ambient loops alone, after a still screen (no input, nothing else
    // moved): the next change is their next step, so the loop may sleep until then
    // instead of watching the frames in between.
    const bool pacedStep =
        partial && slept && !inputThisFrame_ && next_->ChangesOnlyFrom(*shown_, [&world](const void* source) {
            return world.PosedAtPace(*static_cast<const GameObject*>(source));
        });
    stillFrames_ = pacedStep ? kStillFramesBeforeIdle : 0;
    if (!(partial ? renderer_->BeginRegion(next_->ClearColor(), regions.front())
                  : renderer_->BeginWindowFrame(next_->ClearColor()))) {
        shownValid_ = false;  // hidden: the window must be drawn afresh when it returns
        return false;
    }
    if (partial) {
        for (size_t k = 0; k < regions.size(); ++k) {
            if (k > 0) renderer_->AddRegion(next_->ClearColor(), regions[k]);
            next_->Replay(*renderer_, regions[k]);
        }
    } else {
        next_->Replay(*renderer_);
    }
    renderer_->EndFrame();
    std::swap(shown_, next_);  // recorded_ stays on the frame just drawn, now shown_
    shownValid_ = true;
    return true;
}

void Frontend::AddCommands(engine::ScriptRunner& runner) {
    engine::AddUiCommands(runner, *engine_, *pointer_, renderer_.get(), text_.get());
    // --bench with a script: the report covers only the frames after this command.
    runner.AddCommand("bench-reset", 0, 0, [this](const std::vector<std::string>&) -> std::string {
        times_->seconds.clear();
        times_->changeSeconds.clear();
        return "";
    });
    // The window smoke test makes sure it really runs in a window.
    runner.AddCommand("expect-window", 0, 0, [this](const std::vector<std::string>&) -> std::string {
        if (HasWindow()) return "";
        return "expected a window, found the offscreen canvas (no window could be opened)";
    });
}

int Frontend::Run(engine::ScriptRunner& runner) {
    if (options_.bench) return Bench(runner);
    const double forSeconds = options_.runSeconds > 0 ? options_.runSeconds : -1;
    if (!options_.scriptPath.empty()) {
        const int status = runner.RunFile(options_.scriptPath);
        // In a window the game may go on after the script, as a player would find it.
        if (status == 0 && HasWindow() && forSeconds > 0) WindowLoop(forSeconds);
        return status;
    }
    if (HasWindow()) {
        WindowLoop(forSeconds);
        return 0;
    }
    engine_->RunFor(options_.runSeconds >= 0 ? options_.runSeconds : 3.0);
    return 0;
}

void Frontend::WindowLoop(double forSeconds) {
    engine::GameClock& clock = engine_->Clock();
    const int fps = Platform::Services().app ? Platform::App().TargetFrameRate() : 60;
    engine::FramePacer pacer(fps > 0 ? fps : 60);
    double last = engine::SdlEventPump::Now();
    const double until = forSeconds > 0 ? last + forSeconds : -1;
    Log::Info("Window loop started");
    // An answer queued by a worker wakes the idle loop at once.
    engine_->Queue().SetWakeHook(&engine::SdlEventPump::Wake);
    while (!pump_->QuitRequested() && !engine_->StopRequested() && (until < 0 || engine::SdlEventPump::Now() < until)) {
        // Hidden or in the background: nothing is drawn, and the loop wakes rarely.
        const int want = Platform::Services().app ? Platform::App().TargetFrameRate() : 60;
        const bool hidden = !renderer_->CanDraw();
        pacer.SetTargetFps(hidden ? 10 : (want > 0 ? want : 60));
        // Minimised: silent as well, while the frames (and every timer) go on.
        if (hidden != hidden_) {
            hidden_ = hidden;
            Log::Info(hidden ? "Window hidden: not drawing, sound muted" : "Window shown again");
            if (onHiddenChanged) onHiddenChanged(hidden);
        }
        if (stillFrames_ >= kStillFramesBeforeIdle) {
            // Nothing on screen changed lately: sleep until input, an answer or the next timer.
            const double sleep = engine::World::Current().SecondsToNextTimer(kIdleFrameSeconds);
            pump_->WaitForEvent(std::max(sleep, pacer.Remaining(engine::SdlEventPump::Now())));
        }
        pump_->WaitForNextFrame(pacer);
        if (pump_->QuitRequested() || engine_->StopRequested()) break;
        const double now = engine::SdlEventPump::Now();
        pacer.FrameStarted(now);
        // A long stall counts as one short frame for the game; the wall clock
        // still follows the real one.
        const double dt = std::clamp(now - last, 0.0, kLongestFrameSeconds);
        last = now;
        clock.SetWallStart(
            engine::GameClock::SystemLocalNow().AddSeconds(options_.clockOffset - clock.RealtimeSinceStartup() - dt));
        engine_->Frame(dt);
    }
    engine_->Queue().SetWakeHook(nullptr);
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
    // A frame belongs to a scene change while the cover is closed or the
    // scene switches, and for a moment after, while the cover opens.
    std::string scene = engine::World::Current().ActiveScene();
    double changeUntil = -1;
    int shownUploads = 0;  // pictures uploaded while drawing a change's frames that the cover did not hide
    engine_->onRender = [&] {
        const bool hidden = CoverHidesScreen();
        const int uploadsBefore = renderer_->Uploads();
        render();
        // The title as a player sees it: every picture it asked for drawn, the cover no longer over all of it.
        if (wholeTitleSeconds_ < 0 && engine::World::Current().ActiveScene() == "Title" &&
            (!picturesOnTheWay || picturesOnTheWay() == 0) && !CoverHidesScreen())
            wholeTitleSeconds_ = SecondsSince(kLaunch);
        const double t = SecondsSince(frameStart);
        times_->seconds.push_back(t);
        const double now = engine_->Clock().RealtimeSinceStartup();
        const SceneTransition* cover = SceneTransition::instance.Get();
        const std::string& active = engine::World::Current().ActiveScene();
        if ((cover && cover->open) || active != scene) changeUntil = now + kChangeTailSeconds;
        scene = active;
        if (now <= changeUntil) {
            times_->changeSeconds.push_back(t);
            if (!hidden) shownUploads += renderer_->Uploads() - uploadsBefore;
        }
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
    if (wholeTitleSeconds_ >= 0)
        std::printf("  time to the first frame showing the title with its pictures: %.1f ms\n",
                    wholeTitleSeconds_ * 1000);
    else
        std::printf("  the title was never shown with all its pictures\n");
    std::printf(
        "  frames: %zu (%s)\n", t.size(),
        options_.scriptPath.empty() ? "built-in walk: title, welcome, home, farm" : options_.scriptPath.c_str());
    std::printf("  frame time: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", median * 1000, p95 * 1000,
                worst * 1000);
    const std::vector<double>& change = times_->changeSeconds;
    const double worstChange = change.empty() ? 0 : *std::max_element(change.begin(), change.end());
    std::printf("  scene changes: %zu frames, worst %.2f ms\n", change.size(), worstChange * 1000);
    std::printf("  pictures uploaded in scene-change frames the cover did not hide: %d\n", shownUploads);
    std::printf("  draw calls in the last frame: %d\n", renderer_->DrawCalls());
    Log::Info("Bench: first frame " + std::to_string(firstFrameSeconds_ * 1000) + " ms, median " +
              std::to_string(median * 1000) + " ms, worst " + std::to_string(worst * 1000) + " ms, worst in a change " +
              std::to_string(worstChange * 1000) + " ms");
    return status;
}

IInput& Frontend::Input() { return *pointer_; }

ITextInput& Frontend::TextInput() { return *text_; }
