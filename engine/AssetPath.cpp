/*
 * Checks an asset address segment by segment and joins it to the root. Join checks nothing itself,
 * so IsSafeRelative has to come first.
 */
#include "engine/AssetPath.h"

namespace engine {
bool AssetPath::IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The <= gives a trailing slash its own empty segment: "art/" comes back with start 4, equal
    // to its size, and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f || c == '\\') return false;
        }
        start = end + 1;
    }
    return true;
}

std::string AssetPath::Join(const std::string& root, std::string_view relative) {
    std::string out = root;
    if (!out.empty() && out.back() != '/') out += '/';
    out += relative;
    return out;
}
}  // namespace engine
