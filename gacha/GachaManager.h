#pragma once
// On the gacha screen: the way to the menu through the legacy scene switcher
// found on sceneChangerObj (loads the menu at once, without a transition).
#include "presentation/SceneChenger.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class GachaManager : public Component {
public:
    Ref<GameObject> sceneChangerObj;  // set by the layout
    Ref<SceneChenger> sceneChanger;   // found on sceneChangerObj on creation

    void Awake() override;
    void GoToMenu();
};
