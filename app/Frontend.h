#pragma once
// What the player sees and touches: the renderer (a window, or the offscreen
// canvas of headless runs), the pointer, the UI's event routing and the frame
// loop. The same frames run in both modes; a script can drive either.
#include "app/AppOptions.h"
#include "engine/render/FontLocator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IRenderer;
class ITexture;
class Settings;
class IInput;
class ITextInput;

namespace engine {
class DrawList;
class Engine;
class PointerInput;
class RendererProbe;
class ScriptRunner;
class SdlEventPump;
class SdlRenderer;
class TextInputQueue;
}  // namespace engine

class Frontend {
public:
    // For a window whose renderer is chosen by what the graphics driver is
    // (window.present "auto"): the child process that finds out, started now so
    // it runs while the game starts up; nullptr otherwise.
    static std::unique_ptr<engine::RendererProbe> StartRendererProbe(const AppOptions& options,
                                                                     const Settings& settings);
    // Opens the window (or the offscreen canvas when headless or benchmarking).
    // rendererProbe: from StartRendererProbe (nullptr: the window looks at the
    // driver itself). The fonts follow (UseFonts) before the first frame.
    Frontend(const AppOptions& options, const Settings& settings,
             std::unique_ptr<engine::RendererProbe> rendererProbe = nullptr);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // fonts: found by the caller (regular not empty).
    void UseFonts(const engine::FontLocator::Fonts& fonts);
    // nullptr when not even an offscreen canvas could be made (screenshots then fail).
    IRenderer* Renderer() const;
    // Uploads a picture to the renderer now, ahead of its first draw (false
    // when it was there already or there is no renderer).
    bool UploadAhead(const std::shared_ptr<ITexture>& picture);
    engine::PointerInput& Pointer() { return *pointer_; }
    IInput& Input();
    // What the keyboard types into the focused text field.
    ITextInput& TextInput();
    bool HasWindow() const;
    // Called when the window is minimised or hidden (true) and shown again (false).
    std::function<void(bool)> onHiddenChanged;
    // Pictures asked for (or fetched ahead) and not there yet; --bench times
    // the first frame that shows the title with all of them.
    std::function<size_t()> picturesOnTheWay;
    // The pictures loaded now, those fetched ahead for the next screen first:
    // the ones not uploaded yet are uploaded one a frame while the
    // scene-change cover hides the screen.
    std::function<std::vector<std::shared_ptr<ITexture>>()> picturesAhead;

    // Hooks input routing and drawing into the engine's frames.
    void Attach(engine::Engine& engine);
    // The UI commands of the automation runner.
    void AddCommands(engine::ScriptRunner& runner);
    // Runs the game: the script when one is given (in the window too), else
    // the interactive window loop until the window closes, else (headless)
    // a few seconds of frames. --bench adds the frame-time report.
    int Run(engine::ScriptRunner& runner);

private:
    // The interactive loop until the window closes (or forSeconds of real time pass, when > 0).
    void WindowLoop(double forSeconds);
    int Bench(engine::ScriptRunner& runner);
    // Records the frame and draws and presents it only when it differs from
    // the one on screen (or the window lost its picture). True when drawn.
    bool DrawIfChanged();
    // Records the frame and draws all of it (--bench).
    bool DrawWhole();
    // While the scene-change cover hides the screen: uploads one picture the
    // next screen will show (fetched ahead, or drawn under the cover). True
    // when it uploaded one.
    bool UploadOneBehindTheCover();
    // Whether the screen recorded last has every picture it asked for decoded
    // and uploaded (the closed cover of a change waits for it).
    bool ScreenReady() const;

    AppOptions options_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::PointerInput> pointer_;
    std::unique_ptr<engine::TextInputQueue> text_;
    std::unique_ptr<engine::SdlEventPump> pump_;
    engine::Engine* engine_ = nullptr;
    bool benchTiming_ = false;
    bool hidden_ = false;
    double firstFrameSeconds_ = -1;
    double wholeTitleSeconds_ = -1;  // --bench: the title drawn with its pictures, not under the cover
    std::unique_ptr<struct FrameTimes> times_;
    std::unique_ptr<engine::DrawList> shown_;  // the frame on screen
    std::unique_ptr<engine::DrawList> next_;   // the frame being recorded
    engine::DrawList* recorded_ = nullptr;     // the frame recorded last (drawn or not)
    bool shownValid_ = false;
    int stillFrames_ = 0;    // frames in a row that showed nothing new
    double lastInput_ = -1;  // when input last came (window loop clock)
    bool inputThisFrame_ = false;
    bool resting_ = false;
    int sceneLoaded_ = 0;  // the scene-loaded handler that empties the kept frames
};
