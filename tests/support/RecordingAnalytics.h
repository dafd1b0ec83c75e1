/*
 * Appends each custom event to a public list in call order, so a test can inspect the events
 * directly or count them by name.
 */
#pragma once
// Analytics that keeps every event for the test to read back.
#include "platform/Analytics.h"

#include <string>
#include <vector>

class RecordingAnalytics final : public IAnalytics {
public:
    struct Event {
        std::string name;
        std::map<std::string, bool> values;
    };
    void CustomEvent(const std::string& name, const std::map<std::string, bool>& values) override {
        events.push_back({name, values});
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match, otherwise 0.
        for (auto& e : events) n += e.name == name;
        return n;
    }
    std::vector<Event> events;
};
