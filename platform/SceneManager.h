#pragma once
// Scenes by name and build index. A scene is built by its layout function,
// which creates the scene's objects. Loading replaces every object of the
// current scene except the kept-alive ones; it is applied between frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AsyncOperation {
public:
    float progress = 0;  // 0..0.9 while loading, 1 when done
    bool isDone = false;
    // While false, a finished load waits at 0.9 before switching.
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

namespace SceneManager {
using Layout = std::function<void()>;
void RegisterScene(const std::string& name, int buildIndex, Layout layout);
bool HasScene(const std::string& name);
// The engine's own scene switching (game code changes scene through its scene
// service). Requests a load at once: the switch happens at the end of the
// current frame (or at the next frame boundary when called outside a frame).
// False, logged and with nothing requested, when no scene has that name or index.
bool LoadScene(const std::string& name);
bool LoadScene(int buildIndex);
// Loads over a few frames; the switch waits for allowSceneActivation.
// nullptr (logged) when no scene has that name.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
std::string ActiveSceneName();
int ActiveSceneBuildIndex();
std::string SceneNameOf(int buildIndex);

// Fires after the new scene's objects exist (their Awake has run).
using LoadedHandler = std::function<void(const std::string& sceneName)>;
int AddSceneLoaded(LoadedHandler handler);
void RemoveSceneLoaded(int id);
}  // namespace SceneManager
