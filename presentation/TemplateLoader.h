#pragma once
// Screen-object templates by address: the objects the asset loader can build
// (see IAssetLoader::RegisterObjectFactory). Answers come in a later frame,
// once: onComplete, or onFailed (when given) with the logged reason. An address
// the loader cannot build logs "[LoadThisAsync] <key> is not found." and never
// calls onComplete. Popups do not come through here: they open with
// TavloExtensions::Open.
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <functional>
#include <string>
#include <utility>

class TemplateLoader {
public:
    TemplateLoader() = delete;
    using Failed = std::function<void(const std::string& reason)>;

    // A loaded template: the address of an object the loader builds.
    class Template {
    public:
        explicit Template(std::string address) : address_(std::move(address)) {}
        const std::string& Address() const { return address_; }
        // Builds a new copy in the current scene, in a later frame.
        void InstantiateAsync(std::function<void(GameObject&)> onCreated, Failed onFailed = nullptr) const;

    private:
        std::string address_;
    };

    // Checks the template at key and passes it on.
    static void LoadThisAsync(const std::string& key, std::function<void(const Template&)> onComplete = nullptr,
                              Failed onFailed = nullptr);
    // Loads the template and passes a new copy of it, built in the current scene.
    static void InstantiateThisAsync(const std::string& key, std::function<void(GameObject&)> onComplete = nullptr,
                                     Failed onFailed = nullptr);
    // The same, passing the copy's component T; a copy without one is logged
    // and answered to onFailed.
    template <class T>
    static void InstantiateThisAsync(const std::string& key, std::function<void(T&)> onComplete,
                                     Failed onFailed = nullptr) {
        InstantiateThisAsync(
            key,
            [key, onComplete = std::move(onComplete), onFailed](GameObject& obj) {
                T* component = obj.GetComponent<T>();
                if (!component) {
                    const std::string reason = "[InstantiateThisAsync] " + key + " has not the component asked for.";
                    Log::Error(reason);
                    if (onFailed) onFailed(reason);
                    return;
                }
                if (onComplete) onComplete(*component);
            },
            onFailed);
    }
};
