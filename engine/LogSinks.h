#pragma once
#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
// Writes "[time] LEVEL message" lines to a file (and to stderr when verbose).
class FileLogSink final : public ILogSink {
public:
    FileLogSink(const std::string& path, bool verbose);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void Write(LogLevel level, const std::string& message) override;
    const std::string& Path() const { return path_; }
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::string path_;
    FILE* file_ = nullptr;
    bool verbose_;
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
