#pragma once
#include <map>
#include <string>

// Custom analytics events: a name and a dictionary of values. Fire and forget.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, bool>& values) = 0;
};
