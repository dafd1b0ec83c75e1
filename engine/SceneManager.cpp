/*
 * Forwards scene calls to the current World, which holds the scenes, the load requests and the
 * handlers. The World is looked up on each call, so nothing is remembered here between calls.
 * Loading by build index first finds the scene's name and then takes the same RequestLoad path as
 * loading by name.
 */
#include "platform/SceneManager.h"

#include "engine/World.h"
#include "platform/Log.h"

using engine::World;

namespace SceneManager {
void RegisterScene(const std::string& name, int buildIndex, Layout layout) {
    World::Current().Register(name, buildIndex, std::move(layout));
}

bool HasScene(const std::string& name) { return World::Current().SceneByName(name) != nullptr; }

bool LoadScene(const std::string& name) { return World::Current().RequestLoad(name); }

bool LoadScene(int buildIndex) {
    const auto* info = World::Current().SceneByIndex(buildIndex);
    if (!info) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return World::Current().RequestLoad(info->name);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused request gives null instead of an operation, so the caller must check before using
    // it.
    return World::Current().RequestLoad(name, op) ? op : nullptr;
}

std::string ActiveSceneName() { return World::Current().ActiveScene(); }

int ActiveSceneBuildIndex() {
    const auto* info = World::Current().SceneByName(World::Current().ActiveScene());
    // -1 means the active scene's name is not registered.
    return info ? info->buildIndex : -1;
}

std::string SceneNameOf(int buildIndex) {
    const auto* info = World::Current().SceneByIndex(buildIndex);
    return info ? info->name : std::string();
}

int AddSceneLoaded(LoadedHandler handler) { return World::Current().AddLoadedHandler(std::move(handler)); }

void RemoveSceneLoaded(int id) { World::Current().RemoveLoadedHandler(id); }
}  // namespace SceneManager
