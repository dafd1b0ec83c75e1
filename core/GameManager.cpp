#include "core/GameManager.h"

#include "core/DebugService.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "gacha/GachaService.h"
#include "presentation/SceneService.h"

GameManager* GameManager::mInstance = nullptr;

// The services are built in this order: debug, player data (default records,
// nothing read yet), master data (no tables yet), scenes, gacha (machine 1).
struct GameManager::Owned {
    std::unique_ptr<DebugService> debug = std::make_unique<DebugService>();
    std::unique_ptr<PlayerDataService> playerData = std::make_unique<PlayerDataService>();
    std::unique_ptr<MasterDataService> masterData = std::make_unique<MasterDataService>();
    std::unique_ptr<SceneService> scene = std::make_unique<SceneService>();
    std::unique_ptr<GachaService> gacha = std::make_unique<GachaService>();
};

GameManager::GameManager() : GameManager(std::make_unique<Owned>()) {}

GameManager::GameManager(std::unique_ptr<Owned> owned)
    : Debug(*owned->debug),
      PlayerData(*owned->playerData),
      MasterData(*owned->masterData),
      Scene(*owned->scene),
      Gacha(*owned->gacha),
      owned_(std::move(owned)) {}

GameManager::~GameManager() = default;

GameManager& GameManager::Instance() {
    if (!mInstance) mInstance = new GameManager();
    return *mInstance;
}

void GameManager::ResetForTests() {
    delete mInstance;
    mInstance = nullptr;
}
