#pragma once
#include "platform/Component.h"
#include "platform/ui/AmbientClock.h"

class Text;

// The title screen's "tap to start" line: breathes softly so the player sees
// where to tap, and shows any notice that arose before the first screen
// (a save that had to be set aside, broken game data).
class TitlePrompt : public Component {
public:
    Ref<Text> label;
    Ref<GameObject> errorPanel;  // shown when the game data could not be loaded
    Ref<Text> errorTitle;
    Ref<Text> errorText;

    void Start() override;
    void Update() override;

private:
    // "Tap to start" breathes slowly: an ambient loop at its own rate.
    AmbientClock _pulse{2 * 3.14159265358979323846 / 3.0, 12};
    bool _errorShown = false;
};
