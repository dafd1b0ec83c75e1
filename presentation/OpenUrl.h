#pragma once
// A button target that opens a link (information, policy, terms pages) with
// the platform's URL opener.
#include "platform/Component.h"

#include <string>

class OpenUrl : public Component {
public:
    std::string setURL;  // set by the layout (usually from the settings' links)

    void OpenLink();
};
