// Kills a process in the middle of saving, over and over, and checks that the
// save file always holds one whole save: the last one the process finished, or
// the one it was writing, never a mix of the two.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/SqliteSaveStore.h"
#include "tests/engine/crash_child/SaveCrashRecords.h"
#include "tests/support/TestPlatform.h"

extern char** environ;

namespace {
// What the saver had said when it was killed.
struct Killed {
    long long saved = 0;  // the last version it reported committed (0: none)
    bool inSave = false;  // it had begun a save and not reported it committed
    bool ok = false;
};

// Starts the saver on path, kills it delay after it said it is ready (so a
// slow start on a busy machine does not move the kills out of the saving).
Killed RunAndKill(const std::string& path, std::chrono::microseconds delay) {
    Killed k;
    int out[2];
    if (pipe(out) != 0) return k;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string child = TAVLO_SAVE_CRASH_CHILD;
    char* argv[] = {child.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        ADD_FAILURE() << "cannot start " << child;
        return k;
    }
    std::string text;
    char buf[4096];
    while (text.find("ready\n") == std::string::npos) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << WEXITSTATUS(status);

    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    // Whole lines only: a line cut by the kill was never said.
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = text.substr(from, end - from);
        if (line.rfind("begin ", 0) == 0)
            k.inSave = true;
        else if (line != "ready") {
            k.saved = std::stoll(line);
            k.inSave = false;
        }
    }
    k.ok = text.find("ready\n") != std::string::npos;
    return k;
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewRecordsNeverAMix) {
    TestPlatform platform;
    TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 rng(20260401);
    // Counted from the saver's "ready": every kill lands while it saves.
    std::uniform_int_distribution<int> delayUs(0, 20000);

    long long onDisk = 0;
    int runsThatSaved = 0;
    int killsInsideASave = 0;
    for (int run = 0; run < 40; ++run) {
        const Killed killed = RunAndKill(path, std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(killed.ok) << "run " << run << ": the saver never got ready";
        const long long reported = killed.saved;
        killsInsideASave += killed.inSave;

        auto opened = engine::SqliteSaveStore::Open(path);
        ASSERT_TRUE(opened.report.Ok()) << "run " << run << ": " << opened.report.reason;
        std::string why;
        const long long version = save_crash::CheckAll(*opened.store, why);
        ASSERT_GE(version, 0) << "run " << run << ": " << why;
        // Every save the saver saw committed survives; at most the one it was
        // finishing when killed is there beyond that.
        if (reported > 0) {
            EXPECT_GE(version, reported) << "run " << run << " lost a committed save";
            EXPECT_LE(version, reported + 1) << "run " << run;
        } else {
            EXPECT_LE(version, onDisk + 1) << "run " << run;
        }
        EXPECT_GE(version, onDisk) << "run " << run << " went back to an older save";
        if (version > onDisk) ++runsThatSaved;
        onDisk = version;
    }
    EXPECT_EQ(platform.log.Count(LogLevel::Error), 0);
    // The kills must have hit a saver in the middle of a save, or the test shows nothing.
    EXPECT_GT(killsInsideASave, 20);
    EXPECT_GT(runsThatSaved, 10);
    EXPECT_GT(onDisk, 20);
}
}  // namespace
