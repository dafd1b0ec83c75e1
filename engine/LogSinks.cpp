#include "engine/LogSinks.h"

#include <chrono>
#include <ctime>

namespace engine {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

FileLogSink::FileLogSink(const std::string& path, bool verbose) : path_(path), verbose_(verbose) {
    file_ = std::fopen(path.c_str(), "a");
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, const std::string& message) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    if (file_) {
        std::fprintf(file_, "[%s] %s %s\n", stamp, LevelName(level), message.c_str());
        std::fflush(file_);
    }
    if (verbose_) std::fprintf(stderr, "%s %s\n", LevelName(level), message.c_str());
}

bool CaptureLogSink::Contains(const std::string& text) const {
    for (auto& l : lines)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

int CaptureLogSink::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines)
        if (l.level == level) ++n;
    return n;
}
}  // namespace engine
