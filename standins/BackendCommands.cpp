#include "standins/BackendCommands.h"

#include "engine/ScriptRunner.h"
#include "standins/LocalDataStore.h"
#include "standins/LocalGameBackend.h"

#include <charconv>

namespace standins {

namespace {
// Takes the whole text or fails: "12" and "-3" pass, while "12x", "+5", an empty text and a number
// beyond int do not. For "12x" out is already 12, so look at the result first.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseCount(const std::string& s, int& out) { return ParseInt(s, out) && out >= 0; }
}  // namespace

void AddBackendCommands(engine::ScriptRunner& runner, LocalGameBackend& backend,
                        std::function<std::optional<int>()> paidDiamonds, LocalDataStore* dataStore) {
    runner.AddCommand("backend", 1, 2, [&backend, dataStore](const std::vector<std::string>& a) -> std::string {
        const std::string& what = a[0];
        // These words stand alone: "backend ok 5" matches neither this test nor the next and ends
        // in the message below.
        if ((what == "ok" || what == "fail" || what == "taken-next" || what == "lose-answers") && a.size() == 1) {
            if (what == "taken-next")
                backend.TakeNextNewCustomId();
            else if (what == "lose-answers")
                backend.SetLosingAnswers(true);
            else {
                backend.SetFailing(what == "fail");
                // After fail the lost-answer settings stay as they were; ok clears both of them.
                if (what == "ok") {
                    backend.SetLosingAnswers(false);
                    backend.SetLoseAnswerEvery(0);
                }
                if (dataStore) dataStore->SetFailing(what == "fail");
            }
            return "";
        }
        int n = 0;
        if ((what == "latency" || what == "fail-every" || what == "lose-every") && a.size() == 2) {
            if (!ParseCount(a[1], n)) return "expected a whole number of 0 or more, found \"" + a[1] + "\"";
            if (what == "latency")
                backend.SetLatencyMs(n);
            else if (what == "fail-every")
                backend.SetFailEvery(n);
            else
                backend.SetLoseAnswerEvery(n);
            return "";
        }
        std::string found = what;
        if (a.size() == 2) found += " " + a[1];
        return "expected backend ok, fail, lose-answers, taken-next, latency MS, fail-every N or lose-every N, found "
               "\"" +
               found + "\"";
    });
    if (dataStore) {
        runner.AddCommand("push", 1, 1, [dataStore](const std::vector<std::string>& a) -> std::string {
            dataStore->SendPush(PushPayload{"", a[0]});
            return "";
        });
    }
    if (!paidDiamonds) return;
    runner.AddCommand("expect-paid-diamonds", 1, 1, [paidDiamonds](const std::vector<std::string>& a) -> std::string {
        int want = 0;
        if (!ParseInt(a[0], want)) return "expected a whole number, found \"" + a[0] + "\"";
        // The balance is read when the command runs, not when it is registered, and a missing
        // wallet is told apart from a balance of 0.
        const std::optional<int> have = paidDiamonds();
        if (!have) return "expected " + a[0] + " paid diamonds, found no wallet";
        if (*have == want) return "";
        return "expected " + a[0] + " paid diamonds, found " + std::to_string(*have);
    });
}

}  // namespace standins
