#pragma once
// Plays the tap or close sound when the button on the same object is clicked.
#include "platform/Component.h"

// The name of each value is the effect's clip name.
enum class ButtonSoundType : int { buttontap = 0, buttonclose = 1 };

class ButtonSound : public Component {
public:
    ButtonSoundType _type = ButtonSoundType::buttontap;  // set by the layout

    void Start() override;
    void OnDestroy() override;

    static const char* ClipName(ButtonSoundType type);

private:
    int listener_ = 0;
};
