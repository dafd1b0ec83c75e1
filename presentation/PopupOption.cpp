/*
 * Carries the two volumes from the player record through the sliders to the sound manager and, on
 * closing, back again. While the popup is open the record keeps its old values and only the sound
 * manager follows the sliders. Init relies on the layout having bound the change listeners
 * already, since setting the sliders is what passes the saved volumes on.
 */
#include "presentation/PopupOption.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "platform/Log.h"
#include "presentation/PopupView.h"
#include "presentation/Popups.h"
#include "presentation/SoundManager.h"

namespace {
void OpenPage(Popups page) {
    TavloExtensions::Open<PopupView>(page, [](PopupView& view) { view.Init(); });
}
}  // namespace

void PopupOption::Init() {
    PopupBase::Init();
    // The base keeps its own flag and returns without telling whether it had run, so this class
    // needs another. Without it a second Init would add the page listeners again and one press
    // would open two pages.
    if (initialized_) return;
    initialized_ = true;

    const PlayerDataEntity& record = SVC::PlayerData().Main;
    if (Slider* bgm = _bgmSlider.Get()) bgm->SetValue(record.BGMVolume);
    if (Slider* se = _seSlider.Get()) se->SetValue(record.SEVolume);

    if (Button* b = _kiyaku.Get()) b->onClick.AddListener([] { OpenPage(Popups::PopupKiyaku); });
    if (Button* b = _policy.Get()) b->onClick.AddListener([] { OpenPage(Popups::PopupPolicy); });
    if (Button* b = _sikin.Get()) b->onClick.AddListener([] { OpenPage(Popups::PopupSikin); });
    if (Text* code = _userCode.Get()) code->text = UserCode();
}

void PopupOption::OnClosing(bool ok) {
    // Closing by OK stores nothing.
    if (ok) return;
    SaveSoundVolume();
    SVC::PlayerData().SavePlayerData();
}

void PopupOption::ChangeBGMVolume() {
    SoundManager* sound = SoundManager::Instance();
    Slider* slider = _bgmSlider.Get();
    if (!sound || !slider) return;
    sound->Volume().bgm = slider->value();
}

void PopupOption::ChangeSeVolume() {
    SoundManager* sound = SoundManager::Instance();
    Slider* slider = _seSlider.Get();
    if (!sound || !slider) return;
    sound->Volume().se = slider->value();
}

void PopupOption::SaveSoundVolume() {
    PlayerDataEntity& record = SVC::PlayerData().Main;
    if (SoundManager* sound = SoundManager::Instance()) {
        record.BGMVolume = sound->Volume().bgm;
        record.SEVolume = sound->Volume().se;
        return;
    }
    if (Slider* bgm = _bgmSlider.Get()) record.BGMVolume = bgm->value();
    if (Slider* se = _seSlider.Get()) record.SEVolume = se->value();
}

std::string PopupOption::UserCode() {
    if (UserCodeSource) return UserCodeSource();
    Log::Warning("[PopupOption] no backend account for the user code");
    return "";
}
