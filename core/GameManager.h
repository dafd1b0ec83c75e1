#pragma once
// The process-wide registry. It comes into being on first use and owns the five
// services for the rest of the process; screens reach them only through GM and
// SVC. ResetForTests() drops the registry so the next access builds a fresh one.
//
// Three services belong to this layer (debug, player data, master data). Scene
// navigation and the gacha lottery live in the layers above; each of them
// tells the registry once per process how to build its service (ProvideScene,
// ProvideGacha), before the registry is first used: the game when it starts,
// a test binary in its set-up. Asking for a service nobody provided stops the
// process with a message naming it.
#include <functional>
#include <memory>

class DebugService;
class PlayerDataService;
class MasterDataService;
class SceneService;
class GachaService;

class GameManager {
public:
    static GameManager& Instance();
    // Tests only: forget the registry (the next Instance() builds a new one).
    static void ResetForTests();
    static bool Exists() { return mInstance != nullptr; }

    // How the services of the layers above are built. A later call replaces the
    // earlier one; registries built afterwards use it.
    static void ProvideScene(std::function<std::shared_ptr<SceneService>()> make);
    static void ProvideGacha(std::function<std::shared_ptr<GachaService>()> make);

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    ~GameManager();

    DebugService& Debug;
    PlayerDataService& PlayerData;
    MasterDataService& MasterData;
    SceneService& Scene();
    GachaService& Gacha();

private:
    struct Owned;
    GameManager();
    explicit GameManager(std::unique_ptr<Owned> owned);

    std::unique_ptr<Owned> owned_;
    static GameManager* mInstance;
};

// Short paths to the registry.
struct GM {
    static GameManager& I() { return GameManager::Instance(); }
};

struct SVC {
    static DebugService& Debug() { return GM::I().Debug; }
    static PlayerDataService& PlayerData() { return GM::I().PlayerData; }
    static MasterDataService& MasterData() { return GM::I().MasterData; }
    static SceneService& Scene() { return GM::I().Scene(); }
    static GachaService& Gacha() { return GM::I().Gacha(); }
};
