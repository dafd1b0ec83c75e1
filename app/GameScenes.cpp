/*
 * Pairs the screens with the functions that build them and hands the pairs to SceneManager.
 * Registration walks the scene numbers and looks each one up in the table, so a scene left out of
 * the table is still registered, with a layout that logs an error and makes a bare root object.
 */
#include "app/GameScenes.h"

#include "collection/CollectionLayout.h"
#include "title/TitleLayout.h"
#include "costume/DressUpLayout.h"
#include "economy/BokinbakoLayout.h"
#include "economy/HomeLayout.h"
#include "farm/CultivationLayout.h"
#include "gacha/GachaLayout.h"
#include "gacha/GachaSelectLayout.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "presentation/LoadingLayout.h"
#include "services/AccountLayout.h"
#include "core/Scenes.h"

#include <map>

namespace {
// Each screen's layout.
const std::map<Scenes, SceneManager::Layout>& Layouts() {
    static const std::map<Scenes, SceneManager::Layout> layouts = {
        {Scenes::Title, TitleLayout},
        {Scenes::Loading, LoadingLayout},
        {Scenes::Home, HomeLayout},
        {Scenes::Cultivation, CultivationLayout},
        {Scenes::GachaSelect, GachaSelectLayout},
        {Scenes::Gacha, GachaLayout},
        {Scenes::Bokinbako, BokinbakoLayout},
        {Scenes::DressUp, DressUpLayout},
        {Scenes::Collection, CollectionLayout},
        {Scenes::Loginsignin, LoginsigninLayout},
        {Scenes::LogOut, LogOutLayout},
        {Scenes::CurrentUser, CurrentUserLayout},
    };
    return layouts;
}
}  // namespace

void RegisterGameScenes() {
    // Relies on the Scenes values running from 0 to kSceneCount - 1 without gaps.
    for (int i = 0; i < kSceneCount; ++i) {
        const Scenes s = static_cast<Scenes>(i);
        auto it = Layouts().find(s);
        // Captures s by value because the layout may run after this turn of the loop is over.
        SceneManager::Layout layout = it != Layouts().end() ? it->second : [s] {
            Log::Error(std::string("Scene ") + SceneName(s) + " has no layout");
            GameObject::Create(std::string(SceneName(s)) + "Root");
        };
        SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
    }
}
