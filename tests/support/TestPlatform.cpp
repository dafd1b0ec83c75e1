/*
 * Surrounds a test with fake services and supplies temporary folders. Both constructor and
 * destructor run the registered hooks and reset the game manager and the world; the destructor
 * resets the platform last, so those resets still run with the fakes installed.
 */
#include "tests/support/TestPlatform.h"

#include "core/GameManager.h"
#include "engine/World.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
std::vector<std::function<void()>>& Hooks() {
    // Built on first use, so hooks can be added during static initialisation of other files.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void TestPlatform::AddResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

TestPlatform::TestPlatform(uint64_t seed) : clock(DateTime::FromCivil(2026, 4, 1, 12, 0, 0)), random(seed) {
    for (auto& h : Hooks()) h();
    GameManager::ResetForTests();
    engine::World::Reset();
    services.clock = &clock;
    services.random = &random;
    services.saveStore = &save;
    services.log = &log;
    services.mainThread = &mainThread;
    Platform::Install(services);
}

TestPlatform::~TestPlatform() {
    for (auto& h : Hooks()) h();
    engine::World::Reset();
    GameManager::ResetForTests();
    Platform::Reset();
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavlo-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp writes the final name over the X's, hence the writable, null-terminated copy.
    char* p = mkdtemp(buf.data());
    path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
