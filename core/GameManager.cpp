/*
 * Builds the service registry on the first Instance() call and keeps it behind one static pointer.
 * The makers for scene and gacha are stored outside the registry, so they outlast ResetForTests()
 * and serve the next build.
 */
#include "core/GameManager.h"

#include "core/DebugService.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"

#include <cstdio>
#include <cstdlib>

GameManager* GameManager::mInstance = nullptr;

namespace {

// A function-local static is set up on first use, so ProvideScene works even when called while
// other globals are still being initialised.
std::function<std::shared_ptr<SceneService>()>& SceneMaker() {
    static std::function<std::shared_ptr<SceneService>()> make;
    return make;
}

std::function<std::shared_ptr<GachaService>()>& GachaMaker() {
    static std::function<std::shared_ptr<GachaService>()> make;
    return make;
}

template <class T>
std::shared_ptr<T> Build(const std::function<std::shared_ptr<T>()>& make) {
    // An empty maker gives null here; the process stops only when Scene() or Gacha() asks for that
    // service.
    return make ? make() : nullptr;
}

template <class T>
T& Provided(const std::shared_ptr<T>& service, const char* name) {
    if (!service) {
        std::fprintf(stderr, "tavlo: the %s service was never provided to the registry\n", name);
        std::abort();
    }
    return *service;
}

}  // namespace

// The services are built in this order: debug, player data (default records,
// nothing read yet), master data (no tables yet), scenes, gacha (machine 1).
struct GameManager::Owned {
    std::unique_ptr<DebugService> debug = std::make_unique<DebugService>();
    std::unique_ptr<PlayerDataService> playerData = std::make_unique<PlayerDataService>();
    std::unique_ptr<MasterDataService> masterData = std::make_unique<MasterDataService>();
    std::shared_ptr<SceneService> scene = Build(SceneMaker());
    std::shared_ptr<GachaService> gacha = Build(GachaMaker());
};

GameManager::GameManager() : GameManager(std::make_unique<Owned>()) {}

// The three references are declared before owned_, so they are bound before owned is moved from.
// The move passes on the pointer only, and the services stay at the same address.
GameManager::GameManager(std::unique_ptr<Owned> owned)
    : Debug(*owned->debug), PlayerData(*owned->playerData), MasterData(*owned->masterData), owned_(std::move(owned)) {}

GameManager::~GameManager() = default;

SceneService& GameManager::Scene() { return Provided(owned_->scene, "scene"); }
GachaService& GameManager::Gacha() { return Provided(owned_->gacha, "gacha"); }

void GameManager::ProvideScene(std::function<std::shared_ptr<SceneService>()> make) { SceneMaker() = std::move(make); }
void GameManager::ProvideGacha(std::function<std::shared_ptr<GachaService>()> make) { GachaMaker() = std::move(make); }

GameManager& GameManager::Instance() {
    if (!mInstance) mInstance = new GameManager();
    return *mInstance;
}

void GameManager::ResetForTests() {
    // References taken from the old registry dangle after this.
    delete mInstance;
    mInstance = nullptr;
}
