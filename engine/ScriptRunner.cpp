/*
 * Runs line-based scripts that drive the engine and check its state. RunFile hands the text to
 * RunText, which splits each line into words, finds the command, checks the argument count and
 * calls the handler. A handler returns "" for success, or a text saying what was expected and
 * found, which ends the script with the file and line in lastError_. The handlers share the
 * engine, the save store and the summed clock shift, so each line sees what the earlier ones left
 * behind.
 */
#include "engine/ScriptRunner.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <cxxabi.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace engine {

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    // The returned buffer comes from malloc, hence the free below, which also accepts null. When
    // demangling fails the raw name is used.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    std::free(d);
    return out;
}

bool ParseNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars takes no leading plus, so "+30" would be refused without this skip.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // Requires the whole text to be used up, so "5s" and "" fail. isfinite turns away "inf" and
    // "nan", which from_chars itself accepts.
    return ec == std::errc() && p == e && std::isfinite(out);
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

nlohmann::json DumpObject(GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["active"] = o.activeSelf();
    // Rect objects report their place on the screen, the others their position relative to the
    // parent, so the two kinds of number cannot be compared directly.
    if (o.transform().isRect) {
        Rect r = o.transform().ScreenRect();
        j["rect"] = {r.x, r.y, r.w, r.h};
    } else {
        Vector3 p = o.transform().localPosition;
        j["position"] = {p.x, p.y, p.z};
    }
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.Components()) {
        nlohmann::json cj;
        cj["type"] = Demangle(typeid(*c).name());
        if (!c->enabled()) cj["enabled"] = false;
        std::vector<std::pair<std::string, std::string>> fields;
        c->Describe(fields);
        // The described fields share one JSON object with "type" and "enabled"; a field with
        // either key would replace that entry.
        for (auto& [k, v] : fields) cj[k] = v;
        comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;
    nlohmann::json children = nlohmann::json::array();
    for (Transform* t : o.transform().Children()) children.push_back(DumpObject(t->gameObject()));
    if (!children.empty()) j["children"] = children;
    return j;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, ISaveStore& store, std::string outDir)
    : engine_(engine), store_(store), outDir_(std::move(outDir)) {
    AddCoreCommands();
}

void ScriptRunner::AddCommand(const std::string& name, int minArgs, int maxArgs, Handler handler) {
    // A name registered again replaces the earlier command. The core commands are added in the
    // constructor, so a later AddCommand can override one of them.
    commands_[name] = Command{minArgs, maxArgs, std::move(handler)};
}

std::string ScriptRunner::OutPath(const std::string& file) const {
    if (!file.empty() && file[0] == '/') return file;
    return outDir_.empty() ? file : outDir_ + "/" + file;
}

// Splits on blanks, tabs and carriage returns, the last so that files with CRLF line ends work. A
// quote counts only at the start of a word: there, "a b" becomes one word.
std::vector<std::string> ScriptRunner::Tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    // \n becomes a line break; any other escaped character stands for itself,
                    // which is how a quote or a backslash gets into a text.
                    w += (n == 'n') ? '\n' : n;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            // The words are still returned, so the caller has to look at the error before using
            // them.
            if (!closed && error) *error = "an unterminated quoted text";
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        // Also reached for an empty pair of quotes, which is how a script passes an empty
        // argument.
        words.push_back(w);
    }
    return words;
}

std::vector<std::string> ScriptRunner::ParseLine(std::string line, std::string* error) {
    // A '#' outside quotes starts a comment.
    bool inQuote = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && inQuote) {
            // Steps over the escaped character, so that \" does not end the quoted text and turn a
            // later '#' into a comment.
            ++i;
            continue;
        }
        if (line[i] == '"') inQuote = !inQuote;
        if (line[i] == '#' && !inQuote) {
            line.resize(i);
            break;
        }
    }
    return Tokenize(line, error);
}

std::optional<std::string> ScriptRunner::StoredValueText(ISaveStore& store, const std::string& key) {
    // The key is checked first, then each getter is tried in turn, as the interface does not tell
    // the type. For a store that answers only for the stored type, such as MemorySaveStore, the
    // order makes no difference.
    if (!store.HasKey(key)) return std::nullopt;
    if (auto t = store.GetText(key)) return *t;
    // A list becomes compact JSON such as ["a","b"], and a script has to expect that text.
    if (auto l = store.GetTextList(key)) return nlohmann::json(*l).dump();
    if (auto i = store.GetInt(key)) return std::to_string(*i);
    if (auto b = store.GetBool(key)) return std::string(*b ? "true" : "false");
    if (auto d = store.GetDouble(key)) {
        char buf[64];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double, so 0.5 gives "0.5" and 2.0 gives "2". It adds no terminating zero, so the string
        // is built from the end pointer.
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        (void)ec;
        return std::string(buf, p);
    }
    return std::nullopt;
}

std::string ScriptRunner::DumpJson(ISaveStore& store) {
    nlohmann::json j;
    j["scene"] = SceneManager::ActiveSceneName();
    nlohmann::json roots = nlohmann::json::array();
    for (GameObject* r : World::Current().Roots()) {
        nlohmann::json rj = DumpObject(*r);
        if (r->IsKeptAlive()) rj["keptAlive"] = true;
        roots.push_back(rj);
    }
    j["objects"] = roots;
    nlohmann::json save = nlohmann::json::object();
    for (auto& k : store.Keys()) {
        // Lists stay JSON arrays here, while the other values are written as strings: an int 5
        // appears as "5".
        if (auto l = store.GetTextList(k))
            save[k] = *l;
        else if (auto v = StoredValueText(store, k))
            save[k] = *v;
    }
    j["save"] = save;
    return j.dump(2);
}

// The handlers index their arguments without checking, relying on RunText having compared the
// count with minArgs and maxArgs first. Most of them capture this, so the runner must stay at its
// address while they are in use.
void ScriptRunner::AddCoreCommands() {
    AddCommand("wait", 1, 1, [this](const std::vector<std::string>& a) -> std::string {
        double s;
        if (!ParseNumber(a[0], s) || s < 0) return "expected seconds, found " + Quote(a[0]);
        if (s > kMaxWaitSeconds)
            return "expected at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                   " seconds (move the clock for longer times away), found " + Quote(a[0]);
        engine_.RunFor(s);
        return "";
    });
    AddCommand("frames", 1, 1, [this](const std::vector<std::string>& a) -> std::string {
        double n;
        if (!ParseNumber(a[0], n) || n < 0 || n != std::floor(n)) return "expected a frame count, found " + Quote(a[0]);
        // The limit is tested while the number is still a double; casting one too large for an int
        // would be undefined.
        if (n > kMaxFrames) return "expected at most " + std::to_string(kMaxFrames) + " frames, found " + Quote(a[0]);
        engine_.RunFrames(static_cast<int>(n));
        return "";
    });
    AddCommand("clock", 1, 1, [this](const std::vector<std::string>& a) -> std::string {
        double s;
        // The sign is compulsory, which makes it plain that the value is a shift and not a time:
        // "+60" is accepted, "60" is refused.
        if (a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') || !ParseNumber(a[0], s))
            return "expected +SECONDS or -SECONDS, found " + Quote(a[0]);
        // The limit applies to the sum of all shifts, so +100 followed by -100 brings it back to
        // where it was. A refused shift leaves both the sum and the clock untouched.
        if (std::fabs(clockShift_ + s) > kMaxClockShiftSeconds)
            return "expected the clock moved by at most " +
                   std::to_string(static_cast<long long>(kMaxClockShiftSeconds)) + " seconds in all, found " +
                   Quote(a[0]);
        clockShift_ += s;
        engine_.Clock().ShiftWallClock(s);
        return "";
    });
    // A harness that changes the machine under the running game (fills or
    // frees a disk) says it is done by creating a file in the out folder.
    AddCommand("wait-file", 1, 2, [this](const std::vector<std::string>& a) -> std::string {
        double limit = 60;
        if (a.size() > 1 && (!ParseNumber(a[1], limit) || limit < 0 || limit > 600))
            return "expected at most 600 seconds to wait, found " + Quote(a[1]);
        const std::string path = OutPath(a[0]);
        // Real time is measured here, since the file comes from another process. Clock shifts do
        // not affect the limit, and this loop runs no engine frames while it waits.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        std::error_code ec;
        // The file is looked for before the deadline is checked, so a limit of 0 still succeeds
        // when it is already there. A stop request also leaves the loop with "", and RunText then
        // reports the stop.
        while (!std::filesystem::exists(path, ec) && !engine_.StopRequested()) {
            if (std::chrono::steady_clock::now() >= until)
                return "expected the file " + Quote(path) + " within " + (a.size() > 1 ? a[1] : "60") +
                       " s, found none";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    });
    AddCommand("expect-scene", 1, 1, [](const std::vector<std::string>& a) -> std::string {
        const std::string scene = SceneManager::ActiveSceneName();
        if (scene == a[0]) return "";
        return "expected scene " + Quote(a[0]) + ", found " + Quote(scene);
    });
    AddCommand("expect-save", 2, 2, [this](const std::vector<std::string>& a) -> std::string {
        // The comparison is made on text, so a stored true matches the word true and an int 5
        // matches 5.
        auto v = StoredValueText(store_, a[0]);
        if (!v) return "expected " + a[0] + " = " + Quote(a[1]) + ", found no such key";
        if (*v == a[1]) return "";
        return "expected " + a[0] + " = " + Quote(a[1]) + ", found " + Quote(*v);
    });
    AddCommand("expect-save-contains", 2, 2, [this](const std::vector<std::string>& a) -> std::string {
        auto v = StoredValueText(store_, a[0]);
        if (!v) return "expected " + a[0] + " to contain " + Quote(a[1]) + ", found no such key";
        // For a list the search runs over its JSON text, quotes and commas included.
        if (v->find(a[1]) != std::string::npos) return "";
        return "expected " + a[0] + " to contain " + Quote(a[1]) + ", found " + Quote(*v);
    });
    AddCommand("dump", 1, 1, [this](const std::vector<std::string>& a) -> std::string {
        const std::string path = OutPath(a[0]);
        std::ofstream f(path);
        if (!f) return "expected to write " + Quote(path) + ", found it cannot be opened";
        f << DumpJson(store_) << "\n";
        return f ? "" : "expected to write " + Quote(path) + ", found a write error";
    });
}

int ScriptRunner::RunFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        lastError_ = path + ":0: expected a readable script, found it cannot be opened";
        std::fprintf(stderr, "%s\n", lastError_.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return RunText(ss.str(), path);
}

int ScriptRunner::RunText(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Reads lineNo by reference, so the message names the line being run at the time of the
    // failure.
    auto fail = [&](const std::string& msg) {
        lastError_ = fileName + ":" + std::to_string(lineNo) + ": " + msg;
        std::fprintf(stderr, "%s\n", lastError_.c_str());
        return 1;
    };
    // Unlike fail, this prints nothing and returns kStopped, so a caller can tell a requested end
    // from a failed check.
    auto stopped = [&] {
        lastError_ = fileName + ":" + std::to_string(lineNo) + ": stopped here: the run was asked to end";
        return kStopped;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string err;
        auto words = ParseLine(line, &err);
        // Comes before the check for an empty line, so that a faulty line is reported and its
        // words are not run.
        if (!err.empty()) return fail("expected a closing quote, found " + err);
        if (words.empty()) continue;
        const std::string name = words[0];
        // With the name removed, a[0] in a handler is the first argument and the count below
        // covers arguments only.
        words.erase(words.begin());
        auto it = commands_.find(name);
        if (it == commands_.end()) return fail("expected a command, found " + Quote(name));
        const int n = static_cast<int>(words.size());
        if (n < it->second.minArgs || n > it->second.maxArgs) {
            const auto& c = it->second;
            std::string want = c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                                                      : std::to_string(c.minArgs) + "-" + std::to_string(c.maxArgs);
            return fail("expected " + want + " argument(s) for " + name + ", found " + std::to_string(n));
        }
        // Catches a stop requested before this command, so that it changes nothing more. Quoting
        // errors, unknown names and wrong counts are found earlier and still count as failures.
        if (engine_.StopRequested()) return stopped();
        std::string result = it->second.handler(words);
        // A command cut short by the stop did not fail.
        if (engine_.StopRequested()) return stopped();
        if (!result.empty()) return fail(result);
    }
    // Success does not clear lastError_, so the return value is what tells whether the script
    // passed.
    return 0;
}

}  // namespace engine
