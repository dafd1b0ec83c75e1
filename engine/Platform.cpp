#include "platform/Platform.h"

#include "platform/Log.h"
#include "platform/SecureRandom.h"
#include "platform/Settings.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {
PlatformServices g_services;
// The log is written from the start-up's workers too (the font look-up, the
// databases opened beside the first frames): its sink is read without
// touching the services being installed, and one line is written at a time.
std::atomic<ILogSink*> g_log{nullptr};
std::mutex g_logMutex;

// getrandom(2): the kernel's random pool, waiting once at boot until it is seeded.
class OsSecureRandom final : public ISecureRandom {
public:
    void Fill(uint8_t* out, size_t n) override {
        size_t done = 0;
        while (done < n) {
            const ssize_t got = getrandom(out + done, n - done, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                // Without a secure source no identity can be made safely.
                std::fprintf(stderr, "tavlo: the system's secure random source failed\n");
                throw std::runtime_error("the system's secure random source failed");
            }
            done += static_cast<size_t>(got);
        }
    }
};
}  // namespace

namespace Platform {
PlatformServices& Services() { return g_services; }
void Install(const PlatformServices& services) {
    g_services = services;
    g_log = services.log;
}
void Reset() {
    g_services = PlatformServices{};
    g_log = nullptr;
}

const Settings& Config() {
    static const Settings empty;
    return g_services.settings ? *g_services.settings : empty;
}

ISecureRandom& SecureRandom() {
    static OsSecureRandom os;
    return g_services.secureRandom ? *g_services.secureRandom : os;
}

std::string SecureRandomHex(size_t count) {
    std::string bytes(count, '\0');
    SecureRandom().Fill(reinterpret_cast<uint8_t*>(bytes.data()), count);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (unsigned char b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

void Missing(const char* what) {
    std::fprintf(stderr, "tavlo: no %s is installed\n", what);
    throw std::logic_error(std::string("no ") + what + " is installed");
}
}  // namespace Platform

namespace Log {
namespace {
void Emit(LogLevel level, const std::string& message) {
    std::lock_guard lock(g_logMutex);
    if (ILogSink* sink = g_log.load()) sink->Write(level, message);
}
}  // namespace
void Info(const std::string& message) { Emit(LogLevel::Info, message); }
void Warning(const std::string& message) { Emit(LogLevel::Warning, message); }
void Error(const std::string& message) { Emit(LogLevel::Error, message); }
}  // namespace Log
