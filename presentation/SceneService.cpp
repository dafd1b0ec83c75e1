#include "presentation/SceneService.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"

#include <algorithm>

void SceneService::LoadScene(Scenes scene, bool _isQuick) {
    auto actions = std::move(OnLoadSceneList);
    OnLoadSceneList.clear();
    for (auto& a : actions)
        if (a) a();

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

    // The animated change arrives with the transition cover; until then both
    // kinds of change switch at once.
    (void)_isQuick;
    SceneManager::LoadScene(name);
}
