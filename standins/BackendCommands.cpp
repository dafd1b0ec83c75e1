#include "standins/BackendCommands.h"

#include "engine/ScriptRunner.h"
#include "standins/LocalGameBackend.h"

#include <charconv>

namespace standins {

namespace {
bool ParseCount(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}
}  // namespace

void AddBackendCommands(engine::ScriptRunner& runner, LocalGameBackend& backend) {
    runner.AddCommand("backend", 1, 2, [&backend](const std::vector<std::string>& a) -> std::string {
        const std::string& what = a[0];
        if ((what == "ok" || what == "fail" || what == "taken-next") && a.size() == 1) {
            if (what == "taken-next")
                backend.TakeNextNewCustomId();
            else
                backend.SetFailing(what == "fail");
            return "";
        }
        int n = 0;
        if ((what == "latency" || what == "fail-every") && a.size() == 2) {
            if (!ParseCount(a[1], n)) return "expected a whole number of 0 or more, found \"" + a[1] + "\"";
            if (what == "latency")
                backend.SetLatencyMs(n);
            else
                backend.SetFailEvery(n);
            return "";
        }
        std::string found = what;
        if (a.size() == 2) found += " " + a[1];
        return "expected backend ok, fail, taken-next, latency MS or fail-every N, found \"" + found + "\"";
    });
}

}  // namespace standins
