#pragma once
#include <string>

namespace engine {
// Finds a font with kana and kanji: the path from the settings when it works,
// else fontconfig's match for the M+ family, else the known install paths of
// Debian's Japanese font packages.
class FontLocator {
public:
    struct Fonts {
        std::string regular;
        std::string bold;  // empty: the regular font is emboldened
    };
    static Fonts Find(const std::string& regularOverride = "", const std::string& boldOverride = "");
    // The file fontconfig matches for pattern (a fontconfig name such as
    // "M PLUS 2:style=Bold"); "" when nothing matches.
    static std::string FcMatch(const std::string& pattern);
    // Whether the font file opens and draws hiragana, katakana and kanji.
    static bool HasJapanese(const std::string& path);
};
}  // namespace engine
