/*
 * Each share is logged and then written as a new numbered JSON file. The next number comes from
 * scanning the folder rather than from a counter in memory, so numbering continues across runs.
 */
#include "standins/OutboxShare.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace standins {

namespace {
// The number of an outbox file "share-N.json", or 0 for any other name.
int ShareNumber(const std::string& fileName) {
    // Nine digits at most keep the value within an int, so std::stoi cannot overflow; a longer
    // number counts as no match.
    static const std::regex pattern(R"(share-(\d{1,9})\.json)");
    std::smatch m;
    if (!std::regex_match(fileName, m, pattern)) return 0;
    return std::stoi(m[1].str());
}
}  // namespace

OutboxShare::OutboxShare(std::string outboxDir) : dir_(std::move(outboxDir)) {}

// Returns the highest number in use, not a tally: with share-0001.json and share-0005.json it
// gives 5, and the next share becomes 6 without overwriting either. A missing folder gives 0.
int OutboxShare::Count() const {
    int highest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec))
        highest = std::max(highest, ShareNumber(entry.path().filename().string()));
    return highest;
}

void OutboxShare::Share(const std::string& text, const std::string& url, const std::string& imagePath) {
    Log::Info("Share: \"" + text + "\"" + (url.empty() ? "" : " " + url) +
              (imagePath.empty() ? "" : " with the picture " + imagePath));
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // This test decides, not the error code above.
    if (!fs::is_directory(dir_, ec)) {
        Log::Error("Share outbox " + dir_ + " cannot be created; the share is dropped");
        return;
    }
    nlohmann::json j;
    // The clock is optional; without one the record has no "time" key.
    if (Platform::Services().clock) {
        const DateTime t = Platform::Clock().Now();
        j["time"] = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(),
                                t.Minute(), t.Second());
    }
    j["text"] = text;
    j["url"] = url;
    j["image"] = imagePath;
    const std::string path = (fs::path(dir_) / fmt::format("share-{:04}.json", Count() + 1)).string();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in the text is replaced; the default handler would throw.
    f << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!f) Log::Error("Share outbox file " + path + " cannot be written; the share is dropped");
}

}  // namespace standins
