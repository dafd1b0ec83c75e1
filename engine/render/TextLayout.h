#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {
// Line breaking for Japanese and English. English breaks at spaces (a word
// longer than the line is cut between letters); Japanese may break between
// any two characters, except before closing punctuation, small kana and the
// long-vowel mark (。、」）！？ー っ ゃ ...) and after opening brackets (「（ ...).
// "\n" always breaks. Spaces at the end of a wrapped line are dropped.
class TextLayout {
public:
    struct Line {
        size_t begin = 0;  // code point index
        size_t end = 0;    // one past the last shown character (trailing spaces excluded)
        float width = 0;
    };
    // Width of a piece of text (same font and size as the whole).
    using Measure = std::function<float(std::u32string_view)>;

    // maxWidth <= 0: no wrapping, lines end only at "\n".
    static std::vector<Line> BreakLines(std::u32string_view text, float maxWidth, const Measure& measure);

    // Whether a line may end between text[i - 1] and text[i] (0 < i < size).
    static bool CanBreakBefore(std::u32string_view text, size_t i);
    static bool IsNoBreakBefore(char32_t c);
    static bool IsNoBreakAfter(char32_t c);
    static bool IsIdeographic(char32_t c);
    static bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
};
}  // namespace engine
