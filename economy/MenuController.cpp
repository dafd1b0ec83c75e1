/*
 * Each menu entry passes its target state to one shared helper, which hands it to the scene
 * switcher or logs an error if there is none.
 */
#include "economy/MenuController.h"

#include "platform/Log.h"

void MenuController::Awake() {
    if (GameObject* obj = sceneChangerObj.Get()) sceneChanger = MakeRef(obj->GetComponent<SceneChenger>());
}

void MenuController::Go(SceneChenger::eGameState state) {
    // Looks again in case sceneChangerObj was assigned only after Awake had run.
    if (!sceneChanger && sceneChangerObj) sceneChanger = MakeRef(sceneChangerObj->GetComponent<SceneChenger>());
    if (SceneChenger* switcher = sceneChanger.Get())
        switcher->SetGameState(state);
    else
        Log::Error("[MenuController] Error: no scene switcher");
}

void MenuController::GoToCultivation() { Go(SceneChenger::eGameState::Cutivation); }
void MenuController::GoToDressUp() { Go(SceneChenger::eGameState::DressUp); }
void MenuController::GoToGacha() { Go(SceneChenger::eGameState::Gacha); }
