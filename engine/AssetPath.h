#pragma once
#include <string>
#include <string_view>

namespace engine {
// Asset addresses and resource paths come from data files; they may only name
// files below the asset root.
class AssetPath {
public:
    // True for a relative path of plain segments: not empty, no leading '/', no
    // "." or ".." segment, no backslash, no control character.
    static bool IsSafeRelative(std::string_view path);
    // root + "/" + relative (relative must be safe).
    static std::string Join(const std::string& root, std::string_view relative);
};
}  // namespace engine
