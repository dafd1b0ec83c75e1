#pragma once
// The menu of the older screen set: switches scenes by build position through
// the legacy switcher (farm 2, dress-up 3, gacha 4).
#include "presentation/SceneChenger.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class MenuController : public Component {
public:
    Ref<GameObject> sceneChangerObj;  // set by the layout
    Ref<SceneChenger> sceneChanger;   // the switcher on sceneChangerObj, taken on creation

    void Awake() override;

    void GoToCultivation();
    void GoToDressUp();
    void GoToGacha();
    // The older menu had a settings entry that did nothing; it still does nothing.
    void OpenSettings() {}

private:
    void Go(SceneChenger::eGameState state);
};
