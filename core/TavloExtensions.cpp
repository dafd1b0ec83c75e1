/*
 * Converts item names and times to the game's types and builds label text. Stamps work on whole
 * UTF-8 characters: CharLength measures one, SplitCharacters cuts the text with it, and ToStamp
 * counts and breaks the resulting list rather than bytes. Nothing is kept between calls.
 */
#include "core/TavloExtensions.h"

#include "core/TimeUtil.h"

#include <vector>

namespace {
// Byte length of the UTF-8 character that starts at s[i]. A malformed
// sequence counts as one character of one byte, so no text is ever cut
// inside a well-formed character and nothing reads past the end.
size_t CharLength(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE3 shifted right by 4 is 0xE, so 3 bytes. A
    // stray continuation byte gives 0 and falls to the one-byte case below.
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 1;
    for (size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

std::vector<std::string> SplitCharacters(const std::string& s) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < s.size();) {
        // At least 1 even for malformed bytes, so the loop always advances.
        const size_t len = CharLength(s, i);
        chars.push_back(s.substr(i, len));
        i += len;
    }
    return chars;
}

std::string Pad2(int value) {
    // Keeps the last two digits and stays non-negative: 2026 gives 26, -1 gives 99.
    value = ((value % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}
}  // namespace

ItemType TavloExtensions::ConvertToItemType(const std::string& itemTypeStr) {
    if (itemTypeStr == "Item") return ItemType::Item;
    if (itemTypeStr == "Coin") return ItemType::Coin;
    if (itemTypeStr == "Stamina") return ItemType::Stamina;
    if (itemTypeStr == "Diamond") return ItemType::Diamond;
    return ItemType::Unknown;
}

DateTime TavloExtensions::ToDate(double time) { return TimeUtil::GetDateTime(time); }

std::string TavloExtensions::YY_MM_DD(DateTime dateTime) {
    return Pad2(dateTime.Year()) + " " + Pad2(dateTime.Month()) + "/" + Pad2(dateTime.Day());
}

std::string TavloExtensions::ToStamp(const std::string& source) {
    if (source.empty()) return "";
    std::vector<std::string> chars = SplitCharacters(source);
    if (chars.size() < 3) return source;
    if (chars.size() >= 9) chars.resize(7);
    std::string stamp;
    for (size_t i = 0; i < chars.size(); ++i) {
        stamp += chars[i];
        // Index 3 and index 6 get the break, so "ABCDEFGH" becomes "ABCD", "EFG" and "H" on three
        // lines.
        if (i > 0 && i % 3 == 0) stamp += "\n";
    }
    return stamp;
}

std::string TavloExtensions::SetColor(const std::string& Source, const std::string& Color) {
    return "<color=" + Color + ">" + Source + "</color>";
}

std::string TavloExtensions::SetColor(const std::string& Source, RichTextColor Color) {
    return SetColor(Source, std::string(RichTextColorTagName(Color)));
}
