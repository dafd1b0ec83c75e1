/*
 * Splits a UTF-8 string with colour tags into plain code points and the coloured runs that cover
 * them. Parse walks the input once with a stack of open colours: a tag whose value ParseColor
 * accepts changes the stack and closes the current run, while other input is decoded into text.
 * Run bounds count decoded code points, not input bytes.
 */
#include "engine/render/RichText.h"

#include "engine/render/Utf8.h"

#include <array>

namespace engine {
namespace {
struct NamedColor {
    const char* name;
    unsigned rgb;
};
constexpr std::array<NamedColor, 21> kNamed{{
    {"aqua", 0x00ffff},     {"black", 0x000000},  {"blue", 0x0000ff},  {"brown", 0xa52a2a},     {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0}, {"green", 0x008000},  {"grey", 0x808080},  {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"maroon", 0x800000},   {"navy", 0x000080},   {"olive", 0x808000}, {"orange", 0xffa500},    {"purple", 0x800080},
    {"red", 0xff0000},      {"silver", 0xc0c0c0}, {"teal", 0x008080},  {"tea", 0x008080},       {"white", 0xffffff},
    {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr size_t kMaxTagValue = 32;
}  // namespace

// Strips one pair of matching quotes, then reads hex digits of either case or an exact,
// case-sensitive name. "#ff880080" becomes 255, 136, 0, 128, each divided by 255.
std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        // Alpha starts at 255, so a six-digit value is opaque.
        unsigned value[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value[i / 2] = static_cast<unsigned>(hi * 16 + lo);
        }
        return Color(value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f);
    }
    for (const auto& n : kNamed)
        if (v == n.name) return Color::Hex(n.rgb);
    return std::nullopt;
}

RichText RichText::Parse(std::string_view s, bool tags) {
    RichText out;
    out.text.reserve(s.size());
    std::vector<Color> stack;
    size_t runStart = 0;
    std::optional<Color> current;
    // Closes the run from runStart to the end of the text in the old colour, then starts one in
    // the next. Tags with no text between them add no run, and
    // "<color=red>a</color><color=red>b</color>" gives a single run from 0 to 2.
    auto switchTo = [&](std::optional<Color> next) {
        if (out.text.size() > runStart) {
            if (!out.runs.empty() && out.runs.back().end == runStart && out.runs.back().color == current)
                out.runs.back().end = out.text.size();  // same colour again: one run
            else
                out.runs.push_back({runStart, out.text.size(), current});
        }
        runStart = out.text.size();
        current = next;
    };

    size_t pos = 0;
    while (pos < s.size()) {
        if (tags && s[pos] == '<') {
            std::string_view rest = s.substr(pos);
            if (rest.starts_with(kOpen)) {
                size_t close = rest.find('>', kOpen.size());
                // Another '<' before the '>' means this tag is unfinished: in "<color=<color=red>"
                // the first part stays text and the second is parsed as a tag.
                size_t lt = rest.find('<', 1);
                if (close != std::string_view::npos && (lt == std::string_view::npos || lt > close) &&
                    close - kOpen.size() <= kMaxTagValue) {
                    if (auto c = ParseColor(rest.substr(kOpen.size(), close - kOpen.size()))) {
                        stack.push_back(*c);
                        switchTo(*c);
                        pos += close + 1;
                        continue;
                    }
                }
            } else if (rest.starts_with(kClose) && !stack.empty()) {
                stack.pop_back();
                switchTo(stack.empty() ? std::nullopt : std::optional<Color>(stack.back()));
                pos += kClose.size();
                continue;
            }
        }
        out.text.push_back(Utf8::Next(s, &pos));
    }
    // Closes the last run, which may still have open colours.
    switchTo(std::nullopt);
    return out;
}
}  // namespace engine
