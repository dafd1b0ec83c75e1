#pragma once
#include "platform/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// Loads authored assets by address.
//
// Every load answers exactly once, on the main thread in a later frame (never
// inside the request): the success completion with the asset, or onFailed with
// the reason. The loader has already logged that reason, so a caller only
// decides what the screen does without the asset. Either completion may be
// left empty; the other answer still counts as the one answer.
//
// - A missing address, a damaged file, an address outside the asset folder and
//   a kind of asset this loader cannot serve all answer onFailed.
// - A load served from the cache answers like any other, in a later frame.
// - A load that is cancelled (the loader stops decoding pictures or is
//   destroyed before the answer is due) answers onFailed with a reason that
//   starts with CancelledReason.
// - A scene change cancels nothing: a load asked for by the scene being left
//   still answers. Its completions must hold a Ref to what they fill in (a
//   handle is empty once its object is destroyed or on its way out), so no
//   answer reaches an object of the old scene.
class IAssetLoader {
public:
    // The failure answer of a load: why the asset did not load.
    using LoadFailed = std::function<void(const std::string& reason)>;
    static constexpr const char* CancelledReason = "cancelled";

    virtual ~IAssetLoader() = default;
    // A data asset's text (the master data "GameMaster" arrives as JSON text).
    virtual void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                               LoadFailed onFailed = nullptr) = 0;
    // Whether an address exists at all (tools and checks).
    virtual bool Exists(const std::string& address) const = 0;

    // A picture by address (a baked PNG).
    virtual void LoadTextureAsync(const std::string& address, std::function<void(std::shared_ptr<ITexture>)> onLoaded,
                                  LoadFailed onFailed = nullptr) {
        (void)onLoaded;
        Unsupported("texture", address, std::move(onFailed));
    }
    // Every sprite of the sprite sheet at address, in the sheet's order.
    virtual void LoadSpritesAsync(const std::string& address, std::function<void(const std::vector<Sprite>&)> onLoaded,
                                  LoadFailed onFailed = nullptr) {
        (void)onLoaded;
        Unsupported("sprite sheet", address, std::move(onFailed));
    }
    // One sprite from the resource folders by path (the whole picture, pivot at its centre).
    virtual void LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded,
                                         LoadFailed onFailed = nullptr) {
        (void)onLoaded;
        Unsupported("resource sprite", path, std::move(onFailed));
    }

    // Screen objects built by address (popups). The factory builds the object
    // as a root of the active scene and returns it; the layer that owns the
    // popups registers one factory per address at start-up.
    using ObjectFactory = std::function<GameObject&()>;
    virtual void RegisterObjectFactory(const std::string& address, ObjectFactory factory) {
        (void)factory;
        Unsupported("object factory", address, nullptr);
    }
    // Builds the object of address in a later frame and passes it on.
    virtual void InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated,
                                  LoadFailed onFailed = nullptr) {
        (void)onCreated;
        Unsupported("object", address, std::move(onFailed));
    }

    // Unloads every loaded picture that no sprite or holder refers to any more
    // (a scene change calls it). Returns how many were unloaded.
    virtual size_t ReleaseUnused() { return 0; }

    // A change to sceneName has begun (its cover starts closing): a loader
    // may start decoding, off the main thread, the pictures that scene asked
    // for when it was last shown, so they are there when it is built and asks
    // again. Nothing is answered; by default nothing happens.
    virtual void PrefetchScene(const std::string& sceneName) { (void)sceneName; }

protected:
    // A loader that only serves data: a picture request is an error naming the
    // address, answered to onFailed in a later frame.
    static void Unsupported(const char* kind, const std::string& address, LoadFailed onFailed);
};
