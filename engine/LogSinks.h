#pragma once
#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
// Writes "[time] LEVEL message" lines to a file (and to stderr when verbose).
// The file never grows much past Rotation::maxBytes: then it becomes
// "<path>.1", the older ones move up to "<path>.<keep>" and the oldest goes.
class FileLogSink final : public ILogSink {
public:
    struct Rotation {
        long long maxBytes = 4LL * 1024 * 1024;
        int keep = 3;  // old files kept beside the current one
    };
    FileLogSink(const std::string& path, bool verbose) : FileLogSink(path, verbose, Rotation{}) {}
    FileLogSink(const std::string& path, bool verbose, Rotation rotation);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void Write(LogLevel level, const std::string& message) override;
    const std::string& Path() const { return path_; }
    bool IsOpen() const { return file_ != nullptr; }

private:
    void Rotate();

    std::string path_;
    FILE* file_ = nullptr;
    bool verbose_;
    Rotation rotation_;
    long long size_ = 0;  // bytes in the current file
};

// Keeps every line in memory (tests read it back).
class CaptureLogSink final : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, const std::string& message) override { lines.push_back({level, message}); }
    bool Contains(const std::string& text) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }
    std::vector<Line> lines;
};

const char* LevelName(LogLevel level);
}  // namespace engine
