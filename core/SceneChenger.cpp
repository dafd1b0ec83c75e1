/*
 * Stores the requested state, then loads the scene whose build index is its number.
 */
#include "core/SceneChenger.h"

#include "platform/SceneManager.h"

void SceneChenger::SetGameState(eGameState value) {
    gameState = value;
    OnGameStateChange(value);
}

void SceneChenger::OnGameStateChange(eGameState state) { SceneManager::LoadScene(static_cast<int>(state)); }
