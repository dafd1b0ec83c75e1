#pragma once
// On an advertisement button: the free gacha draw (IsADGacha) may be paid by
// a video once an hour. While it cools down the button is not interactable,
// the lock objects show and the timer label counts down "H:mm:ss"; once the
// hour is over the view objects show and the button stays usable until it is
// pressed again. Other ad buttons are always usable. The moment of the last
// free draw is Main.AdGachaTime, so the cooldown survives a restart.
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class AdButtonController : public Component {
public:
    static constexpr double CooldownSeconds = 3600;

    Ref<Button> _targetButton;                          // the button of this object, taken on creation
    std::vector<Ref<GameObject>> _viewObjs;             // shown while usable
    std::vector<Ref<GameObject>> _lockObjs;             // shown while cooling down
    Ref<Text> _atTimer;                                 // the countdown
    bool IsADGacha = false;                             // set by the layout
    DateTime startTime = DateTime::FromCivil(1, 1, 1);  // last use; the earliest date for other buttons
    bool IsButtonActive = false;

    void Awake() override;
    void Update() override;

    // Reads the last free draw (free-gacha button only).
    void GetTime();
    // Shows the cooldown or releases the button.
    void IsWatch();
    // The button's target: records the use and restarts the cooldown.
    void PushAdButton();

    // "H:mm:ss" of a remaining span in whole seconds (hours are not wrapped at a day).
    static std::string CooldownText(double seconds);
};
