#pragma once
#include <string>
#include <vector>

namespace engine {
// Finds a font with kana and kanji: the path from the settings when it works,
// else fontconfig's match for the M+ family, else any font fontconfig knows
// with kana and kanji (the known install paths of Debian's Japanese font packages
// only when fontconfig cannot start).
class FontLocator {
public:
    struct Fonts {
        std::string regular;
        std::string bold;  // empty: the regular font is emboldened
    };
    // An empty regular font: nothing can draw Japanese (logged as an error).
    static Fonts Find(const std::string& regularOverride = "", const std::string& boldOverride = "");
    // What to tell the player when Find finds nothing: the package to install.
    static const char* const kNoFontMessage;
    // The file fontconfig matches for pattern (a fontconfig name such as
    // "M PLUS 2:style=Bold"); "" when nothing matches.
    static std::string FcMatch(const std::string& pattern);
    // Every font file fontconfig lists with hiragana, katakana and kanji, sorted.
    static std::vector<std::string> FcJapaneseFiles();
    // Whether the font file opens and draws hiragana, katakana and kanji.
    static bool HasJapanese(const std::string& path);
};
}  // namespace engine
