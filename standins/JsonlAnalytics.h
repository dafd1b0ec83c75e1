#pragma once
#include "platform/Analytics.h"

#include <cstdio>
#include <string>

namespace standins {
// Analytics stand-in: every event is appended as one JSON line
// {"time": "...", "event": NAME, "values": {...}} to a file in the data folder.
class JsonlAnalytics final : public IAnalytics {
public:
    explicit JsonlAnalytics(std::string path);
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void CustomEvent(const std::string& name, const std::map<std::string, bool>& values) override;
    const std::string& Path() const { return path_; }
    // How many events of this name carried this key, since the launch.
    int Count(const std::string& name, const std::string& key) const;

private:
    std::string path_;
    FILE* file_ = nullptr;
    std::map<std::pair<std::string, std::string>, int> counts_;
};
}  // namespace standins
