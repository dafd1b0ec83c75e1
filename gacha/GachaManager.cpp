/*
 * Finds the scene switcher once on creation and keeps a reference; going to the menu sets its Menu
 * state or logs an error.
 */
#include "gacha/GachaManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void GachaManager::Awake() {
    if (GameObject* obj = sceneChangerObj.Get()) sceneChanger = MakeRef(obj->GetComponent<SceneChenger>());
}

void GachaManager::GoToMenu() {
    SceneChenger* changer = sceneChanger.Get();
    if (!changer) {
        Log::Error("[GoToMenu] Error: no scene switcher");
        return;
    }
    changer->SetGameState(SceneChenger::eGameState::Menu);
}
