/*
 * Stores the state before loading, and loads even when the value is unchanged, since nothing
 * compares them.
 */
#include "presentation/SceneChenger.h"

#include "core/GameManager.h"
#include "presentation/SceneService.h"

void SceneChenger::SetGameState(eGameState value) {
    gameState = value;
    OnGameStateChange(value);
}

void SceneChenger::OnGameStateChange(eGameState state) { SVC::Scene().LoadSceneByIndex(static_cast<int>(state)); }
