#pragma once
#include "presentation/ChangeScene.h"
#include "presentation/SceneChenger.h"
#include "platform/Component.h"

// The title screen's controller: plays the title music, caps the frame rate,
// and leads to the home screen once the player record is loaded.
class TitleManager : public Component {
public:
    // Set by the layout.
    Ref<GameObject> sceneChangerObj;
    Ref<ChangeScene> _cScene;
    SceneChenger* sceneChanger = nullptr;  // taken from sceneChangerObj on creation

    void Awake() override;
    void Start() override;

    void DelayShowAttDialog();
    void TransitionHome();
    void GoToMenu();
    // Debug controls (shown only when the settings ask for them).
    void DebugAddDiamond();
    void DebugDataReset();
};
