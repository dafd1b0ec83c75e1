/*
 * Finds the scene changer on awakening, then serves calls that return to the menu, hide a window
 * or store a finish time, skipping objects that are absent.
 */
#include "farm/CultivationManager.h"

#include "platform/Platform.h"
#include "platform/SaveStore.h"

void CultivationManager::Awake() {
    if (GameObject* obj = sceneChangerObj.Get()) sceneChanger = MakeRef(obj->GetComponent<SceneChenger>());
}

void CultivationManager::GoToMenu() {
    if (SceneChenger* s = sceneChanger.Get()) s->SetGameState(SceneChenger::eGameState::Menu);
}

void CultivationManager::CloseWindow(GameObject* window) {
    if (window) window->SetActive(false);
}

void CultivationManager::SaveTimeFinish(double timeFinish) { Platform::Save().SetDouble(TimeFinishKey, timeFinish); }
