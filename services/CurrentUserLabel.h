#pragma once
// Shows who is logged in to the data store's user accounts, every frame:
// "CurrentUser:" and the name, or "CurrentUser: nothing" (in the player's language).
#include "platform/Component.h"
#include "platform/Ref.h"

#include <string>

class Text;

class CurrentUserLabel : public Component {
public:
    Ref<Text> label;
    // The line for a user name ("" when nobody is logged in).
    static std::string LineFor(const std::string& userName);
    void Update() override;
};
