#pragma once
// The one addition for cloth, experience and diamonds: every payout (harvest,
// donation box, sale, shop, reveals, rewards) stops at the int limit instead
// of wrapping to a negative count that would be saved for good.
#include <climits>
#include <cstdint>

inline int AddSaturated(int value, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(value) + amount;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
