#pragma once
#include "platform/Component.h"
#include "core/Scenes.h"

// The scene-change button component: leads to sceneName through the scene
// service, with or without the transition.
class ChangeScene : public Component {
public:
    Scenes sceneName = Scenes::Home;
    bool IsQuickChange = false;

    void ChangeScenes();
};
