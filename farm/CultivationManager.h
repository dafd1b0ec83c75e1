#pragma once
// The prototype farm screen's small helpers: back to the menu through the
// legacy build-index switcher, closing a window, and keeping the prototype's
// completion time.
#include "presentation/SceneChenger.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <string>

class CultivationManager : public Component {
public:
    static inline const std::string TimeFinishKey = "timeFinish";

    Ref<GameObject> sceneChangerObj;  // set by the layout
    Ref<SceneChenger> sceneChanger;   // taken from sceneChangerObj on creation

    void Awake() override;

    void GoToMenu();
    void CloseWindow(GameObject* window);
    // Saves the prototype's completion time (seconds since 1970) as a double.
    void SaveTimeFinish(double timeFinish);
};
