#include "engine/render/TextLayout.h"

namespace engine {
namespace {
constexpr std::u32string_view kNoBreakBefore =
    U")]}.,!?:;%"
    U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー‐゠〜～–…‥」』）］｝〕〉》】〙〗〟’”｠»"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"｡｣､･ｰｧｨｩｪｫｬｭｮｯ％";
constexpr std::u32string_view kNoBreakAfter = U"([{「『（［｛〔〈《【〘〖〝‘“｟«＄￥";

bool IsAlnum(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

bool TextLayout::IsNoBreakBefore(char32_t c) {
    if (c >= 0x31f0 && c <= 0x31ff) return true;  // small katakana for Ainu
    return kNoBreakBefore.find(c) != std::u32string_view::npos;
}

bool TextLayout::IsNoBreakAfter(char32_t c) { return kNoBreakAfter.find(c) != std::u32string_view::npos; }

bool TextLayout::IsIdeographic(char32_t c) {
    return (c >= 0x2e80 && c <= 0x2fff) ||  // radicals
           (c >= 0x3000 && c <= 0x303f) ||  // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x31ff) ||  // kana, bopomofo, small kana
           (c >= 0x3400 && c <= 0x4dbf) ||  // CJK extension A
           (c >= 0x4e00 && c <= 0x9fff) ||  // CJK unified ideographs
           (c >= 0xf900 && c <= 0xfaff) ||  // compatibility ideographs
           (c >= 0xff00 && c <= 0xffef) ||  // full-width and half-width forms
           (c >= 0x20000 && c <= 0x3ffff);  // supplementary ideographs
}

bool TextLayout::CanBreakBefore(std::u32string_view t, size_t i) {
    if (i == 0 || i >= t.size()) return false;
    char32_t prev = t[i - 1], cur = t[i];
    if (prev == U'\n' || cur == U'\n') return true;
    if (IsSpace(cur)) return false;  // spaces stay at the end of the line they follow
    if (IsNoBreakBefore(cur) || IsNoBreakAfter(prev)) return false;
    if (IsSpace(prev)) return true;
    if (prev == U'-' && i >= 2 && IsAlnum(t[i - 2]) && IsAlnum(cur)) return true;  // hyphenated words
    return IsIdeographic(prev) || IsIdeographic(cur);
}

std::vector<TextLayout::Line> TextLayout::BreakLines(std::u32string_view text, float maxWidth, const Measure& measure) {
    std::vector<Line> lines;
    auto trimmedEnd = [&](size_t begin, size_t end) {
        while (end > begin && IsSpace(text[end - 1])) --end;
        return end;
    };
    auto emit = [&](size_t begin, size_t end) {
        size_t e = trimmedEnd(begin, end);
        lines.push_back({begin, e, e > begin ? measure(text.substr(begin, e - begin)) : 0.0f});
    };

    size_t paraStart = 0;
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find(U'\n', paraStart);
        if (paraEnd == std::u32string_view::npos) paraEnd = text.size();
        size_t lineStart = paraStart;
        bool wrapped = false;
        while (true) {
            if (wrapped)
                while (lineStart < paraEnd && IsSpace(text[lineStart])) ++lineStart;
            if (maxWidth <= 0 || lineStart >= paraEnd) {
                emit(lineStart, paraEnd);
                break;
            }
            // Grow the line one character at a time while it fits; remember the last break opportunity.
            size_t lastBreak = 0;  // 0: none yet (a break is never at lineStart)
            size_t overflow = 0;   // index of the first character that does not fit
            for (size_t i = lineStart + 1; i <= paraEnd; ++i) {
                size_t e = trimmedEnd(lineStart, i);
                if (e > lineStart && e == i && measure(text.substr(lineStart, e - lineStart)) > maxWidth &&
                    i - 1 > lineStart) {
                    overflow = i - 1;
                    break;
                }
                if (i < paraEnd && CanBreakBefore(text, i)) lastBreak = i;
            }
            if (!overflow) {
                emit(lineStart, paraEnd);
                break;
            }
            size_t cut;
            if (CanBreakBefore(text, overflow))
                cut = overflow;
            else if (lastBreak > lineStart)
                cut = lastBreak;
            else
                cut = overflow;  // nothing to break at: cut the word
            emit(lineStart, cut);
            lineStart = cut;
            wrapped = true;
        }
        if (paraEnd == text.size()) break;
        paraStart = paraEnd + 1;
    }
    return lines;
}
}  // namespace engine
