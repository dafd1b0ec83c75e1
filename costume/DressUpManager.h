#pragma once
// Leaves the dress-up screen for the menu through the legacy scene switcher.
#include "presentation/SceneChenger.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class DressUpManager : public Component {
public:
    Ref<GameObject> sceneChangerObj;  // set by the layout
    Ref<SceneChenger> sceneChanger;   // found on sceneChangerObj on creation

    void Awake() override;
    // Loads the menu (home) scene at once.
    void GoToMenu();
};
