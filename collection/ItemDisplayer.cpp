/*
 * Keeps a labelled running total, summing in 64 bits before clamping, so 2147483647 plus 5 stays
 * 2147483647 instead of overflowing.
 */
#include "collection/ItemDisplayer.h"

#include <algorithm>
#include <limits>
#include <string>

void ItemDisplayer::AddItem(int quantity) {
    const int64_t total = static_cast<int64_t>(_itemQuantity) + quantity;
    _itemQuantity = static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (Text* label = _itemDisplay.Get()) label->text = std::to_string(_itemQuantity);
}
