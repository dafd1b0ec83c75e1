#pragma once
#include <string>

// The debug log. Lines go to the log file in the data folder (and to stderr with
// --verbose). Diagnostics only: no behaviour may depend on what is logged, and
// no password, token or other credential is ever passed here.
enum class LogLevel { Info, Warning, Error };

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, const std::string& message) = 0;
};

namespace Log {
void Info(const std::string& message);
void Warning(const std::string& message);
void Error(const std::string& message);
}  // namespace Log
