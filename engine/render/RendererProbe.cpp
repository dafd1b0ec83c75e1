/*
 * Finds out in a child process how a window's renderer draws, then turns the answer into a choice
 * of canvas. In the parent, the constructor spawns the command with its stdout on a pipe, Wait
 * reads a line from it up to a deadline, reaps the child and parses the line, and
 * ChooseWindowCanvas maps the verdict. In the child, RunChild makes a hidden window and a
 * renderer, classifies it with RastersInSoftware and prints what AnswerLine builds. AnswerLine and
 * ParseAnswer must agree on the format. The object owns the child and the pipe's read end until
 * Wait or the destructor gives them up.
 */
#include "engine/render/RendererProbe.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sstream>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {
using Verdict = RendererProbe::Verdict;

// Longest answer line read (a renderer's name is a few dozen characters).
constexpr size_t kLongestAnswer = 512;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

using Clock = std::chrono::steady_clock;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double SecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

// Waits for the child until the deadline, then kills it; returns how it ended.
std::string Reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (true) {
        // This polls every 2 ms because waitpid has no timeout. Asking before looking at the clock
        // lets a child that has already ended report its own status even when the deadline is
        // past.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return "";
        if (SecondsLeft(deadline) <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "killed after its time ran out";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "";
}
}  // namespace

// The first three words are also what the child prints and ParseAnswer compares with, so changing
// one here means changing it there.
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Gpu:
            return "gpu";
        case Verdict::Software:
            return "software";
        case Verdict::NoRenderer:
            return "none";
        case Verdict::DidNotRun:
            return "did not run";
        case Verdict::Broken:
            return "broken";
    }
    return "broken";
}

bool RendererProbe::IsSoftwareRasteriser(const std::string& gl) {
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

bool RendererProbe::RastersInSoftware(SDL_Renderer* renderer, std::string* name) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (name) *name = info.name;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // Tests the start of the name, so "opengl" and "opengles2" both go on to ask for GL_RENDERER,
    // while "direct3d" stops here as not software.
    if (std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* gl = getString ? getString(GL_RENDERER) : nullptr;
    if (!gl) return false;
    const std::string glName(reinterpret_cast<const char*>(gl));
    if (name) *name = glName;
    return IsSoftwareRasteriser(glName);
}

int RendererProbe::RunChild() {
    Answer answer{Verdict::NoRenderer, ""};
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        answer.detail = std::string("no video: ") + SDL_GetError();
    } else if (SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI)) {
        // The same request as the game's window makes.
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Without SDL_RENDERER_ACCELERATED, SDL may hand out its own software renderer, which
        // RastersInSoftware then reports as software; that keeps this case apart from having no
        // renderer at all.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (renderer) {
            answer.verdict = RastersInSoftware(renderer, &answer.detail) ? Verdict::Software : Verdict::Gpu;
        } else {
            answer.detail = std::string("no renderer: ") + SDL_GetError();
        }
    } else {
        answer.detail = std::string("no window: ") + SDL_GetError();
    }
    const std::string line = AnswerLine(answer) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    // _exit does not flush stdio, so without this the line could stay in the buffer and the parent
    // would see no answer.
    std::fflush(stdout);
    // The driver's teardown is of no use to anyone; the display server frees
    // the window and the context when the connection closes.
    _exit(0);
}

std::string RendererProbe::AnswerLine(const Answer& answer) {
    std::string detail = answer.detail;
    for (char& c : detail)
        if (c == '\n' || c == '\r') c = ' ';
    return std::string(VerdictName(answer.verdict == Verdict::Gpu || answer.verdict == Verdict::Software
                                       ? answer.verdict
                                       : Verdict::NoRenderer)) +
           " " + detail;
}

RendererProbe::Answer RendererProbe::ParseAnswer(const std::string& output) {
    const std::string line = Trimmed(output.substr(0, output.find('\n')));
    // Splits at the first space: "none no video: x" gives the word "none" and the detail "no
    // video: x". With no space the whole line is the word and the detail is empty.
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string detail = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "gpu") return {Verdict::Gpu, detail};
    if (word == "software") return {Verdict::Software, detail};
    if (word == "none") return {Verdict::NoRenderer, detail};
    return {Verdict::Broken, line.empty() ? "no answer" : "answered \"" + line + "\""};
}

RendererProbe::RendererProbe(const std::vector<std::string>& command) {
    startedAt_ = Now();
    if (command.empty()) {
        answered_ = true;
        answer_ = {Verdict::DidNotRun, "no program"};
        return;
    }
    int fds[2];
    // Close-on-exec keeps both original pipe ends out of the child's program; the copy that
    // adddup2 puts on stdout does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        answered_ = true;
        answer_ = {Verdict::DidNotRun, std::string("no pipe: ") + std::strerror(errno)};
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, command[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read in Wait would not see end of file when the
    // child exits without a full line.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        answered_ = true;
        answer_ = {Verdict::DidNotRun, command[0] + ": " + std::strerror(rc)};
        return;
    }
    pid_ = pid;
    out_ = fds[0];
}

RendererProbe::~RendererProbe() {
    if (out_ >= 0) close(out_);
    // A deadline of now gives the child one look and then SIGKILL, so the destructor does not wait
    // for the probe to finish by itself.
    if (pid_ > 0) Reap(pid_, std::chrono::steady_clock::now());
}

RendererProbe::Answer RendererProbe::Wait(double timeoutSeconds) {
    if (answered_) return answer_;
    answered_ = true;
    // Time counts from the constructor: with a timeout of 5 s and Wait called 2 s after the start,
    // 3 s are left.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(startedAt_ + timeoutSeconds - Now()));
    std::string out;
    bool timedOut = false;
    while (out.find('\n') == std::string::npos && out.size() < kLongestAnswer) {
        const double left = SecondsLeft(deadline);
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out_, POLLIN, 0};
        // Whole milliseconds plus one, so 0.4 ms left waits up to 1 ms instead of spinning on a
        // zero timeout.
        const int ready = poll(&p, 1, static_cast<int>(left * 1000) + 1);
        if (ready <= 0) continue;  // interrupted, or the time is up (checked above)
        char buf[256];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the probe ended
        out.append(buf, static_cast<size_t>(n));
    }
    close(out_);
    out_ = -1;
    // An answered probe is on its way out; one that stopped talking has had its time.
    const auto now = Clock::now();
    // The child gets at most one more second to exit, less if the deadline is nearer; after a
    // timeout it is killed at once unless it has already ended.
    const std::string ended = Reap(pid_, timedOut ? now : std::min(deadline, now + std::chrono::seconds(1)));
    pid_ = -1;
    if (timedOut) {
        std::ostringstream s;
        s << "no answer within " << timeoutSeconds << " s";
        answer_ = {Verdict::Broken, s.str()};
        return answer_;
    }
    answer_ = ParseAnswer(out);
    // How the child ended helps when it gave no usable answer, as in "no answer (ended by signal
    // 11)"; after a good line it is ignored.
    if (answer_.verdict == Verdict::Broken && !ended.empty()) answer_.detail += " (" + ended + ")";
    return answer_;
}

RendererProbe::Answer RendererProbe::Ask(const std::vector<std::string>& command, double timeoutSeconds) {
    RendererProbe probe(command);
    return probe.Wait(timeoutSeconds);
}

// An explicit setting wins whatever the probe said; the answer counts for Auto alone.
WindowCanvas ChooseWindowCanvas(WindowPresent present, const RendererProbe::Answer& answer) {
    switch (present) {
        case WindowPresent::Gpu:
            return WindowCanvas::Gpu;
        case WindowPresent::Software:
            return WindowCanvas::Software;
        case WindowPresent::Auto:
            break;
    }
    switch (answer.verdict) {
        case Verdict::Gpu:
            return WindowCanvas::Gpu;
        // A driver that crashed or hung in the probe would do the same in the game.
        case Verdict::Software:
        case Verdict::NoRenderer:
        case Verdict::Broken:
            return WindowCanvas::Software;
        case Verdict::DidNotRun:
            return WindowCanvas::CheckInProcess;
    }
    return WindowCanvas::CheckInProcess;
}
}  // namespace engine
