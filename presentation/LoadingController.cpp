#include "presentation/LoadingController.h"

#include "core/GameManager.h"
#include "core/TranslationIds.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/ui/Text.h"
#include "presentation/SceneService.h"
#include "presentation/UiKit.h"

void LoadingController::OnLoadData() {
    if (_leaving) return;
    _leaving = true;
    // Give the screen a moment so the change does not flash.
    Invoke("GoHome", 0.5, [] { SVC::Scene().LoadScene(Scenes::Home); });
}

void LoadingController::Update() {
    // Three dots that come and go while the data loads.
    _time += Platform::Clock().DeltaTime();
    if (Text* t = label.Get()) {
        const int dots = static_cast<int>(_time * 3) % 4;
        t->text = UiKit::Tr(TranslationIds::LoadingShort) + std::string(static_cast<size_t>(dots), '.');
    }
}
