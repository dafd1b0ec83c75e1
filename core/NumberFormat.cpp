#include "core/NumberFormat.h"

std::string NumberFormat::N0(int64_t value) {
    // Digits of the magnitude, computed without negating (the lowest value has no positive counterpart).
    std::string digits;
    int64_t v = value;
    do {
        const int d = static_cast<int>(v % 10);
        digits.push_back(static_cast<char>('0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    if (value < 0) out.push_back('-');
    return std::string(out.rbegin(), out.rend());
}
