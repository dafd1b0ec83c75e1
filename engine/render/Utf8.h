#pragma once
#include <string>
#include <string_view>

namespace engine {
// UTF-8 <-> code points. Malformed bytes decode to U+FFFD, one per bad byte.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t cp);
    // Decodes one code point at text[*pos] and advances *pos.
    static char32_t Next(std::string_view text, size_t* pos);
};
}  // namespace engine
