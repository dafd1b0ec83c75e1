// The settings file: any bytes either read as settings or are refused (the game
// then runs on the defaults), without a crash, a hang or a deep recursion. Every
// read of a setting answers, whatever type the file gave it.
#include "platform/JsonDepth.h"
#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {
// Keys the game reads, plus paths that walk through lists and empty names.
const char* const kKeys[] = {"language",
                             "network.online",
                             "server.connectTimeoutMs",
                             "server.timeoutMs",
                             "backend.url",
                             "datastore.url",
                             "assets.root",
                             "ads.rewardedUnitId",
                             "screen.insets.top",
                             "a",
                             "a.b",
                             "a.b.c",
                             "",
                             ".",
                             "a..b"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    bool tooDeep = false;
    nlohmann::json j = ParseShallowJson(in, &tooDeep);
    if (tooDeep && !j.is_discarded()) std::abort();  // a deep file is refused whole
    if (j.is_discarded() || !j.is_object()) return 0;
    Settings settings(std::move(j));
    for (const char* key : kKeys) {
        const bool has = settings.Has(key);
        (void)settings.String(key, "x");
        (void)settings.Int(key, 7);
        (void)settings.Double(key, 0.5);
        (void)settings.Bool(key, true);
        if (!has && settings.String(key, "x") != "x") std::abort();  // a missing key gives the default
    }
    // The command line's override lands whatever the file held there.
    settings.Set("language", "en");
    if (settings.String("language") != "en") std::abort();
    settings.Set("a.b.c", 1);
    if (settings.Int("a.b.c") != 1) std::abort();
    (void)settings.Data().dump();
    return 0;
}
