#pragma once
#include "platform/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
// Text with colour tags: "<color=red>...</color>" (the lower-case colour names
// aqua black blue brown cyan darkblue green grey lightblue lime maroon navy
// olive orange purple red silver teal (or tea) white yellow) and
// "<color=#RRGGBB>" / "<color=#RRGGBBAA>". Tags nest; a closing tag ends the
// innermost open colour; an opening tag without its closing tag colours the
// rest of the text. Anything else in angle brackets (another tag, an unknown
// colour, a closing tag with nothing open, an unfinished tag) stays as text.
class RichText {
public:
    struct Run {
        size_t begin = 0;  // code point index into text
        size_t end = 0;
        std::optional<Color> color;  // none: the label's own colour
    };

    // Parses utf8; with tags = false the text is taken as it is.
    static RichText Parse(std::string_view utf8, bool tags = true);
    // A colour by tag value ("red", "#ff8800", "#ff880080"); nullopt when unknown.
    static std::optional<Color> ParseColor(std::string_view value);

    std::u32string text;    // without the tags
    std::vector<Run> runs;  // cover text from start to end, in order; never empty, neighbours differ in colour
};
}  // namespace engine
