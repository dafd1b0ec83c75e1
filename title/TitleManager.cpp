/*
 * Starts the title's music and frame rate, and decides whether a tap may lead on. TransitionHome
 * has two gates: load errors in the game data, then a player record that is not yet initialised.
 * Both are checked afresh at each tap, and a refused tap is only logged.
 */
#include "title/TitleManager.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/Saturating.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
#include "presentation/SoundManager.h"

void TitleManager::Awake() {
    // The name must match the string Start passes to Invoke.
    RegisterMethod("DelayShowAttDialog", [this] { DelayShowAttDialog(); });
    if (GameObject* obj = sceneChangerObj.Get()) sceneChanger = obj->GetComponent<SceneChenger>();
}

void TitleManager::Start() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm("DeforutoBGM");
    if (Platform::Services().app) Platform::App().SetTargetFrameRate(60);
    Invoke("DelayShowAttDialog", 1.0);
}

void TitleManager::DelayShowAttDialog() {}

void TitleManager::TransitionHome() {
    // Game data that failed to load leaves nothing to play: the title stays on
    // its error panel.
    if (!GM::I().MasterData.LastLoadErrors().empty()) {
        Log::Warning("ゲームデータを読み込めないため、タイトルから進めません");
        return;
    }
    // Nothing is queued for a tap that comes too early: the player has to tap again once the
    // record is ready.
    if (GM::I().PlayerData.Main.IsInited) {
        if (ChangeScene* c = _cScene.Get()) c->ChangeScenes();
    } else {
        Log::Info("未ロード");
    }
}

void TitleManager::GoToMenu() {
    if (sceneChanger) sceneChanger->SetGameState(SceneChenger::eGameState::Menu);
}

void TitleManager::DebugAddDiamond() {
    auto& data = SVC::PlayerData();
    // The addition stops at the limit instead of overflowing, however often the button is pressed.
    data.Main.Diamond = AddSaturated(data.Main.Diamond, 1000);
    data.SavePlayerData();
}

void TitleManager::DebugDataReset() { Platform::Save().DeleteAll(); }
