#include "app/GameScenes.h"

#include "core/TitleLayout.h"
#include "economy/HomeLayout.h"
#include "farm/CultivationLayout.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "presentation/ComingSoonLayout.h"
#include "presentation/LoadingLayout.h"
#include "presentation/Scenes.h"

#include <map>

namespace {
// Each screen's layout; a screen missing here is not open yet and says so.
const std::map<Scenes, SceneManager::Layout>& Layouts() {
    static const std::map<Scenes, SceneManager::Layout> layouts = {
        {Scenes::Title, TitleLayout},
        {Scenes::Loading, LoadingLayout},
        {Scenes::Home, HomeLayout},
        {Scenes::Cultivation, CultivationLayout},
    };
    return layouts;
}
}  // namespace

void RegisterGameScenes() {
    for (int i = 0; i <= 8; ++i) {
        const Scenes s = static_cast<Scenes>(i);
        auto it = Layouts().find(s);
        SceneManager::Layout layout = it != Layouts().end() ? it->second : [s] { ComingSoonLayout(s); };
        SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
    }
}
