#pragma once
#include "platform/Component.h"

// The legacy scene switcher: setting GameState loads the scene with that
// build index at once, with no transition, view tracking or music change.
class SceneChenger : public Component {
public:
    enum class eGameState { Title = 0, Menu = 1, Cutivation = 2, DressUp = 3, Gacha = 4 };

    eGameState GameState() const { return gameState; }
    void SetGameState(eGameState value);
    void OnGameStateChange(eGameState state);

    eGameState gameState = eGameState::Title;
};
