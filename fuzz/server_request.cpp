// Fuzzes the game server's request layer: any path and body must get a JSON
// answer of 200 or 4xx (never 5xx), without a crash. The first byte picks the
// request, the rest is its body; the session header is a fixed unknown token
// or none.
#include "server/ServerApi.h"
#include "server/ServerStorage.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const char* const kPaths[] = {"/backend/login",
                              "/backend/add",
                              "/backend/subtract",
                              "/backend/inventory",
                              "/datastore/find",
                              "/datastore/save",
                              "/datastore/push/register",
                              "/datastore/push/take",
                              "/users/signup",
                              "/users/login",
                              "/users/logout",
                              "/users/current"};

server::ServerApi& Api() {
    static std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "tavlo-fuzz-server-XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        return d;
    }();
    static server::ServerStorage storage(dir);
    static server::ServerApi api(storage, [] { return int64_t{1'800'000'000}; });
    return api;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* path = kPaths[data[0] % (sizeof kPaths / sizeof *kPaths)];
    const std::string auth = (data[0] & 0x80) ? "Bearer " + std::string(64, 'a') : "";
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const server::ApiResponse r = Api().Handle({path, auth, body});
    if (r.status >= 500 || !nlohmann::json::parse(r.body, nullptr, false).is_object()) std::abort();
    return 0;
}
