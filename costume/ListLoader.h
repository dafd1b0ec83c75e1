#pragma once
// A list-button component of the dress-up screen's first draft; switching
// parts through it does nothing (the tabs go to DressUpManaeger_Kesto).
#include "platform/Component.h"

class ListLoader : public Component {
public:
    void PartsSwitcher(int _type);
};
