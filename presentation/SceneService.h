#pragma once
#include "core/Scenes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Scene navigation: every change of screen goes through LoadScene, which runs
// the pending on-load actions, records the first view of each scene (and
// saves), reports the views to analytics, changes at once or through the
// transition, picks the music of the new screen and frees unused assets.
class SceneService {
public:
    SceneService() = default;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;

    // Tells the registry to build this service (once per process, at start-up).
    static void ProvideToRegistry();

    // Actions run (and cleared) at the start of the next LoadScene.
    std::vector<std::function<void()>> OnLoadSceneList;

    // _isQuick: switch at once, without the transition cover. False (logged,
    // with nothing run, recorded or changed) when the game has no such scene.
    bool LoadScene(Scenes scene, bool _isQuick = false);
    // The legacy switcher's path: the scene with that build index, at once,
    // with no transition, view tracking or music change. False (logged) when
    // no scene has that index.
    bool LoadSceneByIndex(int buildIndex);

    // The music of a screen: "CollectionBGM", "CutivationBGM", else "DeforutoBGM".
    static const char* BgmFor(const std::string& sceneName);

private:
    static void ReleaseUnusedAssets();
    // The one-shot release after the next scene load, while it is registered.
    std::weak_ptr<int> pendingRelease_;
};
