// Which canvas a window gets: a child process says what OpenGL would be (a
// graphics card, a software rasteriser, nothing), and a probe that cannot
// start, crashes, hangs or talks nonsense still leaves the game a window.
#include "engine/render/RendererProbe.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using engine::RendererProbe;
using engine::WindowCanvas;
using engine::WindowPresent;
using Verdict = RendererProbe::Verdict;

// Wraps a shell line as a command, so a case can script what the child prints, how it exits and
// how long it takes.
std::vector<std::string> Shell(const std::string& line) { return {"/bin/sh", "-c", line}; }

TEST(RendererProbeTest, SoftwareRasterisersAreToldFromGraphicsCards) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        // Graphics cards whose driver also names LLVM (its shader compiler).
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererProbe::IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererProbeTest, TheAnswerLineReadsBackAndAnythingElseIsBroken) {
    struct Case {
        std::string output;
        Verdict verdict;
        std::string detail;
    };
    // The verdict word must be lower case and stand apart from the detail: "gpu" alone is accepted
    // with an empty detail, while "GPU nvidia" and "softwarellvmpipe" are not. Line endings, \r\n
    // included, are not part of the detail. Output that is not an answer is quoted in the detail,
    // so a log can show what the child said.
    const Case cases[] = {
        {"software llvmpipe (LLVM 15.0.6, 256 bits)\n", Verdict::Software, "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"gpu NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2\r\n", Verdict::Gpu, "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"},
        {"none no video: No available video device\n", Verdict::NoRenderer, "no video: No available video device"},
        {"gpu\n", Verdict::Gpu, ""},
        {"", Verdict::Broken, "no answer"},
        {"Segmentation fault\n", Verdict::Broken, "answered \"Segmentation fault\""},
        {"GPU nvidia\n", Verdict::Broken, "answered \"GPU nvidia\""},
        {"softwarellvmpipe\n", Verdict::Broken, "answered \"softwarellvmpipe\""},
    };
    for (const Case& c : cases) {
        const RendererProbe::Answer a = RendererProbe::ParseAnswer(c.output);
        EXPECT_EQ(a.verdict, c.verdict) << c.output;
        EXPECT_EQ(a.detail, c.detail) << c.output;
    }
    // What the probe prints is one line, whatever the driver's name holds.
    const RendererProbe::Answer said{Verdict::Software, "odd\ndriver"};
    // The newline inside the name comes back as a space; left in, it would end the answer after
    // "odd".
    const RendererProbe::Answer read = RendererProbe::ParseAnswer(RendererProbe::AnswerLine(said) + "\n");
    EXPECT_EQ(read.verdict, Verdict::Software);
    EXPECT_EQ(read.detail, "odd driver");
    // A Broken verdict does not survive the trip: written as an answer line it reads back as
    // NoRenderer. Under Auto both lead to the software canvas.
    EXPECT_EQ(RendererProbe::ParseAnswer(RendererProbe::AnswerLine({Verdict::Broken, "x"})).verdict,
              Verdict::NoRenderer);
}

TEST(RendererProbeTest, TheSettingAndTheAnswerChooseTheCanvas) {
    struct Case {
        WindowPresent present;
        Verdict verdict;
        WindowCanvas canvas;
    };
    const Case cases[] = {
        {WindowPresent::Auto, Verdict::Gpu, WindowCanvas::Gpu},
        {WindowPresent::Auto, Verdict::Software, WindowCanvas::Software},
        {WindowPresent::Auto, Verdict::NoRenderer, WindowCanvas::Software},
        // A driver that crashed or hung the probe is not loaded into the game.
        {WindowPresent::Auto, Verdict::Broken, WindowCanvas::Software},
        // No probe ran: the window opens OpenGL and looks for itself.
        {WindowPresent::Auto, Verdict::DidNotRun, WindowCanvas::CheckInProcess},
        // The player's setting holds whatever the probe would say.
        {WindowPresent::Gpu, Verdict::Software, WindowCanvas::Gpu},
        {WindowPresent::Gpu, Verdict::DidNotRun, WindowCanvas::Gpu},
        {WindowPresent::Software, Verdict::Gpu, WindowCanvas::Software},
        {WindowPresent::Software, Verdict::DidNotRun, WindowCanvas::Software},
    };
    // The detail is left empty, so the setting and the verdict alone decide.
    for (const Case& c : cases)
        EXPECT_EQ(engine::ChooseWindowCanvas(c.present, {c.verdict, ""}), c.canvas)
            << static_cast<int>(c.present) << " " << engine::VerdictName(c.verdict);
}

TEST(RendererProbeTest, AProbeThatFailsStillGivesAnAnswer) {
    struct Case {
        std::vector<std::string> command;
        // The time limit given to Ask. Only the sleeping child is meant to reach it; the 10 s of
        // the others leaves room for a slow machine.
        double seconds;
        Verdict verdict;
        std::string detailHas;
    };
    // The two printf calls show that an answer written in pieces is read as one line. A child that
    // dies, exits with an error or stays silent is Broken, but one that could not be started is
    // DidNotRun. The difference matters under Auto: Broken gives the software canvas, DidNotRun
    // lets the window check OpenGL in its own process.
    const Case cases[] = {
        {Shell("echo 'software llvmpipe (LLVM 15.0.6, 256 bits)'"), 10, Verdict::Software, "llvmpipe"},
        {Shell("printf 'gpu Mesa Intel(R) UHD'; printf ' Graphics 620\\n'"), 10, Verdict::Gpu,
         "Mesa Intel(R) UHD Graphics 620"},
        {Shell("kill -SEGV $$"), 10, Verdict::Broken, "signal 11"},
        {Shell("echo 'Illegal instruction'; exit 4"), 10, Verdict::Broken, "exit status 4"},
        {Shell("exec sleep 30"), 0.2, Verdict::Broken, "no answer within 0.2 s"},
        {{"/nonexistent/tavlo", RendererProbe::kArgument}, 10, Verdict::DidNotRun, "/nonexistent/tavlo"},
        {{}, 10, Verdict::DidNotRun, "no program"},
    };
    for (const Case& c : cases) {
        const RendererProbe::Answer a = RendererProbe::Ask(c.command, c.seconds);
        EXPECT_EQ(a.verdict, c.verdict) << c.detailHas << ": " << a.detail;
        // Looks for a part of the detail only, so the wording around it may change.
        EXPECT_NE(a.detail.find(c.detailHas), std::string::npos) << a.detail;
    }
}

TEST(RendererProbeTest, TheFirstAnswerIsKept) {
    // The child prints two valid answers. The first line wins, and a second Wait returns the same
    // answer instead of moving on to "second".
    RendererProbe probe(Shell("echo gpu first; echo software second"));
    EXPECT_EQ(probe.Wait(10).detail, "first");
    EXPECT_EQ(probe.Wait(10).detail, "first");
}

TEST(RendererProbeTest, AProbeNotWaitedForIsKilledAndReaped) {
    const std::string pidFile = testing::TempDir() + "renderer_probe_pid";
    // A file left by an earlier run would hand the loop below an old process id.
    std::remove(pidFile.c_str());
    pid_t pid = 0;
    {
        // The id is written to a side file and then renamed, so the reader never meets a
        // half-written number. exec puts sleep in the shell's place under the same id, so the id
        // in the file is that of the process that hangs.
        RendererProbe hung(
            Shell("echo $$ > '" + pidFile + ".part' && mv '" + pidFile + ".part' '" + pidFile + "' && exec sleep 30"));
        // Waits up to 1000 x 10 ms, about 10 s, for the child to write its id. While the file is
        // missing the read fails and pid stays 0, which keeps the loop going.
        for (int i = 0; i < 1000 && pid == 0; ++i) {
            std::ifstream in(pidFile);
            if (!(in >> pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Also guards the calls below: kill with id 0 would address the test's own process group.
        ASSERT_GT(pid, 0);
        // Signal 0 delivers nothing and only asks whether the process exists. The child must be
        // alive here, or its absence after the block would prove nothing about the destructor.
        EXPECT_EQ(kill(pid, 0), 0);
    }
    // Gone, not even a zombie.
    EXPECT_EQ(kill(pid, 0), -1);
    // An ended child that nobody has waited for still counts as existing, so ESRCH shows that it
    // was reaped as well as killed.
    EXPECT_EQ(errno, ESRCH);
    std::remove(pidFile.c_str());
}
}  // namespace
