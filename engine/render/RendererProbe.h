#pragma once
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {
// How a window shows the canvas: Auto takes the graphics card unless its
// driver rasterises in software, where the software canvas costs less.
enum class WindowPresent { Auto, Gpu, Software };

// Whether this machine's OpenGL draws with the processor, asked of a
// short-lived child process (the game's own executable started with
// kArgument). A software rasteriser's libraries (tens of MiB of compiler and
// rasteriser code) stay mapped once loaded, so the game itself loads them only
// when it will draw with OpenGL.
class RendererProbe {
public:
    // The one argument that makes the game's executable run RunChild().
    static constexpr const char* kArgument = "--probe-window-renderer";

    enum class Verdict {
        Gpu,         // OpenGL on a graphics card
        Software,    // OpenGL rasterised by the processor, or only SDL's software renderer
        NoRenderer,  // no renderer could be made for a window
        DidNotRun,   // the probe could not be started
        Broken,      // it started but crashed, hung or answered nonsense
    };
    struct Answer {
        Verdict verdict = Verdict::DidNotRun;
        std::string detail;  // the renderer's name, or what went wrong
    };

    // The child's side: opens a hidden window, makes the renderer a window
    // would get, prints its answer line on stdout and ends. Returns the exit status.
    static int RunChild();
    // The line RunChild prints ("gpu NAME", "software NAME", "none REASON").
    static std::string AnswerLine(const Answer& answer);
    // Reads what the probe printed (Broken for anything else).
    static Answer ParseAnswer(const std::string& output);
    // Starts command (program and arguments, no shell) and returns at once, so
    // the probe runs while the game starts up; Wait collects the answer.
    explicit RendererProbe(const std::vector<std::string>& command);
    // A probe not waited for is killed.
    ~RendererProbe();
    RendererProbe(const RendererProbe&) = delete;
    RendererProbe& operator=(const RendererProbe&) = delete;
    // Waits up to timeoutSeconds (counted from the start) for the answer line;
    // a probe that overstays is killed. The same answer on every call.
    Answer Wait(double timeoutSeconds);
    // Start and Wait in one.
    static Answer Ask(const std::vector<std::string>& command, double timeoutSeconds);
    // Whether an OpenGL renderer of this name (GL_RENDERER) rasterises in software.
    static bool IsSoftwareRasteriser(const std::string& glRenderer);
    // Whether a window's renderer draws with the processor: SDL's own software
    // renderer, or OpenGL on a software rasteriser. name: the OpenGL renderer's
    // name (GL_RENDERER), else the SDL renderer's.
    static bool RastersInSoftware(SDL_Renderer* renderer, std::string* name = nullptr);

private:
    int pid_ = -1;
    int out_ = -1;  // the read end of the probe's stdout
    double startedAt_ = 0;
    bool answered_ = false;
    Answer answer_;
};

// What the window is set up with.
enum class WindowCanvas {
    Gpu,             // OpenGL (checked once more in the game: a software rasteriser still falls back)
    Software,        // the software canvas; OpenGL is never loaded
    CheckInProcess,  // no answer from a probe: open OpenGL and look, as without one
};
WindowCanvas ChooseWindowCanvas(WindowPresent present, const RendererProbe::Answer& answer);
const char* VerdictName(RendererProbe::Verdict verdict);
}  // namespace engine
