#pragma once
// Screen-object templates by address: the objects the asset loader can build
// (see IAssetLoader::RegisterObjectFactory). Answers come in a later frame. An
// address the loader cannot build logs "[LoadThisAsync] <key> is not found."
// and calls nothing. Popups do not come through here: they open with
// TavloExtensions::Open.
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <functional>
#include <string>
#include <utility>

class TemplateLoader {
public:
    TemplateLoader() = delete;

    // A loaded template: the address of an object the loader builds.
    class Template {
    public:
        explicit Template(std::string address) : address_(std::move(address)) {}
        const std::string& Address() const { return address_; }
        // Builds a new copy in the current scene, in a later frame.
        void InstantiateAsync(std::function<void(GameObject&)> onCreated) const;

    private:
        std::string address_;
    };

    // Checks the template at key and passes it on.
    static void LoadThisAsync(const std::string& key, std::function<void(const Template&)> onComplete = nullptr);
    // Loads the template and passes a new copy of it, built in the current scene.
    static void InstantiateThisAsync(const std::string& key, std::function<void(GameObject&)> onComplete = nullptr);
    // The same, passing the copy's component T; a copy without one is logged
    // and onComplete is not called.
    template <class T>
    static void InstantiateThisAsync(const std::string& key, std::function<void(T&)> onComplete) {
        InstantiateThisAsync(key, [key, onComplete = std::move(onComplete)](GameObject& obj) {
            T* component = obj.GetComponent<T>();
            if (!component) {
                Log::Error("[InstantiateThisAsync] " + key + " has not the component asked for.");
                return;
            }
            if (onComplete) onComplete(*component);
        });
    }
};
