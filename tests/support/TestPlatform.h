#pragma once
// A complete fake platform for unit tests: fixed clock, seeded random, memory
// save store, captured log and a manual main-thread queue. Construct one per
// test; it installs itself and resets everything (including the game's
// registry) when it goes away, so no state leaks between tests.
#include "engine/GameClock.h"
#include "engine/LogSinks.h"
#include "engine/MainThreadQueue.h"
#include "engine/MemorySaveStore.h"
#include "engine/SeededRandom.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <string>

class TestPlatform {
public:
    // The fake wall clock starts at 2026-04-01 12:00:00 local.
    explicit TestPlatform(uint64_t seed = 42);
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    // Runs queued main-thread answers (as the start of a frame would).
    size_t DrainMainThread() { return mainThread.Drain(); }

    engine::GameClock clock;
    engine::SeededRandom random;
    engine::MemorySaveStore save;
    engine::CaptureLogSink log;
    engine::MainThreadQueue mainThread;
    PlatformServices services;

    // Hooks run at reset (subsystems register their static-state resets here).
    static void AddResetHook(std::function<void()> hook);
};

// A fresh empty folder under the system temp dir, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
