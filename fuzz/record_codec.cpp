// Every save record must read any line without failing, and write back a line
// that reads to the same record.
#include "core/FarmDataEntity.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerItemEntity.h"
#include "core/PlayerUnlockItemEntity.h"
#include "engine/GameClock.h"
#include "engine/MemorySaveStore.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// Compares the two written forms, not the input: reading may normalise a malformed line, but what
// it then writes has to survive another read unchanged.
template <class R>
void RoundTrip(const std::string& line) {
    R first(line);
    const std::string written = first.ToString();
    R second(written);
    if (second.ToString() != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::GameClock clock(DateTime::FromCivil(2026, 1, 1));
    static engine::MemorySaveStore store;
    // The fuzzer calls this function repeatedly, so the static initialiser installs the services
    // once. Clock and store are static too, which keeps the installed pointers valid.
    static bool installed = [] {
        PlatformServices s;
        s.clock = &clock;
        s.saveStore = &store;
        Platform::Install(s);
        return true;
    }();
    (void)installed;
    // Built with an explicit size, because the input has no terminator and may contain zero bytes.
    const std::string line(reinterpret_cast<const char*>(data), size);
    RoundTrip<PlayerDataEntity>(line);
    RoundTrip<FarmDataEntity>(line);
    RoundTrip<PlayerItemEntity>(line);
    RoundTrip<PlayerUnlockItemEntity>(line);
    return 0;
}
