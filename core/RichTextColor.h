#pragma once
// Colours of the rich-text colour tag; the tag takes the name in lower case.
#include <string_view>

enum class RichTextColor : int {
    Aqua,
    Black,
    Blue,
    Brown,
    Cyan,
    DarkBlue,
    Green,
    Grey,
    Lightblue,
    Lime,
    Maroon,
    Navy,
    Olive,
    Orange,
    Purple,
    Red,
    Silver,
    Tea,
    White,
    Yellow,
};

// The colour's name as the tag writes it ("darkblue" for DarkBlue); "" for a value outside the list.
constexpr std::string_view RichTextColorTagName(RichTextColor color) {
    constexpr std::string_view kNames[] = {"aqua",   "black",     "blue",   "brown",  "cyan",  "darkblue", "green",
                                           "grey",   "lightblue", "lime",   "maroon", "navy",  "olive",    "orange",
                                           "purple", "red",       "silver", "tea",    "white", "yellow"};
    const int i = static_cast<int>(color);
    if (i < 0 || i >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return {};
    return kNames[i];
}
