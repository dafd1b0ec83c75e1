#include "core/BaseSceneController.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"

void BaseSceneController::Awake() {
    SVC::PlayerData().LoadPlayerDataOnAwake();
    Ref<Component> self = MakeRef<Component>(this);
    SVC::MasterData().LoadMasterDataAsyncIfNeeded([self] {
        // The screen may have gone by the time the tables arrive.
        if (auto* c = dynamic_cast<BaseSceneController*>(self.Get())) c->OnLoadData();
    });
}
