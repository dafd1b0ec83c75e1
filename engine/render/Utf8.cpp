/*
 * Converts between UTF-8 bytes and code points. Decode calls Next until the text is used up, and
 * Next moves on by at least one byte whatever it finds, so the loop ends. Encode goes the other
 * way through Append.
 */
#include "engine/render/Utf8.h"

namespace engine {
// The caller must keep *pos below the size of s, because the first byte is read unchecked.
char32_t Utf8::Next(std::string_view s, size_t* pos) {
    size_t i = *pos;
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        *pos = i + 1;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xe0) == 0xc0) {
        // min is the smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is
        // refused further down.
        len = 2, cp = b0 & 0x1f, min = 0x80;
    } else if ((b0 & 0xf0) == 0xe0) {
        len = 3, cp = b0 & 0x0f, min = 0x800;
    } else if ((b0 & 0xf8) == 0xf0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        *pos = i + 1;
        return 0xfffd;
    }
    if (i + len > s.size()) {
        *pos = i + 1;
        return 0xfffd;
    }
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xc0) != 0x80) {
            *pos = i + 1;
            return 0xfffd;
        }
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        *pos = i + 1;
        return 0xfffd;
    }
    *pos = i + len;
    return cp;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Each step uses at least one byte, so the result never outgrows this.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, &pos));
    return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9.
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}
}  // namespace engine
