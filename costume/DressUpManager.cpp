/*
 * Looks up the scene switcher on its holder object at creation and later asks it for the menu,
 * logging an error when there is none.
 */
#include "costume/DressUpManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void DressUpManager::Awake() {
    if (GameObject* obj = sceneChangerObj.Get()) sceneChanger = MakeRef(obj->GetComponent<SceneChenger>());
}

void DressUpManager::GoToMenu() {
    if (SceneChenger* switcher = sceneChanger.Get())
        switcher->SetGameState(SceneChenger::eGameState::Menu);
    else
        Log::Error("[DressUpManager] no scene switcher");
}
