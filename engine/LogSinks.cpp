/*
 * Appends time-stamped lines to a file that is renamed aside once it is full, and answers
 * questions about lines kept in memory. Opening, Write and Rotate share file_ and size_: Write
 * adds what it printed to size_, and reaching maxBytes, there or at opening, leads to Rotate. No
 * lock is taken here, so callers must take turns on one sink.
 */
#include "engine/LogSinks.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "?";
}

FileLogSink::FileLogSink(const std::string& path, bool verbose, Rotation rotation)
    : path_(path), verbose_(verbose), rotation_(rotation) {
    // Append mode keeps the lines of earlier runs, so the size has to be read from disk below. If
    // the open fails, file_ stays null and Write skips the file.
    file_ = std::fopen(path.c_str(), "a");
    if (file_) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        size_ = ec ? 0 : static_cast<long long>(size);
        if (size_ >= rotation_.maxBytes) Rotate();
    }
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Rotate() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    const auto name = [&](int n) { return n == 0 ? path_ : path_ + "." + std::to_string(n); };
    if (rotation_.keep <= 0) {
        std::filesystem::remove(path_, ec);
    } else {
        std::filesystem::remove(name(rotation_.keep), ec);
        // Runs from the oldest to the newest so no rename lands on a file still to be moved. With
        // keep 3, ".2" becomes ".3", ".1" becomes ".2", then the current file becomes ".1". A gap
        // in the row only sets ec.
        for (int n = rotation_.keep - 1; n >= 0; --n) std::filesystem::rename(name(n), name(n + 1), ec);
    }
    file_ = std::fopen(path_.c_str(), "a");
    size_ = 0;
}

void FileLogSink::Write(LogLevel level, const std::string& message) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    if (file_) {
        const int n = std::fprintf(file_, "[%s] %s %s\n", stamp, LevelName(level), message.c_str());
        std::fflush(file_);
        // fprintf returns a negative number on failure, which must not lower the count.
        if (n > 0) size_ += n;
        if (size_ >= rotation_.maxBytes) Rotate();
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
