#pragma once
// The options popup: music and effect volume sliders, the information,
// policy and terms pages, and the player's user code.
//
// Init() (called by the opener once the popup has loaded) sets the sliders
// from the player record, which the sliders pass on to the sound manager as
// they change. Closing copies the volumes into the player record and saves
// the records.
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/PopupBase.h"

class PopupOption : public PopupBase {
public:
    // Set by the layout. The layout binds ChangeBGMVolume / ChangeSeVolume to
    // the sliders' changes.
    Ref<Slider> _bgmSlider;
    Ref<Slider> _seSlider;
    Ref<Button> _kiyaku;  // opens the terms page
    Ref<Button> _policy;  // opens the policy page
    Ref<Button> _sikin;   // opens the information page
    Ref<Text> _userCode;

    // The options' own set-up, once (creation runs only the base wiring).
    void Init() override;
    // The sound manager's music / effect volume = the slider's value.
    void ChangeBGMVolume();
    void ChangeSeVolume();
    // The player record's BGMVolume and SEVolume = the sound manager's volumes
    // (the sliders' values when there is no sound manager). In memory only.
    void SaveSoundVolume();

    // The installation's user code as the popup shows it: the answer of
    // UserCodeSource, which the backend account installs when it is created
    // ("" while there is none).
    static std::string UserCode();
    static inline std::string (*UserCodeSource)() = nullptr;

protected:
    // Closing stores the volumes in the player record and saves it.
    void OnClosing(bool ok) override;

private:
    bool initialized_ = false;
};
