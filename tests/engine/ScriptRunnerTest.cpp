// The automation runner: parsing, the core commands and failure reports.
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "engine/World.h"
#include "platform/SceneManager.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Gives each test its own platform, temporary folder, engine and runner, with a scene "Title"
// holding one object already loaded.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() : engine(tp.clock, tp.mainThread), runner(engine, tp.save, dir.Path()) {
        SceneManager::RegisterScene("Title", 0, [] { GameObject::Create("Logo"); });
        SceneManager::LoadScene("Title");
        // The load is only pending until this call. Applying it here lets a script expect the
        // scene on its first line, before any frame has run.
        engine::World::Current().ApplyPendingSceneChange();
    }
    // Members are built in this order and destroyed in reverse: the engine takes the platform's
    // clock and main thread, and the runner takes the engine, the save and the folder, so both
    // must come after what they use.
    TestPlatform tp;
    TempDir dir;
    engine::Engine engine;
    engine::ScriptRunner runner;
};

TEST(ScriptTokenize, QuotesEscapesAndBlanks) {
    using V = std::vector<std::string>;
    // A quoted empty string counts as a word, while an empty line gives no words at all.
    struct Case {
        const char* line;
        V words;
    } cases[] = {
        {"wait 1", {"wait", "1"}},
        {"  expect-text  Label   \"Hello, world\" ", {"expect-text", "Label", "Hello, world"}},
        {R"(expect-text L "say \"hi\"")", {"expect-text", "L", "say \"hi\""}},
        {"expect-text L \"\"", {"expect-text", "L", ""}},
        {"tab\tseparated", {"tab", "separated"}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(engine::ScriptRunner::Tokenize(c.line), c.words) << c.line;
    // An unclosed quote is reported through the optional second argument, which the cases above
    // leave out.
    std::string err;
    engine::ScriptRunner::Tokenize("expect-text L \"open", &err);
    EXPECT_FALSE(err.empty());
}

TEST_F(ScriptRunnerTest, CoreCommandsPassAndFailWithTheLine) {
    // One value of each stored kind. The script compares them as text, so the integer 2 matches
    // "2" and the boolean matches "true".
    tp.save.SetText("player_data", "5,10,100");
    tp.save.SetInt("T1_00001", 2);
    tp.save.SetBool("BACKEND_ACCOUNT", true);
    tp.save.SetTextList("player_items", {"1,2", "3,4"});
    struct Case {
        const char* script;
        int status;
        const char* error;  // substring of the report
    } cases[] = {
        {"expect-scene Title\n", 0, ""},
        {"# comment\n\nexpect-scene Title # trailing\n", 0, ""},
        {"wait 1\nexpect-scene Home\n", 1, "s.tavlo:2: expected scene \"Home\", found \"Title\""},
        {"expect-save player_data 5,10,100\nexpect-save T1_00001 2\nexpect-save BACKEND_ACCOUNT true\n", 0, ""},
        {"expect-save-contains player_items \"3,4\"\n", 0, ""},
        {"expect-save player_data 6\n", 1, "found \"5,10,100\""},
        {"expect-save nope 1\n", 1, "found no such key"},
        {"expect-save-contains player_data 99\n", 1, "to contain \"99\""},
        {"jump 3\n", 1, "s.tavlo:1: expected a command, found \"jump\""},
        {"wait\n", 1, "expected 1 argument(s) for wait, found 0"},
        {"wait soon\n", 1, "expected seconds, found \"soon\""},
        {"clock 60\n", 1, "expected +SECONDS or -SECONDS"},
        {"frames 2.5\n", 1, "expected a frame count"},
        {"expect-scene \"Title\n", 1, "closing quote"},
        // Absurd times are refused before they run, with the line.
        {"wait 1e300\n", 1, "s.tavlo:1: expected at most 3600 seconds"},
        {"wait 3601\n", 1, "expected at most 3600 seconds"},
        {"frames 99999999999\n", 1, "s.tavlo:1: expected at most 216000 frames"},
        {"frames 1e300\n", 1, "expected at most 216000 frames"},
        {"clock +1e300\n", 1, "s.tavlo:1: expected the clock moved by at most"},
        {"clock +3e9\nclock +3e9\n", 1, "s.tavlo:2: expected the clock moved by at most"},
        {"wait-file none.txt 0\n", 1, "s.tavlo:1: expected the file"},
        {"wait-file none.txt 1e9\n", 1, "expected at most 600 seconds to wait"},
    };
    // The cases run in order on one runner, save and clock, so a clock move made by one case is
    // still in force for the next. The error text is looked at only when a failure is expected.
    for (auto& c : cases) {
        EXPECT_EQ(runner.RunText(c.script, "s.tavlo"), c.status) << c.script;
        if (c.status) {
            EXPECT_NE(runner.LastError().find(c.error), std::string::npos) << runner.LastError();
        }
    }
}

// Two seconds of waiting are 120 frames. The clock commands then add 3600 - 600 = 3000 seconds and
// the three frames 0.05, so the wall clock is 2 + 3000 + 0.05 = 3002.05 ahead, while real time
// since startup shows only 2.05.
TEST_F(ScriptRunnerTest, WaitRunsGameTimeAndClockMovesOnlyTheWallClock) {
    const DateTime before = tp.clock.Now();
    ASSERT_EQ(runner.RunText("wait 2\n", "s"), 0);
    EXPECT_EQ(tp.clock.FrameCount(), 120);
    EXPECT_NEAR(tp.clock.Now().SecondsSince(before), 2.0, 1e-6);
    ASSERT_EQ(runner.RunText("clock +3600\nclock -600\nframes 3\n", "s"), 0);
    EXPECT_EQ(tp.clock.FrameCount(), 123);
    EXPECT_NEAR(tp.clock.Now().SecondsSince(before), 3002.05, 1e-3);
    EXPECT_NEAR(tp.clock.RealtimeSinceStartup(), 2.05, 1e-6);
}

// A stop (a quit signal) ends the command under way between two frames and
// the script there: the lines after it do not run, and no command fails.
TEST_F(ScriptRunnerTest, AStopEndsTheScriptBetweenTwoFrames) {
    struct Case {
        const char* script;
        int framesBeforeStop;
        int line;
    } cases[] = {
        {"wait 3600\nexpect-scene Home\n", 30, 1},
        {"frames 10\nframes 216000\nexpect-scene Home\n", 25, 2},
    };
    for (const Case& c : cases) {
        const int start = tp.clock.FrameCount();
        // Counts from this case's start, because the frame counter goes on from the case before.
        // The equality check below shows that no frame runs once the condition holds.
        engine.stopRequested = [&] { return tp.clock.FrameCount() - start >= c.framesBeforeStop; };
        EXPECT_EQ(runner.RunText(c.script, "s"), engine::ScriptRunner::kStopped) << c.script;
        EXPECT_EQ(tp.clock.FrameCount() - start, c.framesBeforeStop) << c.script;
        // rfind with position 0 can match only at the start, so this checks the prefix, with the
        // script's name and the stopped line.
        EXPECT_EQ(runner.LastError().rfind("s:" + std::to_string(c.line) + ": stopped", 0), 0u) << runner.LastError();
    }
    // A wait in real time for a harness's file ends as well (no frames run meanwhile).
    int asks = 0;
    engine.stopRequested = [&] { return ++asks > 3; };
    EXPECT_EQ(runner.RunText("expect-scene Title\nwait-file never.txt 600\nwait 1\n", "s"),
              engine::ScriptRunner::kStopped);
    EXPECT_EQ(runner.LastError().rfind("s:2: stopped", 0), 0u) << runner.LastError();
}

// The dump's relative name resolves inside the temporary folder given to the runner. The scene and
// its first object come from the fixture, and the saved text must come back with its empty fields
// intact.
TEST_F(ScriptRunnerTest, DumpWritesTreeAndSave) {
    tp.save.SetText("farm_key", ",,,,0^1^2");
    ASSERT_EQ(runner.RunText("dump d.json\n", "s"), 0);
    std::ifstream f(dir.File("d.json"));
    auto j = nlohmann::json::parse(f);
    EXPECT_EQ(j["scene"], "Title");
    EXPECT_EQ(j["objects"][0]["name"], "Logo");
    EXPECT_EQ(j["save"]["farm_key"], ",,,,0^1^2");
}

}  // namespace
