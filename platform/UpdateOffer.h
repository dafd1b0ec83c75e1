#pragma once
// The operators' offer of a newer version, as the data store keeps it: one
// "UPDATEINFO" entry per device type. The game reads these entries at start
// (the update check); the operator commands of the game and of the server
// write them. Versions are dotted decimal numbers, compared part by part.
#include <optional>
#include <string>
#include <vector>

namespace UpdateOffer {

inline constexpr const char* CLASS_NAME = "UPDATEINFO";
inline constexpr const char* DEVICETYPE = "01_DEVICETYPE";
inline constexpr const char* BUILDNUMBER = "02_BUILDNUMBER";
inline constexpr const char* STORELINK = "03_STORELINK";
inline constexpr const char* STOREURL = "04_STOREURL";

// {major, minor, patch} of "1", "1.3" or "1.2.0" (missing parts 0); nullopt
// for anything else (empty parts, signs, spaces, more than three parts or
// parts of more than nine digits).
inline std::optional<std::vector<int>> ParseVersion(const std::string& text) {
    std::vector<int> parts;
    size_t i = 0;
    while (true) {
        const size_t start = i;
        long long v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) v = v * 10 + (text[i++] - '0');
        if (i == start || (i < text.size() && text[i] >= '0' && text[i] <= '9')) return std::nullopt;
        parts.push_back(static_cast<int>(v));
        if (i == text.size()) break;
        if (text[i] != '.' || parts.size() == 3) return std::nullopt;
        ++i;
    }
    parts.resize(3, 0);
    return parts;
}

}  // namespace UpdateOffer
