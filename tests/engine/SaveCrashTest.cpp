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
// Starts the saver on path, kills it after delay, and returns the last version
// it reported as saved (0 when it reported none).
long long RunAndKill(const std::string& path, std::chrono::microseconds delay) {
    int out[2];
    if (pipe(out) != 0) return -1;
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
        return -1;
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << WEXITSTATUS(status);

    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    // The last complete line is the last version the saver saw committed.
    const size_t end = text.rfind('\n');
    if (end == std::string::npos) return 0;
    const size_t start = text.rfind('\n', end - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return std::stoll(text.substr(from, end - from));
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewRecordsNeverAMix) {
    TestPlatform platform;
    TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 rng(20260401);
    // Most kills land while the saver is running; the short ones hit its start-up.
    std::uniform_int_distribution<int> delayUs(500, 25000);

    long long onDisk = 0;
    int runsThatSaved = 0;
    for (int run = 0; run < 40; ++run) {
        const long long reported = RunAndKill(path, std::chrono::microseconds(delayUs(rng)));
        ASSERT_GE(reported, 0);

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
    // The kills must have hit a saver that was saving, or the test shows nothing.
    EXPECT_GT(runsThatSaved, 20);
    EXPECT_GT(onDisk, 100);
}
}  // namespace
