#include "presentation/SceneService.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "platform/Analytics.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "presentation/ImageLoader.h"
#include "presentation/SceneTransition.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <memory>

void SceneService::ProvideToRegistry() {
    GameManager::ProvideScene([] { return std::make_shared<SceneService>(); });
}

const char* SceneService::BgmFor(const std::string& sceneName) {
    if (sceneName == "Collection") return "CollectionBGM";
    if (sceneName == "Cultivation") return "CutivationBGM";
    return "DeforutoBGM";
}

namespace {
// The screens that draw the character (her sheets are kept through them).
bool ShowsTheCharacter(Scenes scene) { return scene == Scenes::Home || scene == Scenes::DressUp; }
}  // namespace

bool SceneService::LoadScene(Scenes scene, bool _isQuick) {
    if (!SceneManager::HasScene(SceneName(scene))) {
        Log::Error(std::string("[LoadScene] Error: the game has no scene \"") + SceneName(scene) + "\"");
        return false;
    }
    // 1. Pending on-load actions, once each. Actions added while these run wait for the next change.
    auto actions = std::move(OnLoadSceneList);
    OnLoadSceneList.clear();
    for (auto& a : actions)
        if (a) a();

    // 2-5. First view of the scene (recorded and saved) and the view events.
    const std::string name = SceneName(scene);
    auto& data = SVC::PlayerData();
    const std::vector<std::string> viewed = data.Main.GetTodayViewScene();
    std::string joined;
    for (auto& v : viewed) joined += v;
    Log::Info("View:" + joined);
    IAnalytics* analytics = Platform::Services().analytics;
    if (std::find(viewed.begin(), viewed.end(), name) == viewed.end()) {
        Log::Info("Set View:" + name);
        if (analytics) analytics->CustomEvent("UniqueViewScene", {{name, true}});
        data.Main.ViewScenes = data.Main.ViewScenes.empty() ? name : data.Main.ViewScenes + "/" + name;
        data.SavePlayerData();
    }
    if (analytics) analytics->CustomEvent("ViewScene", {{name, true}});

    // 6. The change itself. While the cover closes, the pictures the scene
    // showed last time decode ahead (in a window; headless runs decode at once).
    SceneTransition* transition = SceneTransition::instance.Get();
    if (!_isQuick && transition)
        if (IAssetLoader* assets = Platform::Services().assets) assets->PrefetchScene(name);
    if (_isQuick) {
        SceneManager::LoadScene(name);
    } else if (transition) {
        transition->StartCoroutine(transition->WaitLoad(name));
    } else {
        // The cover lives in the first scene; without it the player still gets where they asked to go.
        Log::Error("[LoadScene] Error: no scene transition; changing to " + name + " at once");
        SceneManager::LoadScene(name);
    }

    // 7. The new screen's music starts with the change, before the scene has loaded.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm(BgmFor(name));

    // 8. Free what the previous screen held. Its pictures are still on screen
    // until the new scene replaces it, so the release runs once more right
    // after the next scene has loaded. The thumbnail sheets the image loader
    // kept for it go with them unless the next screen shows them again, and
    // so do the character's sheets on a screen without her.
    if (ImageLoader* images = ImageLoader::Instance()) {
        images->ForgetImageCache();
        if (!ShowsTheCharacter(scene)) images->ForgetSpriteCache();
    }
    ReleaseUnusedAssets();
    if (!pendingRelease_.lock()) {
        auto id = std::make_shared<int>(0);
        *id = SceneManager::AddSceneLoaded([id](const std::string&) {
            SceneManager::RemoveSceneLoaded(*id);
            ReleaseUnusedAssets();
        });
        pendingRelease_ = id;
    }
    return true;
}

bool SceneService::LoadSceneByIndex(int buildIndex) { return SceneManager::LoadScene(buildIndex); }

void SceneService::ReleaseUnusedAssets() {
    if (IAssetLoader* assets = Platform::Services().assets) {
        const size_t released = assets->ReleaseUnused();
        if (released) Log::Info("未使用のアセットを解放しました: " + std::to_string(released));
    }
}
