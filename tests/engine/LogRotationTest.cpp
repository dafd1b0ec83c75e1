// The log file is rotated at a size, keeping a few old files.
#include "engine/LogSinks.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as an empty string, so the tests check that an old file
// exists before searching it for missing text.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogRotation, TheFileIsRotatedAtItsSizeAndOnlyTheNewestOldFilesStay) {
    TempDir dir;
    const std::string path = dir.File("tavlo.log");
    {
        // The inner block destroys the sink before the files are measured and read. The limits are
        // 1000 bytes a file and two old files.
        engine::FileLogSink log(path, false, {1000, 2});
        for (int i = 0; i < 100; ++i) log.Write(LogLevel::Info, "line " + std::to_string(i) + std::string(40, '.'));
    }
    // About 70 bytes a line: 100 lines make several rotations; two old files stay.
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    // The slack of 100 bytes leaves room for one line of about 70 past the limit.
    for (const std::string& p : {path, path + ".1", path + ".2"}) EXPECT_LE(fs::file_size(p), 1100u) << p;
    EXPECT_NE(Read(path).find("line 99."), std::string::npos) << "the newest line is in the current file";
    EXPECT_EQ(Read(path + ".2").find("line 0."), std::string::npos) << "the oldest lines are gone";
    const std::string older = Read(path + ".1");
    EXPECT_NE(older.find("line"), std::string::npos);
}

TEST(LogRotation, AFileAlreadyTooLargeAtLaunchIsRotatedFirst) {
    TempDir dir;
    const std::string path = dir.File("tavlo.log");
    std::ofstream(path) << std::string(5000, 'x') << "\n";
    {
        engine::FileLogSink log(path, false, {1000, 3});
        log.Write(LogLevel::Error, "after the launch");
    }
    // The 5000 letters and their newline moved over whole, so nothing was cut or appended.
    EXPECT_EQ(fs::file_size(path + ".1"), 5001u);
    EXPECT_NE(Read(path).find("ERROR after the launch"), std::string::npos);
    // A size this small shows that the current file began afresh.
    EXPECT_LT(fs::file_size(path), 100u);
}
}  // namespace
