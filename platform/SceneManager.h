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
// Requests a load at once: the switch happens at the end of the current frame
// (or at the next frame boundary when called outside a frame).
void LoadScene(const std::string& name);
void LoadScene(int buildIndex);
// Loads over a few frames; the switch waits for allowSceneActivation.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
std::string ActiveSceneName();
int ActiveSceneBuildIndex();
std::string SceneNameOf(int buildIndex);

// Fires after the new scene's objects exist (their Awake has run).
using LoadedHandler = std::function<void(const std::string& sceneName)>;
int AddSceneLoaded(LoadedHandler handler);
void RemoveSceneLoaded(int id);
}  // namespace SceneManager
