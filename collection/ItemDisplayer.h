#pragma once
// A running counter label: each AddItem adds to the total it shows.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

#include <cstdint>

class ItemDisplayer : public Component {
public:
    Ref<Text> _itemDisplay;  // set by the layout
    int32_t _itemQuantity = 0;

    // Adds quantity and shows the new total in plain decimal (held within the 32-bit range).
    void AddItem(int quantity);
};
