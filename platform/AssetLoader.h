#pragma once
#include "platform/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// Loads authored assets by address. Completions are queued to the main thread
// and run in a later frame, never inside the request. A missing or broken
// address is written to the log (with the address) and the completion is
// never called; a text load answers that failure to onFailed (with the
// logged reason), if given, in a later frame.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    // A data asset's text (the master data "GameMaster" arrives as JSON text).
    virtual void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                               std::function<void(const std::string& reason)> onFailed = nullptr) = 0;
    // Whether an address exists at all (tools and checks).
    virtual bool Exists(const std::string& address) const = 0;

    // A picture by address (a baked PNG).
    virtual void LoadTextureAsync(const std::string& address, std::function<void(std::shared_ptr<ITexture>)> onLoaded) {
        (void)onLoaded;
        Unsupported("texture", address);
    }
    // Every sprite of the sprite sheet at address, in the sheet's order.
    virtual void LoadSpritesAsync(const std::string& address,
                                  std::function<void(const std::vector<Sprite>&)> onLoaded) {
        (void)onLoaded;
        Unsupported("sprite sheet", address);
    }
    // One sprite from the resource folders by path (the whole picture, pivot at its centre).
    virtual void LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded) {
        (void)onLoaded;
        Unsupported("resource sprite", path);
    }

    // Screen objects built by address (popups). The factory builds the object
    // as a root of the active scene and returns it; the layer that owns the
    // popups registers one factory per address at start-up.
    using ObjectFactory = std::function<GameObject&()>;
    virtual void RegisterObjectFactory(const std::string& address, ObjectFactory factory) {
        (void)factory;
        Unsupported("object factory", address);
    }
    // Builds the object of address in a later frame and passes it on.
    virtual void InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated) {
        (void)onCreated;
        Unsupported("object", address);
    }

    // Unloads every loaded picture that no sprite or holder refers to any more
    // (a scene change calls it). Returns how many were unloaded.
    virtual size_t ReleaseUnused() { return 0; }

protected:
    // A loader that only serves data: a picture request is an error naming the address.
    static void Unsupported(const char* kind, const std::string& address);
};
