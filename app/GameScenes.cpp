#include "app/GameScenes.h"

#include "core/TitleLayout.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "presentation/Scenes.h"

namespace {
// A screen that has no layout of its own yet: one root object named after it.
void EmptyScreen(Scenes s) { GameObject::Create(std::string(SceneName(s)) + "Root"); }
}  // namespace

void RegisterGameScenes() {
    for (int i = 0; i <= 8; ++i) {
        const Scenes s = static_cast<Scenes>(i);
        SceneManager::Layout layout = [s] { EmptyScreen(s); };
        if (s == Scenes::Title) layout = TitleLayout;
        SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
    }
}
