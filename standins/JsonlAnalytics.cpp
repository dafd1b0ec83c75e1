/*
 * Appends each analytics event to a file as a line of JSON and counts in memory which keys each
 * event carried.
 */
#include "standins/JsonlAnalytics.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace standins {
JsonlAnalytics::JsonlAnalytics(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) Log::Error("Analytics file " + path_ + " cannot be opened; events are dropped");
}

JsonlAnalytics::~JsonlAnalytics() {
    if (file_) std::fclose(file_);
}

void JsonlAnalytics::CustomEvent(const std::string& name, const std::map<std::string, bool>& values) {
    nlohmann::json j;
    if (Platform::Services().clock) {
        const DateTime t = Platform::Clock().Now();
        // Zero padding keeps the fields at a fixed width, as in 2024-03-05T07:08:09; without a
        // clock the line has no time.
        j["time"] = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(),
                                t.Minute(), t.Second());
    }
    j["event"] = name;
    j["values"] = values;
    // The key counts even when its value is false, and counting comes before the file check, so
    // Count works without a file.
    for (auto& [key, value] : values) ++counts_[{name, key}];
    Log::Info("Analytics " + name);
    if (!file_) return;
    std::fprintf(file_, "%s\n", j.dump().c_str());
    // Flushed per event so that written lines survive a crash of the game.
    std::fflush(file_);
}

int JsonlAnalytics::Count(const std::string& name, const std::string& key) const {
    auto it = counts_.find({name, key});
    return it == counts_.end() ? 0 : it->second;
}
}  // namespace standins
