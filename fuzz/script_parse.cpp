// The automation script language, parse only: every line of any text splits
// into words (or names its unclosed quote) without a crash, and words written
// back quoted read as the same words.
#include "engine/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string Quoted(const std::string& word) {
    std::string q = "\"";
    for (char c : word) {
        if (c == '\\' || c == '"') q += '\\';
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        q += c;
    }
    return q + '"';
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line)) {
        std::string error;
        const std::vector<std::string> words = engine::ScriptRunner::ParseLine(line, &error);
        if (!error.empty()) continue;
        std::string again;
        for (const std::string& w : words) again += (again.empty() ? "" : " ") + Quoted(w);
        std::string error2;
        if (engine::ScriptRunner::ParseLine(again, &error2) != words || !error2.empty()) std::abort();
    }
    return 0;
}
