/*
 * Splits and joins the record lines and converts their number pieces. The TryParse functions
 * accept a piece only if all of it is a number, the Parse functions put a fallback on top, and
 * CheckPieces uses the same TryParse functions to report what the fallbacks would hide. Numbers go
 * through from_chars and to_chars, which ignore the locale, so a decimal comma can never appear
 * inside a line.
 */
#include "core/RecordCodec.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {
// A fixed set rather than std::isspace, which depends on the locale and is undefined for negative
// char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Drops a leading "+" (from_chars only knows "-"); "+-1" and a lone sign stay invalid.
std::string_view DropPlus(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return {};
    }
    return s;
}

// Leaves out untouched on failure, so a caller's preset value survives.
template <class T>
bool ParseWhole(std::string_view s, T& out, std::chars_format fmt) {
    s = DropPlus(Trim(s));
    if (s.empty()) return false;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, fmt);
    // from_chars stops quietly at the first foreign character, so "1.5x" is caught only by
    // comparing the end.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // from_chars also accepts "inf" and "nan"; neither may enter a record.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// Tries the short form first and keeps it only if it reads back as the same value. As a double,
// 0.1 stays "0.1", while 0.1 + 0.2 gives "0.3" at 15 digits, fails the comparison and is written
// with 17 as "0.30000000000000004".
template <class T>
std::string FormatGeneral(T value, int digits, int fullDigits) {
    char buf[64];
    for (int precision : {digits, fullDigits}) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        if (ec != std::errc()) break;
        std::string text(buf, end);
        T back{};
        auto r = std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::general);
        if (precision == fullDigits || (r.ec == std::errc() && back == value)) return text;
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

// Keeps empty pieces, so positions stay fixed: "a,,b" cut at "," gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> RecordCodec::Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            // After a trailing separator start equals the text's size, which is still a valid
            // position and yields an empty last piece.
            pieces.emplace_back(text, start);
            return pieces;
        }
        pieces.emplace_back(text, start, at - start);
        start = at + 1;
    }
}

// Nothing is escaped, so a piece must not contain the separator if Split is to return the same
// pieces.
std::string RecordCodec::Join(const std::vector<std::string>& pieces, char separator) {
    std::string line;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) line += separator;
        line += pieces[i];
    }
    return line;
}

bool RecordCodec::TryParseInt(const std::string& piece, int& value) {
    std::string_view s = DropPlus(Trim(piece));
    if (s.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // A number outside the int range, such as 3000000000, sets ec and is refused rather than cut
    // down.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    value = v;
    return true;
}

int RecordCodec::ParseInt(const std::string& piece, int fallback) {
    int v = fallback;
    return TryParseInt(piece, v) ? v : fallback;
}

bool RecordCodec::TryParseFloat(const std::string& piece, float& value) {
    return ParseWhole(piece, value, std::chars_format::general);
}

float RecordCodec::ParseFloat(const std::string& piece, float fallback) {
    float v = fallback;
    return TryParseFloat(piece, v) ? v : fallback;
}

bool RecordCodec::TryParseDouble(const std::string& piece, double& value) {
    return ParseWhole(piece, value, std::chars_format::general);
}

double RecordCodec::ParseDouble(const std::string& piece, double fallback) {
    double v = fallback;
    return TryParseDouble(piece, v) ? v : fallback;
}

int RecordCodec::ParseCount(const std::string& piece) {
    const int v = ParseInt(piece);
    return v < 0 ? 0 : v;
}

// Field indexes count from 0 but the report counts from 1: for "7,-2" with a Count at index 1 it
// says piece 2 "-2" is a negative count.
std::string RecordCodec::CheckPieces(const std::string& line, std::initializer_list<NumberField> fields) {
    const std::vector<std::string> pieces = Split(line);
    std::string problems;
    for (const NumberField& f : fields) {
        // A missing or empty piece is not a problem; it simply reads as its default.
        if (f.index >= pieces.size() || pieces[f.index].empty()) continue;
        const std::string& piece = pieces[f.index];
        bool ok = true;
        bool negative = false;
        switch (f.kind) {
            case NumberKind::Int: {
                int v;
                ok = TryParseInt(piece, v);
                break;
            }
            case NumberKind::Count: {
                int v;
                ok = TryParseInt(piece, v);
                // ok must be tested first, because v is uninitialised when parsing failed.
                negative = ok && v < 0;
                break;
            }
            case NumberKind::Float: {
                float v;
                ok = TryParseFloat(piece, v);
                break;
            }
            case NumberKind::Double: {
                double v;
                ok = TryParseDouble(piece, v);
                break;
            }
        }
        if (ok && !negative) continue;
        if (!problems.empty()) problems += "; ";
        problems += "piece " + std::to_string(f.index + 1) + " \"" + piece + "\" " +
                    (negative ? "is a negative count" : "is not a number");
    }
    return problems;
}

std::string RecordCodec::FormatInt(int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits and ec
    // needs no check.
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// Nine significant digits are enough to restore any float exactly, and 17 do so for any double.
std::string RecordCodec::FormatFloat(float value) { return FormatGeneral(value, 7, 9); }

std::string RecordCodec::FormatDouble(double value) { return FormatGeneral(value, 15, 17); }
