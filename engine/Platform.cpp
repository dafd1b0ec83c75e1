#include "platform/Platform.h"

#include "platform/Log.h"
#include "platform/Settings.h"

#include <cstdio>

namespace {
PlatformServices g_services;
}

namespace Platform {
PlatformServices& Services() { return g_services; }
void Install(const PlatformServices& services) { g_services = services; }
void Reset() { g_services = PlatformServices{}; }

const Settings& Config() {
    static const Settings empty;
    return g_services.settings ? *g_services.settings : empty;
}

void Missing(const char* what) {
    std::fprintf(stderr, "tavlo: no %s is installed\n", what);
    throw std::logic_error(std::string("no ") + what + " is installed");
}
}  // namespace Platform

namespace Log {
namespace {
void Emit(LogLevel level, const std::string& message) {
    if (ILogSink* sink = Platform::Services().log) sink->Write(level, message);
}
}  // namespace
void Info(const std::string& message) { Emit(LogLevel::Info, message); }
void Warning(const std::string& message) { Emit(LogLevel::Warning, message); }
void Error(const std::string& message) { Emit(LogLevel::Error, message); }
}  // namespace Log
