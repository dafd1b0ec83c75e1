/*
 * Opens waiting notices as popups at the start, then on each frame sets the prompt's opacity and
 * looks for game data errors. The first frame that finds errors fills the panel, shows it and
 * hides the prompt; _errorShown keeps this from running again, so later errors do not change the
 * text.
 */
#include "title/TitlePrompt.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "platform/Clock.h"
#include "platform/Notices.h"
#include "platform/Platform.h"
#include "platform/ui/Text.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/UiKit.h"

#include <cmath>

void TitlePrompt::Start() {
    // Notices wait for the title screen: one message popup each.
    for (const std::string& notice : Notices::Take())
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [notice](PopupMessage& p) { p.Init(notice); });
}

void TitlePrompt::Update() {
    Text* t = label.Get();
    const double time = _pulse.Advance(t ? t->gameObject() : gameObject(), Platform::Clock().DeltaTime());
    // Opacity swings between 1.0 (cosine 1) and 0.55 (cosine -1). The rate 3.0 is also the divisor
    // in _pulse's loop length, so change both together.
    if (t) t->color.a = 0.55f + 0.45f * static_cast<float>(0.5 + 0.5 * std::cos(time * 3.0));

    const auto& errors = SVC::MasterData().LastLoadErrors();
    if (!_errorShown && !errors.empty()) {
        _errorShown = true;
        // Broken game data may mean no translations either: the texts fall back to both languages.
        if (Text* title = errorTitle.Get(); title && title->text.empty())
            title->text = "ゲームデータを読み込めませんでした\nThe game data could not be loaded.";
        std::string text;
        // Eight lines at most: 11 errors give eight lines and then "… (3)".
        const size_t shown = std::min<size_t>(errors.size(), 8);
        for (size_t i = 0; i < shown; ++i) text += (text.empty() ? "" : "\n") + errors[i];
        if (errors.size() > shown) text += "\n… (" + std::to_string(errors.size() - shown) + ")";
        if (Text* e = errorText.Get()) e->text = text;
        if (GameObject* p = errorPanel.Get()) p->SetActive(true);
        if (GameObject* l = label.Get() ? &label->gameObject() : nullptr) l->SetActive(false);
    }
}
